// The level banner.
#include "gui_new_level.h"

#include "font_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "language.h"
#include "screen_tables.h"

#include <cstdio>

namespace {

// The first three levels show the instruction picture, and show the banner longer.
constexpr uint32_t kLevelsWithPicture = 3;
constexpr float kDurationWithPicture = 4.0f;
constexpr float kDuration = 2.0f;

} // namespace

CGui_NewLevel::CGui_NewLevel() {}

CGui_NewLevel::~CGui_NewLevel() {}

bool CGui_NewLevel::Init() {
    picture.Load(512.0f, 64.0f, ByLanguage("launch_rockets", "launch_rockets_swe"), true);
    // The source colour is added unscaled, which suits a picture whose colours are already
    // multiplied by their alpha.
    picture.sprite.SetBlendFunc(GFX_ONE, GFX_ONE_MINUS_SRC_ALPHA);
    picture.Place(NEW_LEVEL_PICTURE_X, NEW_LEVEL_PICTURE_Y);
    return true;
}

void CGui_NewLevel::OnMessage(int message, void* param) {
    // A message that FollowPause reports as taken ends here. The flag it is given is the one that
    // Render and Update test.
    if (FollowPause(message, &paused))
        return;
    switch (message) {
    case MSG_LEVEL_START:
        // The message is read only during the call and no pointer to it is kept. A null param
        // leaves the banner as it was.
        if (param)
            Start(*static_cast<const LevelStartMsg*>(param));
        break;
    case MSG_CANCEL_GAME:
        // Hides the banner without End, so a cancelled game sends no MSG_LEVEL_INTRO_DONE.
        shown = false;
        break;
    default:
        break;
    }
}

uint32_t CGui_NewLevel::GetMessageMask() { return MSGMASK_GUI; }

void CGui_NewLevel::Start(const LevelStartMsg& start) {
    // The language is read here, on every level, not once in Init.
    std::snprintf(titleLine, sizeof titleLine, "%s%u",
                  LanguageText(g_newLevelTexts, NEW_LEVEL_TITLE_PREFIX), start.level + 1);
    std::snprintf(pointsLine, sizeof pointsLine, "%u%s", start.multiplier,
                  LanguageText(g_newLevelTexts, NEW_LEVEL_POINTS_SUFFIX));
    // The x positions depend on the finished strings, so they are worked out after both lines are
    // formatted.
    titleX = CentredTextX(titleLine);
    pointsX = CentredTextX(pointsLine);
    // Levels count from 0 here: level 2, shown to the player as 3, is the last with the picture
    // and 4 s, and level 3 gets 2 s.
    pictureShown = start.level < kLevelsWithPicture;
    duration = pictureShown ? kDurationWithPicture : kDuration;
    shown = true;
    timer = 0.0f;
}

void CGui_NewLevel::End() {
    // Cleared before the broadcast, so if a receiver started another level within the call, the
    // shown = true set by Start would stand.
    shown = false;
    Broadcast(MSGMASK_GUI, MSG_LEVEL_INTRO_DONE, nullptr);
}

void CGui_NewLevel::Render() {
    if (!shown || paused)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (pictureShown)
        picture.Draw();
    g_font->DrawBegin();
    g_font->DrawString(titleLine, titleX, NEW_LEVEL_TITLE_TOP);
    g_font->DrawString(pointsLine, pointsX, NEW_LEVEL_POINTS_TOP);
    g_font->DrawEnd();
}

void CGui_NewLevel::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!shown || paused)
        return;
    timer += step;
    // The comparison is strict: with steps of 0.5 s a 2 s banner ends on the fifth step, at 2.5. A
    // press during a pause does not reach this test, because the check above returns first.
    if (CommonPress() || timer > duration)
        End();
}
