// The game state drawn by the real renderer with the pictures of the generated archive: the
// field before the first game, a level in play with every kind of play object, and the same
// moment paused. The frames are kept in the build tree (game_state_frames/*.ppm) for looking at.
#include "game_state_fixture.h"

#include "archive_renderer.h"
#include "game_globals.h"
#include "gfx_interface.h"
#include "random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const int kWidth = 800;
const int kHeight = 600;
constexpr float kStep = 1.0f / 150.0f;

struct Area {
    int left, top, right, bottom; // right and bottom excluded
};

class GameStateGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        g_input = &input;
        g_cursor = &engine.cursor;
        g_cameraHolder = &engine.cameraHolder;
        ASSERT_NO_FATAL_FAILURE(
            scene.Open(&engine, &engine.log, kWidth, kHeight, "game-state-gl-test"));
        gfx = scene.Gfx();
        fs::create_directories(TEST_BINARY_DIR "/game_state_frames");
        state = std::make_unique<CEngineState_Game>();
        engine.state = state.get();
        ASSERT_TRUE(state->Init());
        RandomSeed(2024);
    }
    void TearDown() override {
        engine.state = nullptr;
        state.reset();
        scene.Close();
        ResetGameGlobals();
        for (const std::string& line : engine.log.lines)
            EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
    }

    void Step() {
        state->Update(nullptr, kStep);
        input.Clear();
    }

    // One frame as the engine draws it, kept as name.ppm; its pixels, top row first.
    std::vector<uint8_t> DrawFrame(const std::string& name) {
        gfx->ClearColor(0.5f, 0.5f, 0.5f, 0);
        gfx->Clear();
        gfx->LoadIdentity();
        state->camera.Apply();
        state->Render();
        scene.renderer.TakeFrame();
        std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(y) * kWidth + x) * 3 + c] = scene.renderer.Pixel(x, y)[c];
        SavePpm(scene.renderer, kWidth, kHeight,
                std::string(TEST_BINARY_DIR "/game_state_frames/") + name + ".ppm");
        return rgb;
    }

    // Mean channel difference between two frames over the area.
    static double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                             const Area& area) {
        double sum = 0.0;
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (size_t(y) * kWidth + x) * 3 + c;
                    sum += std::abs(int(a[i]) - int(b[i]));
                    ++count;
                }
        return sum / count;
    }
    // How far the area is from the renderer's grey clear colour.
    static double FromGrey(const std::vector<uint8_t>& f, const Area& area) {
        std::vector<uint8_t> grey(f.size(), 127);
        return Difference(f, grey, area);
    }
    static Area Around(float x, float y, int half) {
        return {std::max(0, int(x) - half), std::max(0, int(y) - half),
                std::min(kWidth, int(x) + half), std::min(kHeight, int(y) + half)};
    }

    CGameStateEngine engine;
    CArchiveRenderer scene;
    CStepInput input;
    IGfxAPI* gfx = nullptr;
    std::unique_ptr<CEngineState_Game> state;
};

TEST_F(GameStateGlTest, TheFieldBeforeAGameThenALevelInPlayAndTheSameMomentPaused) {
    const std::vector<uint8_t> field = DrawFrame("field_before_first_game");
    // The background covers the whole window: nowhere the clear colour.
    for (const Area& a : {Area{0, 0, 800, 100}, Area{0, 250, 800, 350}, Area{0, 500, 800, 600}})
        EXPECT_GT(FromGrey(field, a), 30.0) << a.top;

    // A level in play.
    engine.BroadcastMessage(MSGMASK_GUI, MSG_NEW_GAME, nullptr);
    engine.BroadcastMessage(MSGMASK_GUI, MSG_LEVEL_INTRO_DONE, nullptr);
    engine.BroadcastMessage(MSGMASK_GAME, MSG_SHIELD_BONUS, nullptr);
    // Long enough for the blown-up package's smoke to rise above it.
    state->packages[2].Destroy(2);
    for (int i = 0; i < 450; ++i)
        Step();
    CUfo& ufo = state->ufos[0];
    ufo.Launch(60.0f);
    int32_t type = BONUS_ROCKETS;
    engine.BroadcastMessage(MSGMASK_GAME, MSG_SPAWN_BONUS, &type);
    CMissile& guided = state->missiles[30];
    guided.SetStart(520, 0);
    guided.SetHoming(true);
    guided.Launch(5, 579, 539);
    for (int i = 0; i < 150; ++i) {
        if (i == 60) {
            engine.cursor.hotSpot[0] = 250;
            engine.cursor.hotSpot[1] = 200;
            input.buttons.insert(0);
        }
        if (i == 80) {
            int32_t count = 4;
            engine.BroadcastMessage(MSGMASK_GAME, MSG_LAUNCH_ATTACK, &count);
        }
        if (i == 100) {
            engine.cursor.hotSpot[0] = 650;
            engine.cursor.hotSpot[1] = 150;
            input.buttons.insert(0);
        }
        Step();
    }
    // An explosion of its own, in the open sky, well grown.
    state->explosions[20].Start(380, 330);
    for (int i = 0; i < 25; ++i)
        Step();
    ASSERT_TRUE(ufo.IsActive());
    ASSERT_TRUE(state->shieldLeft.IsActive());
    ASSERT_TRUE(state->bonusItems[0].IsActive());
    ASSERT_TRUE(state->explosions[20].IsActive());
    ASSERT_GT(state->packages[2].smoke.liveCount, 10);
    int missilesFlying = 0;
    for (const CMissile& missile : state->missiles)
        missilesFlying += missile.IsActive();
    ASSERT_GT(missilesFlying, 2);
    const std::vector<uint8_t> play = DrawFrame("level_in_play");

    // The same moment paused: only what does not move stays.
    engine.BroadcastMessage(MSGMASK_GUI, MSG_PAUSE, nullptr);
    const std::vector<uint8_t> paused = DrawFrame("level_paused");

    const float* bonusAt = state->bonusItems[0].node.transform->GetPosition();
    const struct {
        const char* name;
        Area area;
    } moving[] = {
        {"the UFO", Around(ufo.x, ufo.y, 20)},
        {"the explosion", Around(380, 330, 20)},
        {"the shield", Around(45, 515, 8)},
        {"the bonus item", Around(bonusAt[0], bonusAt[1], 12)},
        {"the guided missile", Around(guided.motion.position[0], guided.motion.position[1], 4)},
    };
    for (const auto& m : moving) {
        EXPECT_GT(Difference(play, field, m.area), 8.0) << m.name << " is not drawn in play";
        EXPECT_LT(Difference(paused, field, m.area), 1.0) << m.name << " is drawn while paused";
    }
    // The rockets standing in play are gone while paused.
    const Area rockets = {22, 532, 68, 568};
    EXPECT_GT(Difference(play, paused, rockets), 8.0);
    // The blown-up package and its smoke stay in both.
    const Area package = Around(309, 539, 30);
    const Area smoke = {309 - 35, 440, 309 + 35, 498};
    EXPECT_GT(Difference(play, field, package), 10.0);
    EXPECT_LT(Difference(paused, play, package), 1.0);
    EXPECT_GT(Difference(play, field, smoke), 1.0) << "smoke rises above the blown-up package";
    EXPECT_LT(Difference(paused, play, smoke), 0.5);
    // The intact packages are the same in all three.
    EXPECT_LT(Difference(paused, field, Around(130, 539, 30)), 1.0);
}

} // namespace
