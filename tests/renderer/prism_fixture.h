// A renderer made by its export with the test engine and created on a real window, as the
// engine does it, with message boxes recorded into a file of the test's own.
#pragma once

#include "renderer_engine.h"
#include "gl_spy.h"
#include "support/test_window.h"

#include "gfx_interface.h"
#include "prism_globals.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <unistd.h>

// Holds what the renderer tests share: a test engine, a real 800x600 window, the renderer that the
// export makes for them, and helpers that read OpenGL state and build the matrices to compare it
// with. SetUp makes the renderer and, unless a constructor has cleared m_create, creates it
// windowed; TearDown releases it. RecordedBoxes names a temporary file in an environment variable,
// and Lines reads that file back for comparison with what Box builds.
extern "C" IGfxAPI* GetGfxAPI(IEngine* engine);

// Message boxes go to a file of this test's own, read back as lines.
class RecordedBoxes {
public:
    RecordedBoxes() {
        // mkstemp writes the chosen name over the X's, so this must be a writable array.
        char name[] = "/tmp/gfx-record-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
        }
        m_path = name;
        setenv("TARNWICK_RECORD", m_path.c_str(), 1);
    }
    ~RecordedBoxes() { unlink(m_path.c_str()); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(m_path);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    std::string m_path;
};

inline std::string Box(const std::string& caption, const std::string& text) {
    return "messagebox\t" + caption + "\t" + text;
}

inline int GetInt(GLenum name) {
    // Some queries return up to four values, so the array leaves room for them though just the
    // first is used.
    GLint value[4] = {-1, -1, -1, -1};
    glGetIntegerv(name, value);
    return value[0];
}

inline std::vector<float> GetFloats(GLenum name, int count) {
    std::vector<float> values(16, 0.0f);
    glGetFloatv(name, values.data());
    values.resize(count);
    return values;
}

// Column-major, as OpenGL's own glFrustum and glOrtho make them.
inline std::vector<float> FrustumMatrix(double l, double r, double b, double t, double n,
                                        double f) {
    std::vector<float> m(16, 0.0f);
    m[0] = (float)(2 * n / (r - l));
    m[5] = (float)(2 * n / (t - b));
    m[8] = (float)((r + l) / (r - l));
    m[9] = (float)((t + b) / (t - b));
    m[10] = (float)(-(f + n) / (f - n));
    m[11] = -1.0f;
    m[14] = (float)(-2 * f * n / (f - n));
    return m;
}

inline std::vector<float> OrthoMatrix(double l, double r, double b, double t, double n, double f) {
    std::vector<float> m(16, 0.0f);
    m[0] = (float)(2 / (r - l));
    m[5] = (float)(2 / (t - b));
    m[10] = (float)(-2 / (f - n));
    m[12] = (float)(-(r + l) / (r - l));
    m[13] = (float)(-(t + b) / (t - b));
    m[14] = (float)(-(f + n) / (f - n));
    m[15] = 1.0f;
    return m;
}

inline std::vector<float> Identity() {
    std::vector<float> m(16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

inline ::testing::AssertionResult Near(const std::vector<float>& actual,
                                       const std::vector<float>& expected, float tolerance) {
    for (size_t i = 0; i < expected.size(); ++i) {
        // The allowed error grows with the expected value: at 1e-4 an expected 4 may be off by
        // 0.0005, an expected 0 by 0.0001.
        if (std::fabs(actual[i] - expected[i]) > tolerance * (1.0f + std::fabs(expected[i]))) {
            return ::testing::AssertionFailure()
                   << "element " << i << " is " << actual[i] << ", expected " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

class PrismTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx = GetGfxAPI(&engine);
        ASSERT_NE(gfx, nullptr);
        if (m_create) {
            ASSERT_TRUE(gfx->Create(window.window, 800, 600, 16, 16, 0, true));
        }
    }
    void TearDown() override {
        // A test that releases the renderer itself must set gfx to null, or it would be released
        // twice.
        if (gfx) {
            gfx->Release();
        }
    }

    // Declared first, so the variable is set before the window and the engine are built.
    RecordedBoxes boxes;
    TestWindow window{800, 600};
    CRendererEngine engine;
    IGfxAPI* gfx = nullptr;
    bool m_create = true;
};

// The same renderer, not yet created.
class UncreatedPrismTest : public PrismTest {
protected:
    // GoogleTest runs SetUp after the constructor, so the flag is cleared in time.
    UncreatedPrismTest() { m_create = false; }
};
