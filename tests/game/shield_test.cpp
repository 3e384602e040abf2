// Launcher shields against a recording renderer: raising, the animation over the sheet, the one
// hit with its burst, sound and fade, and the silent drop.
#include "shield.h"

#include "animation.h"

#include "play_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a single shield through its states and checks it from two sides: its own fields, and what
// it sends out as renderer calls in gfx and broadcasts in engine, both inherited from PlayTest.
// SetUp leaves the shield down at (45, 535), so a test has to call Activate before it can be hit.
// Time passes through Update alone, in steps of kStep, 150 to the second. Clearing gfx.calls just
// before Render limits the drawing checks to that one frame.
class ShieldTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        shield = std::make_unique<CShield>();
        shield->Init();
        shield->SetPosition(45, 535);
    }
    void TearDown() override {
        // The shield goes first, while the base fixture it was set up in still stands.
        shield.reset();
        PlayTest::TearDown();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            shield->Update(nullptr, kStep);
    }
    // Builds the text gfx records when the sheet is bound, so that comparing strings tells the
    // sheet's draw from the burst's.
    std::string SheetTexture() const {
        return "Bind " + std::to_string(shield->sprite.GetCurrentTexture().uid);
    }
    std::string BurstTexture() const {
        return "Bind " + std::to_string(shield->burst.emitter.texture.uid);
    }

    std::unique_ptr<CShield> shield;
};

} // namespace

TEST_F(ShieldTest, InitSetsUpTheSheetItsAnimationAndTheGreenBurst) {
    EXPECT_FALSE(shield->IsActive());
    EXPECT_EQ(shield->sprite.halfWidth, 42.0f);
    EXPECT_EQ(shield->sprite.halfHeight, 32.0f);
    EXPECT_TRUE(shield->sprite.blend);
    EXPECT_EQ(shield->sprite.columns, 4);
    EXPECT_EQ(shield->sprite.rows, 5);
    EXPECT_EQ(shield->sprite.frame, 0);
    EXPECT_FLOAT_EQ(shield->sprite.bottom, 0.1875f);
    ASSERT_NE(shield->node.animation, nullptr);
    EXPECT_EQ(shield->node.animation->lastFrame, 19);
    EXPECT_EQ(shield->node.animation->nextFrame, 1);
    EXPECT_EQ(shield->node.animation->framesPerSecond, 20.0f);
    EXPECT_EQ(shield->burst.emitter.lowColor.g, 0.8f) << "the debris settings";
    EXPECT_EQ(shield->burst.emitter.velocityRange, 125);
    EXPECT_EQ(shield->node.transform->GetPosition()[0], 45.0f);
    EXPECT_EQ(shield->node.transform->GetPosition()[1], 535.0f);

    gfx.calls.clear();
    shield->Render();
    EXPECT_TRUE(gfx.calls.empty()) << "down: nothing";
}

TEST_F(ShieldTest, ARaisedShieldCyclesItsTwentyFramesOnceASecond) {
    shield->Activate();
    EXPECT_TRUE(shield->IsActive());
    EXPECT_EQ(shield->wreck.alpha, 1.0f);
    // At 20 frames a second a step adds 20 / 150 = 0.133 frames: 7 steps come to 0.93, 8 steps to
    // 1.07.
    Steps(7);
    EXPECT_EQ(shield->node.animation->currentFrame, 0);
    Steps(1);
    EXPECT_EQ(shield->node.animation->currentFrame, 1) << "fraction passes 1 in the 8th step";
    gfx.calls.clear();
    shield->Render();
    EXPECT_EQ(gfx.Calls("Color4f"), (std::vector<std::string>{"Color4f 1 1 1 1"}));
    EXPECT_EQ(gfx.Calls("Bind"), (std::vector<std::string>{SheetTexture()}));
    EXPECT_EQ(gfx.Calls("Translatef"), (std::vector<std::string>{"Translatef 45 535 0"}));
    // Frame 1: the second cell of the top row.
    EXPECT_EQ(gfx.Calls("TexCoord2f")[0], "TexCoord2f 0.5 0");
    // Cells are 0.25 wide, so frame 1 spans 0.25 to 0.5; the corners start on the right, which
    // puts 0.5 first.
    EXPECT_EQ(gfx.Calls("TexCoord2f")[1], "TexCoord2f 0.25 0");

    // 150 steps add exactly 20 frames, from 1.07 to 21.07, which wraps to 1. This holds because
    // the fraction is carried over: restarting it from zero at each change would cost 8 steps a
    // frame and end on 19.
    Steps(150);
    EXPECT_EQ(shield->node.animation->currentFrame, 1) << "one second later: round once";
    for (int i = 0; i < 600; ++i) {
        shield->Update(nullptr, kStep);
        ASSERT_LE(shield->node.animation->currentFrame, 19);
    }
    EXPECT_TRUE(engine.broadcasts.empty());
}

