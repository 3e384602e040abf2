// How each of the first screens looks on the 800 x 600 screen, told from a screenshot.
#pragma once

#include "program_run.h"

const Box kTitleLine = {100, 85, 700, 125}; // the title line
const Box kGround = {0, 560, 800, 600};     // the snowy ground of the background
const Box kIntroText = {100, 240, 700, 345};
const Box kTopLogo = {150, 12, 650, 68};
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

// The title layer: the logo at the top and the banner at the bottom, over whatever stands with
// it between them (the local table and the main menu, the play field); the banner's dark bar
// tells it from the snowy ground that the language choice shows there.
inline bool IsTitle(const CFrame& f) {
    return f.Spread(kTopLogo) > 15.0 && f.Spread(kBanner) > 10.0 && f.Mean(kBanner) < 140.0;
}
