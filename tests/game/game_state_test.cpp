// The game state over its real play objects: its start, what it draws, and its fixed step.
#include "game_state_fixture.h"

#include "transform.h"

namespace {

TEST_F(GameStateTest, InitSetsTheCursorUpAndRegistersTheCamera) {
    EXPECT_EQ(engine.cursor.size, 32);
    EXPECT_EQ(engine.cursor.offset[0], 16.0f);
    EXPECT_EQ(engine.cursor.offset[1], 16.0f);
    EXPECT_EQ(engine.cameraHolder.camera, &state->camera);
    EXPECT_FALSE(state->playing);
    EXPECT_EQ(state->rocketsLeft[0], 15);
    EXPECT_EQ(state->rocketsLeft[1], 15);
    // Deleted, the state leaves no camera behind in the holder.
    state.reset();
    engine.state = nullptr;
    EXPECT_EQ(engine.cameraHolder.camera, nullptr);
}

TEST_F(GameStateTest, LaunchersPackagesAndShieldsStandAtTheirPlaces) {
    EXPECT_FLOAT_EQ(state->launcherCentre[0].x, 45.0f);
    EXPECT_FLOAT_EQ(state->launcherCentre[0].y, 550.0f);
    EXPECT_FLOAT_EQ(state->launcherCentre[1].x, 755.0f);
    EXPECT_FLOAT_EQ(state->launcherCentre[1].y, 550.0f);
    // Five columns 10 apart in three rows, mirrored on the right.
    EXPECT_EQ(state->leftRockets[0].GetHome().x, 25.0f);
    EXPECT_EQ(state->leftRockets[0].GetHome().y, 540.0f);
    EXPECT_EQ(state->leftRockets[14].GetHome().x, 65.0f);
    EXPECT_EQ(state->leftRockets[14].GetHome().y, 560.0f);
    EXPECT_EQ(state->rightRockets[0].GetHome().x, 775.0f);
    EXPECT_EQ(state->rightRockets[14].GetHome().x, 735.0f);
    const float xs[7] = {130, 220, 309, 400, 490, 579, 669};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(state->packages[k].GetPosition()[0], xs[k]) << k;
        EXPECT_EQ(state->packages[k].GetPosition()[1], 539.0f) << k;
    }
    const float* shield = state->shieldLeft.node.transform->GetPosition();
    EXPECT_FLOAT_EQ(shield[0], 45.0f);
    EXPECT_FLOAT_EQ(shield[1], 535.0f);
    shield = state->shieldRight.node.transform->GetPosition();
    EXPECT_FLOAT_EQ(shield[0], 755.0f);
    EXPECT_FLOAT_EQ(shield[1], 535.0f);
    EXPECT_FLOAT_EQ(state->launcherSmoke[1].position.x, 755.0f);
    EXPECT_FLOAT_EQ(state->launcherSmoke[1].position.y, 560.0f);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(state->missiles[i].index, i);
}

TEST_F(GameStateTest, BeforeTheFirstGameTheFieldShowsBackgroundRocketsAndIntactPackages) {
    const size_t frame = Frame();
    EXPECT_EQ(Binds("xmas_bkg", frame), 1);
    EXPECT_EQ(Binds("raket", frame), 30) << "every rocket at its home point";
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(Binds("paket" + std::to_string(k), frame), 1) << k;
        EXPECT_EQ(Binds("blownup" + std::to_string(k), frame), 0) << k;
    }
    for (const char* absent : {"rymdskepp", "shield", "explosion", "particle_smoke", "target"})
        EXPECT_EQ(Binds(absent, frame), 0) << absent;
    // The background first, filling the 800 x 600 field about its centre.
    const std::vector<std::string> translations = gfx.Calls("Translatef", frame);
    ASSERT_FALSE(translations.empty());
    EXPECT_EQ(translations.front(), "Translatef 400 300 0");
}

} // namespace
