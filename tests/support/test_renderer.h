// The real renderer prism.so, loaded from the run folder and created on a real test window.
#pragma once

#include "gfx_interface.h"
#include "support/test_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <optional>
#include <vector>

class TestRenderer {
public:
    TestRenderer() = default;
    ~TestRenderer() { Close(); }
    TestRenderer(const TestRenderer&) = delete;
    TestRenderer& operator=(const TestRenderer&) = delete;

    // Fails the calling test at the first step that does not work; wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop there.
    void Open(IEngine* engine, int width, int height, const char* className) {
        m_width = width;
        m_height = height;
        m_window.emplace(width, height, className);
        ASSERT_NE(m_window->window, nullptr);
        m_module = dlopen(RUN_DIR "/prism.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << dlerror();
        auto entry = reinterpret_cast<IGfxAPI* (*)(IEngine*)>(dlsym(m_module, "GetGfxAPI"));
        ASSERT_NE(entry, nullptr);
        m_gfx = entry(engine);
        ASSERT_NE(m_gfx, nullptr);
        ASSERT_TRUE(m_gfx->Create(m_window->window, width, height, 24, 16, 0, true));
    }

    // The renderer is released before its module goes, and the window last.
    void Close() {
        if (m_gfx)
            m_gfx->Release();
        m_gfx = nullptr;
        if (m_module)
            dlclose(m_module);
        m_module = nullptr;
        m_window.reset();
    }

    IGfxAPI* Gfx() const { return m_gfx; }

    // Waits for what was drawn, keeps its pixels and shows the frame.
    void TakeFrame() {
        glFinish();
        m_frame.assign(size_t(m_width) * m_height * 3, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, m_frame.data());
        m_gfx->SwapBuffers();
        TestWindow::Pump();
    }
    // Red, green and blue of the kept frame at (x, y), counted from the top left.
    const uint8_t* Pixel(int x, int y) const {
        return &m_frame[(size_t(m_height - 1 - y) * m_width + x) * 3];
    }

private:
    std::optional<TestWindow> m_window;
    void* m_module = nullptr;
    IGfxAPI* m_gfx = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_frame;
};
