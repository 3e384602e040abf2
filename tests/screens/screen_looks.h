// How each of the first screens looks on the 800 x 600 screen, told from a screenshot.
#pragma once

#include "program_run.h"

const Box kTitleLine = {100, 85, 700, 125}; // the title line
const Box kGround = {0, 560, 800, 600};     // the snowy ground of the background
const Box kIntroText = {100, 240, 700, 345};
const Box kTopLogo = {150, 12, 650, 68};
// Sky of the play field clear of the cursor, the title's pictures, the local table and the main
// menu, on either side of them.
const Box kEmptyMiddle = {20, 120, 90, 420};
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
    if (f.Mean(kEmptyMiddle) < 5.0 || f.Mean(kEmptyMiddle) > 80.0)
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
