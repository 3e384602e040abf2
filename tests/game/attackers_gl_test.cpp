// Missiles and UFOs drawn by the real renderer with the game's own pictures into a real OpenGL
// context: each trail shows its kind's colour behind its turned sprite, a crossing UFO shows its
// sheet frame, an exploded one its blue debris over the fading wreck. The frame is kept as
// attackers.ppm in the test's build folder.
#include "missile.h"
#include "ufo.h"

#include "frame_ppm.h"
#include "game_fakes.h"
#include "game_globals.h"
#include "random.h"
#include "support/disk_file.h"
#include "support/line_log.h"
#include "support/test_renderer.h"
#include "tga_reader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr float kStep = 1.0f / 150.0f;
const int kWidth = 800;
const int kHeight = 600;

// The generated pictures, read from the data build's loose files as the easel reads them.
class CAssetImages : public IImageManager {
public:
    explicit CAssetImages(IMemoryService* memory) : m_memory(memory) {}
    bool LoadImage(const std::string& name, CImage* image) override {
        std::string path = std::string(ASSETS_OUT) + "/" + name + ".tga";
        CDiskFile file;
        if (!file.Open(path, FILE_READ))
            return false;
        CQuietLog log;
        bool read = TgaRead(&file, path, image, m_memory, &log);
        file.Close();
        return read;
    }

private:
    IMemoryService* m_memory;
};

struct Sums {
    long r = 0, g = 0, b = 0;
    int lit = 0; // pixels brighter than black
};

class AttackersGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        engine.services.images = &images;
        engine.services.memory = &memory;
        ASSERT_NO_FATAL_FAILURE(m_renderer.Open(&engine, kWidth, kHeight, "attackers-gl-test"));
        g_gfx = m_renderer.Gfx();
        g_engine = &engine;
        g_log = &engine.log;
        RandomSeed(11);
    }
    void TearDown() override {
        m_renderer.Close();
        ResetGameGlobals();
    }

    void DrawFrame(const std::function<void()>& draw) {
        IGfxAPI* gfx = m_renderer.Gfx();
        gfx->ClearColor(0, 0, 0, 0);
        gfx->Clear();
        gfx->LoadIdentity();
        draw();
        m_renderer.TakeFrame();
    }

    Sums Box(int x0, int y0, int x1, int y1) const {
        Sums s;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const uint8_t* p = m_renderer.Pixel(x, y);
                s.r += p[0];
                s.g += p[1];
                s.b += p[2];
                s.lit += (p[0] + p[1] + p[2]) > 30;
            }
        return s;
    }

    void SaveFrame(const std::string& path) const { SavePpm(m_renderer, kWidth, kHeight, path); }

    CTestEngine engine;
    CTestMemory memory;
    CAssetImages images{&memory};

private:
    TestRenderer m_renderer;
};

} // namespace

TEST_F(AttackersGlTest, TrailsSpritesAndUfosShowInTheirColours) {
    CMissile::SetSpeed(120.0f);
    // Plain, homing, splitting and a UFO's missile, side by side, falling for 1.2 s; the last
    // one slanting to the right.
    CMissile missiles[4];
    for (int i = 0; i < 4; ++i) {
        CMissile& m = missiles[i];
        m.Init();
        m.index = i;
        m.SetStart(100.0f + 150.0f * i, 80.0f);
        m.SetHoming(false);
        m.SetUfoMissile(false);
    }
    missiles[1].SetHoming(true);
    missiles[2].ActivateSplit(1000);
    missiles[3].SetUfoMissile(true);
    for (int i = 0; i < 4; ++i)
        missiles[i].Launch(i, i == 3 ? 700.0f : 100.0f + 150.0f * i, 539.0f);
    for (int n = 0; n < 180; ++n)
        for (CMissile& m : missiles)
            m.Update(nullptr, kStep);

    // One UFO crossing, one exploded a tenth of a second ago.
    CUfo crossing, wreck;
    crossing.Init(0);
    wreck.Init(1);
    crossing.Launch(80.0f);
    wreck.Launch(80.0f);
    for (int n = 0; n < 400; ++n) {
        crossing.Update(nullptr, kStep);
        wreck.Update(nullptr, kStep);
    }
    wreck.Explode();
    for (int n = 0; n < 15; ++n)
        wreck.Update(nullptr, kStep);

    DrawFrame([&] {
        for (CMissile& m : missiles)
            m.Render();
        crossing.Render();
        wreck.Render();
    });
    SaveFrame(std::string(TEST_BINARY_DIR) + "/attackers.ppm");

    // Each trail, 15 to 50 units behind its missile, in its kind's colour, and the sprite at
    // its head.
    auto trailOf = [&](const CMissile& m, int* x, int* y) {
        *x = int(m.motion.position[0]);
        *y = int(m.motion.position[1]);
        Sums s = Box(*x - 4, *y - 50, *x + 4, *y - 15);
        EXPECT_GT(s.lit, 40);
        EXPECT_GT(Box(*x - 6, *y - 6, *x + 6, *y + 6).lit, 10) << "the sprite";
        return s;
    };
    int x = 0, y = 0;
    Sums plain = trailOf(missiles[0], &x, &y);
    EXPECT_GT(plain.g, 2 * plain.r) << "green";
    EXPECT_GT(plain.g, 2 * plain.b) << "green";
    Sums homing = trailOf(missiles[1], &x, &y);
    EXPECT_GT(homing.r, 2 * homing.g) << "red";
    EXPECT_GT(homing.r, 2 * homing.b) << "red";
    Sums splitting = trailOf(missiles[2], &x, &y);
    EXPECT_GT(splitting.r, 2 * splitting.b) << "yellow";
    EXPECT_GT(splitting.g, 2 * splitting.b) << "yellow";
    {
        SCOPED_TRACE("UFO missile");
        const float* p = missiles[3].motion.GetPosition();
        float vx = missiles[3].motion.velocity[0], vy = missiles[3].motion.velocity[1];
        float len = std::hypot(vx, vy);
        int x = int(p[0] - 30.0f * vx / len), y = int(p[1] - 30.0f * vy / len);
        Sums s = Box(x - 8, y - 8, x + 8, y + 8);
        ASSERT_GT(s.lit, 20);
        EXPECT_GT(s.b, 2 * s.r);
        EXPECT_GT(s.b, 2 * s.g);
        EXPECT_GT(missiles[3].motion.angle, 90.0f);
        EXPECT_LT(missiles[3].motion.angle, 180.0f);
    }

    // The crossing UFO covers much of its 64 x 48; the wreck shows blue debris around it.
    int ux = int(crossing.x), uy = int(crossing.y);
    EXPECT_GT(Box(ux - 32, uy - 24, ux + 31, uy + 23).lit, 64 * 48 / 4);
    int wx = int(wreck.x), wy = int(wreck.y);
    Sums debris = Box(std::max(0, wx - 60), std::max(0, wy - 60), std::min(799, wx + 60),
                      std::min(599, wy + 60));
    EXPECT_GT(debris.lit, 500);
    EXPECT_GT(debris.b, debris.r);
    EXPECT_GT(debris.b, debris.g);
}
