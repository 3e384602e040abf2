// Sprites and scene nodes drawn by the real renderer into a real OpenGL context: the pixels
// read back show the quad's place and texture rectangle, sheet frames, the animation's frame
// change at the 8th step, and untextured quads once a texture is gone.
#include "animation.h"
#include "scene_node.h"
#include "sprite.h"
#include "transform.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "gfx_interface.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Draws single frames of 800 by 600 and compares chosen pixels with the colours of pictures
// generated in memory. The path runs from Pixels through the fake image store and the renderer's
// texture manager to a CSprite, which a CSceneNode places and draws. DrawFrame reads the finished
// frame back, and Is then looks pixels up in that copy, so a check refers to the latest DrawFrame.
// The drawing colour tints the texture: white leaves it as it is, and orange shows where there is
// none.
const int kWidth = 800;
const int kHeight = 600;

struct Colour {
    int r, g, b;
};
const Colour kBlack = {0, 0, 0};
const Colour kRed = {255, 0, 0};
const Colour kGreen = {0, 255, 0};
const Colour kBlue = {0, 0, 255};
const Colour kWhite = {255, 255, 255};
const Colour kOrange = {255, 128, 0};

// Cell i of the sheet is one colour, told apart from every other cell and from black.
Colour CellColour(int i) { return {40 + i * 25, 230 - i * 20, 60 + (i % 3) * 60}; }

// Asks at for the colour of each pixel and stores it as four bytes, row by row with the top row
// first, fully opaque.
std::vector<uint8_t> Pixels(int width, int height, const std::function<Colour(int, int)>& at) {
    // Widening width first makes the whole product size_t arithmetic.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Colour c = at(x, y);
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
            p[3] = 255;
        }
    return rgba;
}

class SpriteGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        // Quarters: red top left, green top right, blue bottom left, white bottom right.
        images.Add("quarters", 64, 64, Pixels(64, 64, [](int x, int y) {
                       return y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
                   }));
        // A sheet of 4 x 2 cells of 16 pixels.
        images.Add("sheet", 64, 32,
                   Pixels(64, 32, [](int x, int y) { return CellColour((y / 16) * 4 + x / 16); }));
        // The services must be in place before the renderer opens, since it is handed this engine.
        engine.services.images = &images;
        engine.services.memory = &memory;

        // A fatal failure inside Open would just return from Open; the macro makes it end SetUp
        // too, before gfx is used.
        ASSERT_NO_FATAL_FAILURE(m_renderer.Open(&engine, kWidth, kHeight, "sprite-gl-test"));
        gfx = m_renderer.Gfx();
        g_gfx = gfx;
        g_log = &engine.log;
    }
    void TearDown() override {
        // Closing comes before the count below, so that pixels given back while the renderer shuts
        // down are included.
        m_renderer.Close();
        ResetGameGlobals();
        EXPECT_EQ(memory.outstanding, 0) << "every image's pixels went back";
    }

    // One frame on black in the given colour, as the engine draws it; the frame is read back.
    void DrawFrame(Colour colour, const std::function<void()>& draw) {
        gfx->ClearColor(0, 0, 0, 0);
        gfx->Clear();
        // Resets the matrix so that a position from the previous frame does not add to this one.
        gfx->LoadIdentity();
        gfx->Color4f(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
        draw();
        m_renderer.TakeFrame();
    }
    Colour At(int x, int y) const {
        const uint8_t* p = m_renderer.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    ::testing::AssertionResult Is(int x, int y, Colour want) const {
        // A difference of 2 per channel allows for rounding on the way through the renderer. It
        // cannot mix up sheet cells, whose red values lie at least 25 apart.
        Colour c = At(x, y);
        if (std::abs(c.r - want.r) <= 2 && std::abs(c.g - want.g) <= 2 &&
            std::abs(c.b - want.b) <= 2)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << c.r << " " << c.g << " " << c.b << ", not "
               << want.r << " " << want.g << " " << want.b;
    }

    CTestEngine engine;
    CTestMemory memory;
    // Declared after memory, whose address it takes, so memory is constructed first and destroyed
    // last.
    CTestImages images{&memory};
    IGfxAPI* gfx = nullptr;

private:
    TestRenderer m_renderer;
};

} // namespace

TEST_F(SpriteGlTest, ASpriteCoversItsSizeAroundTheNodeWithTheTextureUpright) {
    CSprite sprite;
    sprite.Load(48, 48, "quarters");
    CSceneNode node;
    node.mesh = &sprite;
    node.transform->SetPosition(100, 200, 0);
    DrawFrame(kWhite, [&] { node.Draw(); });
    // Corners (24, -24) .. (-24, 24) around (100, 200): pixels 76..123 by 176..223.
    EXPECT_TRUE(Is(80, 180, kRed));
    EXPECT_TRUE(Is(119, 180, kGreen));
    EXPECT_TRUE(Is(80, 219, kBlue));
    EXPECT_TRUE(Is(119, 219, kWhite));
    // The outermost pixels inside the quad, and below them the first ones outside, fix its size
    // and place to the pixel.
    EXPECT_TRUE(Is(76, 176, kRed));
    EXPECT_TRUE(Is(123, 223, kWhite));
    EXPECT_TRUE(Is(75, 200, kBlack));
    EXPECT_TRUE(Is(124, 200, kBlack));
    EXPECT_TRUE(Is(100, 175, kBlack));
    EXPECT_TRUE(Is(100, 224, kBlack));
}

