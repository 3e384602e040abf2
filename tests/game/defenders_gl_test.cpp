// The defenders drawn by the real renderer with the pictures of the generated archive, read
// through the engine's own archive file system and image loader: a blown-up package with its
// smoke, a raised shield, an explosion at full size and a bonus item, each where it stands. The
// frames are kept in the build tree (defenders_frames/*.ppm) for looking at.
#include "bonus.h"
#include "explosion.h"
#include "package.h"
#include "shield.h"
#include "transform.h"

#include "archive_renderer.h"
#include "game_fakes.h"
#include "game_globals.h"
#include "gfx_interface.h"
#include "random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

const int kWidth = 800;
const int kHeight = 600;
constexpr float kStep = 1.0f / 150.0f;

// The play field's clear colour, a dark blue that neither black smoke nor bright pictures have.
const int kBackground[3] = {20, 30, 90};

struct Box {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
    float CentreX() const { return (left + right) / 2.0f; }
    float CentreY() const { return (top + bottom) / 2.0f; }
};

class DefendersGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        ASSERT_NO_FATAL_FAILURE(
            scene.Open(&engine, &engine.log, kWidth, kHeight, "defenders-gl-test"));
        gfx = scene.Gfx();
        RandomSeed(99);
        fs::create_directories(TEST_BINARY_DIR "/defenders_frames");
    }
    void TearDown() override {
        // Play objects release their textures before the renderer goes.
        objects = {};
        scene.Close();
        ResetGameGlobals();
        EXPECT_EQ(scene.memory.outstanding, 0) << "every picture's pixels went back";
        for (const std::string& line : engine.log.lines)
            EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
    }

    // One frame on the play field's colour, kept as name.ppm and read back.
    void DrawFrame(const std::string& name, const std::function<void()>& draw) {
        gfx->ClearColor(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f,
                        0);
        gfx->Clear();
        gfx->LoadIdentity();
        draw();
        scene.renderer.TakeFrame();
        SavePpm(scene.renderer, kWidth, kHeight,
                std::string(TEST_BINARY_DIR "/defenders_frames/") + name + ".ppm");
    }
    bool IsBackground(int x, int y) const {
        const uint8_t* p = scene.renderer.Pixel(x, y);
        return std::abs(p[0] - kBackground[0]) <= 6 && std::abs(p[1] - kBackground[1]) <= 6 &&
               std::abs(p[2] - kBackground[2]) <= 6;
    }
    // Where the frame differs from the play field, within the rectangle given.
    Box Drawn(int left = 0, int top = 0, int right = kWidth - 1, int bottom = kHeight - 1) const {
        Box box;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                if (IsBackground(x, y))
                    continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        return box;
    }
    CPlayEngine engine;
    CArchiveRenderer scene;
    IGfxAPI* gfx = nullptr;
    struct Objects {
        std::unique_ptr<CPackage> package;
        std::unique_ptr<CShield> shield;
        std::unique_ptr<CExplosion> explosion;
        std::unique_ptr<CBonus> bonus;
    } objects;
};

} // namespace

TEST_F(DefendersGlTest, ABlownUpPackageStandsInItsSlotWithSmokeRisingAboveIt) {
    objects.package = std::make_unique<CPackage>();
    CPackage& package = *objects.package;
    package.Init("paket4", "blownup4", 400, 539, 8);
    DrawFrame("package_intact", [&] { package.Render(); });
    const Box intact = Drawn();
    package.Destroy(3);
    // Long enough for the first particles to have drifted well above the package.
    for (int i = 0; i < 480; ++i)
        package.Update(nullptr, kStep);
    ASSERT_GT(package.smoke.liveCount, 50);
    DrawFrame("package_blown_up", [&] { package.Render(); });

    // The picture: within its 80 x 80 around (400, 539), nothing beside it.
    const Box picture = Drawn(300, 499, 499, 579);
    ASSERT_FALSE(picture.Empty());
    EXPECT_GE(picture.left, 355);
    EXPECT_LE(picture.right, 445);
    EXPECT_GE(picture.bottom, 560) << "down to the package's foot";
    EXPECT_LE(picture.bottom, 579);
    EXPECT_NEAR(picture.CentreX(), 400.0f, 8.0f);
    EXPECT_TRUE(Drawn(0, 0, 799, 599).bottom <= 579);
    EXPECT_NE(Drawn(360, 500, 440, 578).count, intact.count) << "another picture than intact";

    // The smoke: above the package, no wider than its spread and the particles' size.
    const Box smoke = Drawn(0, 0, 799, 490);
    ASSERT_FALSE(smoke.Empty()) << "smoke rises above the package";
    EXPECT_GE(smoke.left, 400 - 23 - 14);
    EXPECT_LE(smoke.right, 400 + 22 + 14);
}

