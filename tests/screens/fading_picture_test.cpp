// The intro's logo and the game-over picture, each drawn darkened by its fade: black when it
// starts, in quarter steps up to full brightness, at its own place and size and blend.
#include "gui_game_over.h"
#include "gui_intro.h"

#include "game_messages.h"
#include "screen_fakes.h"

#include <memory>
#include <string>

namespace {

// A quarter is exact in binary floating point, so the summed fade gives exactly 0.25 and 0.75 in
// the colour strings compared below.
constexpr float kQuarter = 0.25f;

TEST_F(ScreenTest, EachFadingPictureIsDrawnAtItsPlaceDarkenedByTheFade) {
    const struct {
        const char* name;
        std::unique_ptr<IEngineState> (*make)();
        // Messages sent after Init to make the screen show; the intro needs none.
        std::vector<int> showBy;
        // Corners are relative to the translated centre: 400 by 300 either way covers the whole
        // 800 x 600 screen, 256 by 64 gives a 512 x 128 picture. 0xBE2 is GL_BLEND.
        std::vector<std::string> picture; // after the colour
    } screens[] = {
        {"intro",
         [] { return std::unique_ptr<IEngineState>(new CGui_Intro); },
         {},
         {"Translatef 400 300 0", "Disable 0xBE2", "Vertex2f 400 -300", "Vertex2f -400 -300",
          "Vertex2f -400 300", "Vertex2f 400 300"}},
        {"game over",
         [] { return std::unique_ptr<IEngineState>(new CGui_GameOver); },
         {MSG_SHOW_GAME_OVER},
         {"Translatef 400 150 0", "Enable 0xBE2", "Vertex2f 256 -64", "Vertex2f -256 -64",
          "Vertex2f -256 64", "Vertex2f 256 64"}},
    };
    // Quarters count from the start of the fade and must not decrease down the table. The last
    // row, 1.5 in total, checks that brightness stops at 1.
    const struct {
        int quarters;
        const char* colour;
    } levels[] = {{0, "Color4f 0 0 0 1"},
                  {1, "Color4f 0.25 0.25 0.25 1"},
                  {3, "Color4f 0.75 0.75 0.75 1"},
                  {6, "Color4f 1 1 1 1"}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<IEngineState> screen = s.make();
        ASSERT_TRUE(screen->Init());
        for (int message : s.showBy)
            screen->OnMessage(message, nullptr);
        // Carried over between levels, so each adds only the missing steps: going from 1 to 3
        // quarters makes two updates.
        int done = 0;
        for (const auto& level : levels) {
            for (; done < level.quarters; ++done)
                screen->Update(nullptr, kQuarter);
            gfx.calls.clear();
            screen->Render();
            // The order counts too: the colour has to be set before the picture is placed and
            // drawn.
            std::vector<std::string> expected = {level.colour};
            expected.insert(expected.end(), s.picture.begin(), s.picture.end());
            EXPECT_EQ(Only(gfx.calls,
                           {"Color4f", "Translatef", "Vertex2f", "Disable 0xBE2", "Enable 0xBE2"}),
                      expected)
                << level.quarters << " quarters";
        }
    }
}

} // namespace