TEST_F(SpriteGlTest, SheetFramesShowTheirCell) {
    CSprite sprite;
    sprite.Load(64, 64, "sheet");
    sprite.SetAnimation(4, 2, 0.25f, 0.5f);
    CSceneNode node;
    node.mesh = &sprite;
    node.transform->SetPosition(400, 300, 0);
    // The first and last cell of both rows, and one in between. Frame 6 is column 2 of row 1, so
    // its colour is (190, 110, 60).
    for (int frame : {0, 3, 4, 6, 7}) {
        // Made in the first round and reused after that.
        node.animation = node.animation ? node.animation : new CAnimation();
        node.animation->currentFrame = frame;
        DrawFrame(kWhite, [&] { node.Draw(); });
        EXPECT_TRUE(Is(400, 300, CellColour(frame))) << "frame " << frame;
        // The 16 pixel cell is enlarged four times and covers 368 to 431 across. Sampling 4 pixels
        // inside the edge stays clear of blending with the neighbouring cell.
        EXPECT_TRUE(Is(372, 272, CellColour(frame))) << "frame " << frame;
        EXPECT_TRUE(Is(427, 327, CellColour(frame))) << "frame " << frame;
    }
    // A node without an animation draws the whole sheet.
    CSceneNode plain;
    CSprite whole;
    whole.Load(64, 32, "sheet");
    plain.mesh = &whole;
    plain.transform->SetPosition(400, 300, 0);
    DrawFrame(kWhite, [&] { plain.Draw(); });
    // Here one screen pixel is one sheet pixel, starting at (368, 284): this point is (8, 8) in
    // the sheet, in cell 0, and the next is (55, 23), in cell 7.
    EXPECT_TRUE(Is(376, 292, CellColour(0)));
    EXPECT_TRUE(Is(423, 307, CellColour(7)));
}

TEST_F(SpriteGlTest, TheAnimationChangesFrameAtTheEighthStep) {
    CSprite sprite;
    sprite.Load(64, 64, "sheet");
    sprite.SetAnimation(4, 2, 0.25f, 0.5f);
    CSceneNode node;
    node.mesh = &sprite;
    node.transform->SetPosition(200, 200, 0);
    node.animation = new CAnimation();
    // The last frame counts from 0, so eight cells end at 7.
    node.animation->lastFrame = 7;
    node.animation->nextFrame = 1;
    node.animation->framesPerSecond = 20.0f;
    for (int step = 1; step <= 8; ++step) {
        node.Update(nullptr, 1.0f / 150.0f);
        DrawFrame(kWhite, [&] { node.Draw(); });
        // Seven steps of 20 / 150 come to 0.93 frames and eight to 1.07, so cell 1 first shows in
        // step 8.
        EXPECT_TRUE(Is(200, 200, CellColour(step < 8 ? 0 : 1))) << "step " << step;
    }
}

TEST_F(SpriteGlTest, WithoutItsTextureASpriteDrawsInTheCurrentColour) {
    CSprite missing;
    // No picture of this name was added to images; the sprite still keeps its size and draws a
    // quad.
    missing.Load(40, 40, "no_such_picture");
    CSprite cleared;
    cleared.Load(40, 40, "quarters");
    cleared.ClearTextures();
    CSceneNode a, b;
    a.mesh = &missing;
    a.transform->SetPosition(100, 100, 0);
    b.mesh = &cleared;
    b.transform->SetPosition(300, 100, 0);
    DrawFrame(kOrange, [&] {
        a.Draw();
        b.Draw();
    });
    EXPECT_TRUE(Is(100, 100, kOrange));
    EXPECT_TRUE(Is(300, 100, kOrange));
    // Half of 40 is 20, so the quad ends at y 119 and this point lies below it.
    EXPECT_TRUE(Is(100, 125, kBlack));
}

TEST_F(SpriteGlTest, SpritesOfOneNameShareATextureUntilEitherDeletesIt) {
    CSprite kept;
    kept.Load(48, 48, "quarters");
    CSceneNode node;
    node.mesh = &kept;
    node.transform->SetPosition(100, 100, 0);
    {
        CSprite other;
        other.Load(48, 48, "quarters");
        EXPECT_EQ(other.GetCurrentTexture(), kept.GetCurrentTexture());
        // The second Load finds the texture by its name and adds no new one.
        EXPECT_EQ(gfx->GetTextureManager()->GetCount(), 1);
        DrawFrame(kWhite, [&] { node.Draw(); });
        EXPECT_TRUE(Is(85, 85, kRed));
    }
    // Leaving the block destroyed other and with it the shared texture: sharing does not count
    // users, so kept has lost its picture as well.
    EXPECT_EQ(gfx->GetTextureManager()->GetCount(), 0);
    DrawFrame(kOrange, [&] { node.Draw(); });
    // This point lies in the red quarter. A texture still bound would turn the orange into pure
    // red, so plain orange proves that it is gone.
    EXPECT_TRUE(Is(85, 85, kOrange));
}