TEST_F(DefendersGlTest, ARaisedShieldCoversItsLauncher) {
    objects.shield = std::make_unique<CShield>();
    CShield& shield = *objects.shield;
    shield.Init();
    shield.SetPosition(45, 535);
    shield.Activate();
    for (int i = 0; i < 60; ++i)
        shield.Update(nullptr, kStep);
    DrawFrame("shield_raised", [&] { shield.Render(); });
    const Box box = Drawn();
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, 45 - 42);
    EXPECT_LE(box.right, 45 + 42);
    EXPECT_GE(box.top, 535 - 32);
    EXPECT_LE(box.bottom, 535 + 32);
    EXPECT_NEAR(box.CentreX(), 45.0f, 10.0f);
    EXPECT_NEAR(box.CentreY(), 535.0f, 10.0f);
    EXPECT_GT(box.right - box.left, 40) << "a shield, not a speck";

    // Hit: the burst spreads and the picture fades, then all is gone.
    shield.Hit();
    for (int i = 0; i < 20; ++i)
        shield.Update(nullptr, kStep);
    DrawFrame("shield_hit", [&] { shield.Render(); });
    EXPECT_GT(Drawn().count, 0);
    for (int i = 0; i < 300; ++i)
        shield.Update(nullptr, kStep);
    DrawFrame("shield_gone", [&] { shield.Render(); });
    EXPECT_TRUE(Drawn().Empty());
}

TEST_F(DefendersGlTest, AnExplosionAtFullSizeIsCentredOnItsPoint) {
    objects.explosion = std::make_unique<CExplosion>();
    CExplosion& explosion = *objects.explosion;
    explosion.Init(4);
    explosion.Start(400, 300);
    while (!explosion.fullSize)
        explosion.Update(nullptr, kStep);
    DrawFrame("explosion_full_size", [&] { explosion.Render(); });
    const Box box = Drawn();
    ASSERT_FALSE(box.Empty());
    EXPECT_NEAR(box.CentreX(), 400.0f, 12.0f);
    EXPECT_NEAR(box.CentreY(), 300.0f, 12.0f);
    EXPECT_GE(box.right - box.left, 100) << "full size: about 121 across";
    // The sprite reaches 60 out, the particles at most 15 + 125 x 0.39 s + 20.
    EXPECT_GE(box.left, 400 - 90);
    EXPECT_LE(box.right, 400 + 90);
    EXPECT_FALSE(IsBackground(400, 300)) << "bright at its centre";

    // A two-hit bonus picture once it has faded.
    explosion.Start(600, 150);
    explosion.hits = 2;
    explosion.points = 50;
    while (explosion.active)
        explosion.Update(nullptr, kStep);
    explosion.Update(nullptr, kStep);
    DrawFrame("explosion_bonus_picture", [&] { explosion.Render(); });
    const Box picture = Drawn();
    ASSERT_FALSE(picture.Empty());
    EXPECT_GE(picture.left, 600 - 64);
    EXPECT_LE(picture.right, 600 + 64);
    EXPECT_GE(picture.top, 150 - 16);
    EXPECT_LE(picture.bottom, 150 + 16);
    EXPECT_GT(picture.right - picture.left, 64) << "a wide picture of text";
}

TEST_F(DefendersGlTest, ABonusItemShowsAtItsSpawnPlace) {
    objects.bonus = std::make_unique<CBonus>();
    CBonus& bonus = *objects.bonus;
    bonus.Init();
    bonus.Spawn(BONUS_ROCKETS_5);
    const float x = bonus.node.transform->GetPosition()[0];
    const float y = bonus.node.transform->GetPosition()[1];
    ASSERT_GE(x, 50.0f);
    ASSERT_LE(y, 249.0f);
    DrawFrame("bonus_item", [&] { bonus.Render(); });
    const Box box = Drawn();
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, x - 24);
    EXPECT_LE(box.right, x + 24);
    EXPECT_GE(box.top, y - 24);
    EXPECT_LE(box.bottom, y + 24);
    EXPECT_NEAR(box.CentreX(), x, 6.0f);
    EXPECT_NEAR(box.CentreY(), y, 6.0f);
    EXPECT_GT(box.right - box.left, 24);

    // Collected: half a second later it has grown and faded.
    bonus.Collect();
    for (int i = 0; i < 75; ++i)
        bonus.Update(nullptr, kStep);
    DrawFrame("bonus_collected", [&] { bonus.Render(); });
    const Box grown = Drawn();
    ASSERT_FALSE(grown.Empty());
    EXPECT_GT(grown.right - grown.left, box.right - box.left);
    EXPECT_NEAR(grown.CentreX(), x, 8.0f);
}
