// A background as painting programs save it, a run-length TGA, loose in the working directory
// where it overrides the archive's picture: the real program draws it upright at the language
// choice, whichever corner the file starts in.
#include "imageformat/tga_writer.h"
#include "program_run.h"
#include "screen_looks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 1024;                   // the shipped background's size
constexpr uint8_t kTop[3] = {220, 40, 40};    // red over the picture's top half
constexpr uint8_t kBottom[3] = {40, 40, 220}; // blue under it

// Clear of the title, the menu and its markers.
const Box kUpperLeft = {10, 140, 70, 260};
const Box kLowerLeft = {10, 340, 70, 460};

// Each row opens with a raw packet of two pixels, then runs; no packet crosses a row.
TgaFile Background(bool topLeft) {
    TgaFile tga;
    tga.imageType = 10;
    tga.depth = 24;
    tga.width = kSize;
    tga.height = kSize;
    tga.descriptor = topLeft ? 0x20 : 0x00;
    for (int i = 0; i < kSize; ++i) {
        const int y = topLeft ? i : kSize - 1 - i;
        const uint8_t* c = y < kSize / 2 ? kTop : kBottom;
        tga.data.insert(tga.data.end(), {0x01, c[2], c[1], c[0], c[2], c[1], c[0]});
        for (int left = kSize - 2; left > 0; left -= 128)
            tga.data.insert(tga.data.end(),
                            {uint8_t(0x7F + std::min(left, 128)), c[2], c[1], c[0]});
    }
    return tga;
}

struct Channels {
    double r = 0, g = 0, b = 0;
};

Channels MeanColour(const CFrame& f, const Box& box) {
    Channels c;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            c.r += f.R(x, y);
            c.g += f.G(x, y);
            c.b += f.B(x, y);
        }
    const double n = double(box.x1 - box.x0) * (box.y1 - box.y0);
    c.r /= n;
    c.g /= n;
    c.b /= n;
    return c;
}

void ExpectColour(const Channels& shown, const uint8_t* expected, const char* where) {
    EXPECT_NEAR(shown.r, expected[0], 12.0) << where;
    EXPECT_NEAR(shown.g, expected[1], 12.0) << where;
    EXPECT_NEAR(shown.b, expected[2], 12.0) << where;
}

class LooseBackground : public ::testing::TestWithParam<bool> {};

TEST_P(LooseBackground, IsDrawnUpright) {
    const bool topLeft = GetParam();
    const std::vector<std::string> missing = CProgramRun::MissingPieces();
    ASSERT_TRUE(missing.empty()) << "the run folder " RUN_DIR " lacks pieces";
    CProgramRun run;
    ASSERT_TRUE(WriteBytes(run.File("xmas_bkg.tga").string(), Background(topLeft).Bytes()));
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.FindWindow(20.0)) << "no window; log.txt:\n" << run.Log();
    CFrame frame;
    ASSERT_TRUE(PollFor(20.0, [&] { return run.Grab(&frame) && IsLanguageChoice(frame); }))
        << "the language choice did not show; log.txt:\n"
        << run.Log();
    EXPECT_TRUE(frame.SavePng(
        ScreenshotPath(topLeft ? "loose_background_top_left" : "loose_background_bottom_left")));

    ExpectColour(MeanColour(frame, kUpperLeft), kTop, "the screen's upper part");
    ExpectColour(MeanColour(frame, kLowerLeft), kBottom, "the screen's lower part");
    EXPECT_EQ(run.Log().find("CEasel"), std::string::npos) << run.Log();

    EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
    int status = -1;
    EXPECT_TRUE(run.WaitExit(10.0, &status));
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Origin, LooseBackground, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TopLeft" : "BottomLeft");
                         });

} // namespace
