// The software cursor: its movement and edges per step, and what it draws.
#include "mouse_cursor.h"

#include "engine_globals.h"
#include "input_interface.h"
#include "media/call_list_gfx.h"

#include <gtest/gtest.h>

namespace {

// At this step length one mouse count moves the cursor by one pixel, so the tables below can use
// the same numbers for both.
const float kStep = 1.0f / 150.0f;

// Reports the movement a test has put in dx and dy; keys and buttons always read as released.
class CFakeInput : public IInput {
public:
    bool IsKeyDown(int key) override { return (void)key, false; }
    bool IsKeyUp(int key) override { return (void)key, true; }
    bool KeyPressed(int key) override { return (void)key, false; }
    bool MouseButtonDown(int button) override { return (void)button, false; }
    bool MouseButtonUp(int button) override { return (void)button, true; }
    bool MouseButtonPressed(int button) override { return (void)button, false; }
    int GetMouseDX() override { return dx; }
    int GetMouseDY() override { return dy; }

    int dx = 0;
    int dy = 0;
};

class MouseCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gfx = &gfx;
        g_input = &input;
        // Init loads the texture and takes the middle of the screen from the renderer, so the
        // globals have to be set before it.
        cursor.Init();
    }
    void TearDown() override {
        g_gfx = nullptr;
        g_input = nullptr;
    }

    // Feeds one movement through one Update. The values stay in input afterwards, so a step
    // without movement needs Move(0, 0).
    void Move(int dx, int dy, float step = kStep) {
        input.dx = dx;
        input.dy = dy;
        cursor.Update(nullptr, step);
    }
    // Draws the cursor and checks two places: px, py is where the picture goes, hx, hy is the hot
    // spot, which is the position plus the offset. The found flag makes a missing Translatef fail,
    // so this cannot be used while the cursor is hidden. The recorded calls are cleared so that
    // the next check sees its own drawing alone.
    void ExpectAt(float px, float py, float hx, float hy) {
        cursor.Draw();
        bool found = false;
        for (const GfxCall& call : gfx.calls)
            if (call.op == "Translatef") {
                EXPECT_EQ(call, (GfxCall{"Translatef", {px, py, 0}}));
                found = true;
            }
        EXPECT_TRUE(found);
        gfx.calls.clear();
        const float* hot = cursor.GetHotSpot();
        EXPECT_EQ(hot[0], hx);
        EXPECT_EQ(hot[1], hy);
        EXPECT_EQ(hot[2], 0.0f);
    }

    CCallListGfx gfx{800, 600};
    CFakeInput input;
    CMouseCursor cursor;
};

TEST_F(MouseCursorTest, InitPlacesItMidScreenAndLoadsItsTexture) {
    EXPECT_EQ(gfx.textures.loads, std::vector<std::string>{"mousecursor"});
    EXPECT_EQ(gfx.calls.front(), (GfxCall{"Load", {0}}));
    gfx.calls.clear();
    ExpectAt(400, 300, 400, 300);
}

TEST_F(MouseCursorTest, DrawsATexturedStripAtItsPosition) {
    cursor.SetSize(32);
    cursor.SetOffset(16, 16);
    gfx.calls.clear();
    cursor.Draw();
    // The full list is compared, so a changed order fails as well. The vertices are relative to
    // the Translatef and run top left, bottom left, top right, bottom right, which a triangle
    // strip turns into two triangles covering the square.
    const std::vector<GfxCall> expected = {
        {"Begin2D", {}},
        {"Color4f", {1, 1, 1, 1}},
        {"Disable", {GFX_DEPTH_TEST}},
        {"Enable", {GFX_BLEND}},
        {"SetBlendFunc", {GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA}},
        {"Bind", {101}},
        {"PushMatrix", {}},
        {"Translatef", {400, 300, 0}},
        {"Begin", {GFX_TRIANGLE_STRIP}},
        {"TexCoord2f", {0, 0}},
        {"Vertex2i", {0, 0}},
        {"TexCoord2f", {0, 1}},
        {"Vertex2i", {0, 32}},
        {"TexCoord2f", {1, 0}},
        {"Vertex2i", {32, 0}},
        {"TexCoord2f", {1, 1}},
        {"Vertex2i", {32, 32}},
        {"End", {}},
        {"PopMatrix", {}},
    };
    EXPECT_EQ(gfx.calls, expected);
}

// Offset 16, 16 at 800 x 600: the hot spot's bounds are 0..800 and 0..600, both ends included.
struct EdgeCase {
    const char* name;
    // Applied in order, with one Update for each pair.
    std::vector<std::pair<int, int>> moves;
    float px, py, hx, hy;
};

