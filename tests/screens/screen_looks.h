// How each of the first screens looks on the 800 x 600 screen, told from a screenshot.
#pragma once

#include "archive_picture.h"
#include "program_run.h"

#include <algorithm>
#include <cmath>

const Box kTitleLine = {100, 85, 700, 125}; // the title line
const Box kGround = {0, 560, 800, 600};     // the snowy ground of the background
const Box kIntroText = {100, 240, 700, 345};
const Box kTopLogo = {150, 12, 650, 68};
// Sky of the play field clear of the cursor, the title's pictures, the local table and the main
// menu, on either side of them.
const Box kEmptyLeft = {20, 120, 90, 420};
const Box kEmptyRight = {710, 160, 790, 400};
// Where the seven packages and the two launchers stand on the play field.
const int kPackageX[7] = {130, 220, 309, 400, 490, 579, 669};
inline Box PackageBox(int k) { return {kPackageX[k] - 30, 505, kPackageX[k] + 30, 565}; }
const Box kLauncherBoxes[2] = {{22, 532, 68, 568}, {732, 532, 778, 568}};
const Box kBanner = {150, 572, 650, 598};

inline bool IsLanguageChoice(const CFrame& f) {
    return f.Spread(kTitleLine) > 20.0 && f.Mean(kGround) > 60.0;
}

// The intro's logo over black: its bottom rows stay black at any level, unlike the choice's
// ground and the clear colour of a frame in which nothing is drawn.
inline bool IsIntro(const CFrame& f) {
    return f.Mean(kGround) < 10.0 && f.Spread(kGround) < 3.0 && !IsLanguageChoice(f);
}

// Nothing drawn yet: the screen before the window's first frame, or only the clear colour.
inline bool IsBlank(const CFrame& f) { return f.Spread({0, 0, f.width, f.height}) < 1.0; }

// The play field under the screens: a dark night sky, and the packages and rockets standing,
// each a picture of many colours where the intro has black and an empty frame one grey.
inline bool IsPlayField(const CFrame& f) {
    if (f.Mean(kEmptyLeft) < 5.0 || f.Mean(kEmptyLeft) > 80.0)
        return false;
    for (int k = 0; k < 7; ++k) {
        if (f.Spread(PackageBox(k)) < 20.0)
            return false;
    }
    return f.Spread(kLauncherBoxes[0]) > 20.0 && f.Spread(kLauncherBoxes[1]) > 20.0;
}

// The title layer on the play field: the logo at the top and the banner at the bottom, whose dark
// bar tells it from the snowy ground that the language choice shows there.
inline bool IsTitle(const CFrame& f) {
    return f.Spread(kTopLogo) > 15.0 && f.Spread(kBanner) > 10.0 && f.Mean(kBanner) < 140.0 &&
           IsPlayField(f);
}

// The background picture stretched over the 800 x 600 screen, sampled at the pixel's centre.
inline const uint8_t* BackgroundAt(const ArchivePicture& bkg, int x, int y) {
    const int row = std::min(bkg.height - 1, int((y + 0.5) * bkg.height / 600.0));
    const int column = std::min(bkg.width - 1, int((x + 0.5) * bkg.width / 800.0));
    return &bkg.pixels[(size_t(row) * bkg.width + column) * bkg.bytesPerPixel];
}

// The mean channel difference over the box between the frame and the background picture.
inline double BackgroundError(const CFrame& f, const ArchivePicture& bkg, const Box& box) {
    double sum = 0.0;
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const uint8_t* t = BackgroundAt(bkg, x, y);
            sum += std::abs(t[0] - f.R(x, y)) + std::abs(t[1] - f.G(x, y)) +
                   std::abs(t[2] - f.B(x, y));
            count += 3;
        }
    }
    return sum / count;
}

// A picture drawn texel for pixel with the factors ONE and ONE_MINUS_SRC_ALPHA, its top left at
// (left, top), over the background picture: the mean channel difference from what the screen
// shows, from the picture's row firstRow down.
inline double OverBackgroundError(const CFrame& f, const ArchivePicture& picture, int left, int top,
                                  const ArchivePicture& bkg, int firstRow = 0) {
    double sum = 0.0;
    int count = 0;
    for (int row = firstRow; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const int x = left + column;
            const int y = top + row;
            if (x < 0 || y < 0 || x >= f.width || y >= f.height)
                continue;
            const uint8_t* t = &picture.pixels[(size_t(row) * picture.width + column) * 4];
            const uint8_t* under = BackgroundAt(bkg, x, y);
            const int shown[3] = {f.R(x, y), f.G(x, y), f.B(x, y)};
            for (int c = 0; c < 3; ++c) {
                const double expected = std::min(255.0, t[c] + under[c] * (1.0 - t[3] / 255.0));
                sum += std::abs(expected - shown[c]);
                ++count;
            }
        }
    }
    return count ? sum / count : 0.0;
}