TEST_F(ShieldTest, AHitDropsTheShieldWithItsBurstAndSoundAndTheLastFrameFades) {
    shield->Activate();
    Steps(30);
    shield->Render();
    // 30 steps come to exactly 4 frames, where float rounding may leave 3 or 4, so the frame is
    // read instead of written down.
    const int frame = shield->node.animation->currentFrame;
    ASSERT_EQ(shield->sprite.frame, frame);
    shield->Hit();
    EXPECT_FALSE(shield->IsActive()) << "the next missile meets no shield";
    // Mask 4 addresses the sound state, and message 17 is the id of the shield_got_hit sample.
    EXPECT_EQ(engine.Lines(), (std::vector<std::string>{"4 17"}));
    EXPECT_TRUE(shield->burst.IsActive());
    EXPECT_EQ(shield->burst.emitter.position.x, 45.0f);
    EXPECT_EQ(shield->burst.emitter.position.y, 535.0f);
    EXPECT_EQ(shield->burst.emitter.liveCount, 100);

    Steps(15);
    // The alpha falls by 2 a second: 15 steps take off 0.2 and leave 0.8.
    EXPECT_NEAR(shield->wreck.alpha, 1.0f - 15 * 2 * kStep, 1e-4f);
    EXPECT_EQ(shield->node.animation->currentFrame, frame) << "the animation stands still";
    gfx.calls.clear();
    shield->Render();
    std::vector<std::string> colours = gfx.Calls("Color4f");
    char fading[64];
    std::snprintf(fading, sizeof fading, "Color4f 1 1 1 %g", shield->wreck.alpha);
    EXPECT_EQ(colours[0], fading);
    EXPECT_EQ(colours[1], "Color4f 1 1 1 1") << "the burst's white";
    // The order matters: the sheet is drawn first and the burst over it.
    EXPECT_EQ(gfx.Calls("Bind"), (std::vector<std::string>{SheetTexture(), BurstTexture()}));
    EXPECT_EQ(shield->sprite.frame, frame) << "the frame last shown";

    // The fade lasts as long as the burst; then nothing is drawn.
    int steps = 0;
    // At 2 a second the alpha reaches zero after 75 steps, but the drop runs on until the burst
    // ends, so it goes below zero. The limit of 300 steps keeps a burst that does not end from
    // hanging the test.
    while (shield->burst.IsActive() && steps < 300) {
        shield->Update(nullptr, kStep);
        ++steps;
    }
    EXPECT_LT(shield->wreck.alpha, 0.0f);
    const float last = shield->wreck.alpha;
    Steps(10);
    EXPECT_EQ(shield->wreck.alpha, last);
    gfx.calls.clear();
    shield->Render();
    EXPECT_TRUE(gfx.calls.empty());
    EXPECT_EQ(engine.broadcasts.size(), 1u);
}

TEST_F(ShieldTest, DeactivateDropsAtOnceWithoutBurstOrSound) {
    shield->Activate();
    Steps(5);
    shield->Deactivate();
    EXPECT_FALSE(shield->IsActive());
    EXPECT_FALSE(shield->burst.IsActive());
    gfx.calls.clear();
    shield->Render();
    EXPECT_TRUE(gfx.calls.empty());
    EXPECT_TRUE(engine.broadcasts.empty());

    // While dropping it changes nothing visible: the fade goes on.
    shield->Activate();
    // The hit moves the shield from raised to dropping, the state in which Deactivate must not cut
    // the burst short.
    shield->Hit();
    Steps(5);
    const float alpha = shield->wreck.alpha;
    shield->Deactivate();
    Steps(5);
    EXPECT_LT(shield->wreck.alpha, alpha);
    EXPECT_TRUE(shield->burst.IsActive());
}

TEST_F(ShieldTest, ActivateRestoresTheAlphaAndTheAnimationGoesOn) {
    shield->Activate();
    // 40 steps come to 5.33 frames, well clear of a frame change.
    Steps(40);
    const int frame = shield->node.animation->currentFrame;
    shield->Activate();
    EXPECT_EQ(shield->wreck.alpha, 1.0f);
    EXPECT_EQ(shield->node.animation->currentFrame, frame);

    // Raised again while dropping: from the frame it had reached, at full opacity.
    shield->Hit();
    // 20 steps are fewer than the 75 of the fade, so the shield is still dropping here.
    Steps(20);
    shield->Activate();
    EXPECT_TRUE(shield->IsActive());
    EXPECT_EQ(shield->wreck.alpha, 1.0f);
    EXPECT_EQ(shield->node.animation->currentFrame, frame);
    // 8 steps add 1.07 to the 0.33 left over, which makes one change; the modulo covers a wrap
    // from 19 to 0.
    Steps(8);
    EXPECT_EQ(shield->node.animation->currentFrame, (frame + 1) % 20);
}