// All cases start with the hot spot at 400, 300. FarLeft brings it to 400 - 5000, which is held at
// 0, so the picture lands at 0 - 16 = -16. The overshoot is not remembered: in
// BackFromTheEdgeAtOnce the next 10 counts give hot spot 10 and position -6.
const EdgeCase kEdgeCases[] = {
    {"FarLeft", {{-5000, 0}}, -16, 284, 0, 300},
    {"FarRight", {{5000, 0}}, 784, 284, 800, 300},
    {"FarUp", {{0, -5000}}, 384, -16, 400, 0},
    {"FarDown", {{0, 5000}}, 384, 584, 400, 600},
    {"ExactlyToLeftEdge", {{-400, 0}}, -16, 284, 0, 300},
    {"ExactlyToRightEdge", {{400, 0}}, 784, 284, 800, 300},
    {"OnePastRightEdge", {{401, 0}}, 784, 284, 800, 300},
    {"BackFromTheEdgeAtOnce", {{-5000, 0}, {10, 0}}, -6, 284, 10, 300},
    {"CornerBothAxes", {{5000, -5000}}, 784, -16, 800, 0},
    {"SmallMoves", {{3, -2}, {-1, 7}}, 386, 289, 402, 305},
};

class MouseCursorEdges : public MouseCursorTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MouseCursorEdges, StopsAtTheScreen) {
    cursor.SetOffset(16, 16);
    // With the offset of 16 this puts the hot spot at 400, 300.
    cursor.SetPosition(384, 284);
    for (const auto& move : GetParam().moves)
        Move(move.first, move.second);
    const EdgeCase& c = GetParam();
    ExpectAt(c.px, c.py, c.hx, c.hy);
}

INSTANTIATE_TEST_SUITE_P(Moves, MouseCursorEdges, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseCursorTest, MovementScalesWithTheStep) {
    // Twice the step doubles the distance: 3 counts become 6 pixels, from 400 to 406.
    Move(3, 0, 2 * kStep);
    ExpectAt(406, 300, 406, 300);
}

TEST_F(MouseCursorTest, EdgesFollowTheRendererSize) {
    // Changed after Init, so the bounds must be read from the renderer during Update and not
    // stored beforehand.
    gfx.width = 1024;
    gfx.height = 768;
    Move(5000, 5000);
    ExpectAt(1024, 768, 1024, 768);
}

TEST_F(MouseCursorTest, HasMovedOnlyInAStepWithMovement) {
    // A zero step follows each movement to show that the flag falls back to false and does not
    // stick.
    const struct {
        int dx, dy;
        bool moved;
    } steps[] = {{0, 0, false}, {1, 0, true},     {0, 0, false}, {0, -1, true},
                 {0, 0, false}, {-5000, 0, true}, {0, 0, false}};
    for (const auto& s : steps) {
        Move(s.dx, s.dy);
        EXPECT_EQ(cursor.HasMoved(), s.moved) << s.dx << ", " << s.dy;
    }
}

TEST_F(MouseCursorTest, SetPositionOffScreenStaysUntilTheMouseMoves) {
    // The hot spot starts at -50 + 16 = -34, outside the screen. One count to the right makes it
    // -33, which is raised to 0, so x becomes -16 while y keeps -50 until it moves too.
    cursor.SetOffset(16, 16);
    cursor.SetPosition(-50, -50);
    ExpectAt(-50, -50, -34, -34);
    Move(0, 0);
    ExpectAt(-50, -50, -34, -34);
    // Only the axis that moves is clamped.
    Move(1, 0);
    ExpectAt(-16, -50, 0, -34);
    Move(0, 1);
    ExpectAt(-16, -16, 0, 0);
}

TEST_F(MouseCursorTest, SettersDoNotClamp) {
    cursor.SetPosition(900, 700);
    cursor.SetOffset(16, 16);
    ExpectAt(900, 700, 916, 716);
}

TEST_F(MouseCursorTest, HiddenDrawsNothingButStillFollowsTheMouse) {
    cursor.SetVisible(false);
    gfx.calls.clear();
    cursor.Draw();
    EXPECT_TRUE(gfx.calls.empty());
    Move(-20, 10);
    EXPECT_TRUE(cursor.HasMoved());
    cursor.Draw();
    EXPECT_TRUE(gfx.calls.empty());
    // Update ran while the cursor was hidden: 400 - 20 and 300 + 10.
    EXPECT_EQ(cursor.GetHotSpot()[0], 380);
    EXPECT_EQ(cursor.GetHotSpot()[1], 310);
    cursor.SetVisible(true);
    ExpectAt(380, 310, 380, 310);
}

TEST_F(MouseCursorTest, ReleaseDeletesItsTexture) {
    cursor.Release();
    // 101 is the handle that Draw binds for this cursor.
    EXPECT_EQ(gfx.textures.deleted, std::vector<uint32_t>{101});
}

TEST_F(MouseCursorTest, MissingTextureBindsTheNullHandle) {
    // Set after the fixture's own cursor has its texture, so the refusal hits the second cursor.
    // Its Init still reports success.
    gfx.textures.refuseLoads = true;
    CMouseCursor other;
    EXPECT_TRUE(other.Init());
    gfx.calls.clear();
    other.Draw();
    // Index 5 is the Bind call, which follows Begin2D, Color4f, Disable, Enable and SetBlendFunc.
    EXPECT_EQ(gfx.calls[5], (GfxCall{"Bind", {0}}));
}

} // namespace
