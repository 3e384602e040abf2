// The bonus tally.
#include "gui_bonus_tally.h"

#include "font_interface.h"
#include "game_globals.h"
#include "gfx_interface.h"
#include "language.h"
#include "screen_tables.h"

namespace {

// Turns what is left after a level into points. A level-complete message makes Start fill the
// counters and lay out both rows. Update then calls Step on a timer, or in one loop after a press,
// and Step counts rockets first, then packages, then sends MSG_USE_PACKAGES and sets done. The
// score itself changes through messages, while the totals kept here are for drawing. Once the
// result has been held or a press comes, Close hides the screen and broadcasts MSG_BONUS_DONE.
constexpr float kCountPeriod = 0.1f;
// After the last rocket: the first package follows 0.4 s later instead of 0.1 s.
constexpr float kAfterLastRocket = -0.3f;
constexpr float kHold = 2.5f;
constexpr uint32_t kRocketPoints = 5;
constexpr uint32_t kPackagePoints = 100;
constexpr int kRocketSpacing = 20;
constexpr int kPackageSpacing = 80;

} // namespace

CGui_BonusTally::CGui_BonusTally() {}

CGui_BonusTally::~CGui_BonusTally() {}

bool CGui_BonusTally::Init() {
    rocket.Init(0);
    title = LanguageText(g_bonusTallyTexts, 0);
    for (int k = 0; k < PACKAGE_COUNT; ++k)
        packages[k].Init(g_packageRows[k]);
    return true;
}

void CGui_BonusTally::OnMessage(int message, void* param) {
    if (FollowPause(message, &paused))
        return;
    switch (message) {
    case MSG_LEVEL_COMPLETE:
        if (param)
            Start(*static_cast<const LevelCompleteMsg*>(param));
        break;
    case MSG_CANCEL_GAME:
    case MSG_SHOW_GAME_OVER:
    case MSG_EXIT_MENUS:
        // Hiding here bypasses Close, so an abandoned game sends no MSG_BONUS_DONE.
        shown = false;
        break;
    default:
        break;
    }
}

uint32_t CGui_BonusTally::GetMessageMask() { return MSGMASK_GUI; }

void CGui_BonusTally::Start(const LevelCompleteMsg& complete) {
    scoreFactor = int32_t(complete.multiplier);
    rocketsToCount = int32_t(complete.rocketsLeft);
    rocketsCounted = 0;
    rocketTotal = 0;
    const int w = g_font->GetIntWidth(0);
    done = false;
    skip = false;
    packagesToCount = 0;
    packagesCounted = 0;
    packageTotal = 0;
    // The row is laid out once, with the width of a single 0, so it does not move as the total
    // grows. With w = 20 and 5 rockets this gives 400 + 20 - 110 / 2 = 365, and Render puts the
    // rockets at 395, 415 and so on up to 475.
    rocketRowX = 400 + w - (w + kRocketSpacing * rocketsToCount - 10) / 2;
    for (int k = 0; k < PACKAGE_COUNT; ++k) {
        if (complete.intact[k]) {
            packagesToCount += 1;
            // The pictures outlive a level, so one marked destroyed last time has to be restored
            // here.
            packages[k].Restore();
        } else {
            packages[k].SetDestroyed();
        }
    }
    const int w2 = g_font->GetIntWidth(packageTotal);
    timer = 0.0f;
    shown = true;
    packageRowX = 400 + w2 - (kPackageSpacing * packagesToCount + w2 - 30) / 2;
}

void CGui_BonusTally::Step() {
    if (rocketsCounted < rocketsToCount) {
        rocketsCounted += 1;
        // With a factor of 3 a rocket gives 5 * 3 = 15 points, so two rockets bring rocketTotal to
        // 30.
        pointsPerRocket = kRocketPoints * uint32_t(scoreFactor);
        rocketTotal += int32_t(pointsPerRocket);
        Broadcast(MSGMASK_GAME, MSG_ADD_SCORE, &pointsPerRocket);
        Broadcast(MSGMASK_GAME, MSG_TAKE_ROCKET, nullptr);
        Sound(SND_BONUS_TICK);
        if (rocketsCounted == rocketsToCount)
            timer = kAfterLastRocket;
    } else if (packagesCounted < packagesToCount) {
        packagesCounted += 1;
        pointsPerPackage = kPackagePoints * uint32_t(scoreFactor);
        packageTotal += int32_t(pointsPerPackage);
        Broadcast(MSGMASK_GAME, MSG_ADD_SCORE, &pointsPerPackage);
        Broadcast(MSGMASK_GAME, MSG_HIDE_NEXT_PACKAGE, nullptr);
        Sound(SND_BONUS_TICK);
        if (packagesCounted == packagesToCount)
            Broadcast(MSGMASK_GAME, MSG_HIDE_ALL_PACKAGES, nullptr);
    } else {
        // Reached one step after the last item, or at once when there was nothing to count.
        Broadcast(MSGMASK_GAME, MSG_USE_PACKAGES, nullptr);
        done = true;
    }
}

void CGui_BonusTally::Close() {
    shown = false;
    Broadcast(MSGMASK_GUI, MSG_BONUS_DONE, nullptr);
}

void CGui_BonusTally::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!shown || paused)
        return;
    timer += step;
    const bool press = CommonPress();
    if (!done) {
        // A press counts everything that is left at once, each step with its messages; the
        // result then holds as usual.
        if (press)
            skip = true;
        if (skip) {
            while (!done)
                Step();
        } else if (timer > kCountPeriod) {
            // Subtracting keeps the remainder, so 0.13 s leaves 0.03 s for the next count. It must
            // come before Step, which may set the timer to kAfterLastRocket.
            timer -= kCountPeriod;
            Step();
        }
    } else if (press) {
        Close();
        return;
    }
    if (timer > kHold)
        Close();
}

void CGui_BonusTally::Render() {
    if (!shown || paused)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    g_font->DrawBegin();
    g_font->DrawString(title, CentredTextX(title), BONUS_TALLY_TITLE_TOP);
    if (rocketTotal > 0)
        g_font->DrawIntR(rocketTotal, rocketRowX, BONUS_TALLY_ROCKET_TOTAL_TOP);
    if (packageTotal > 0)
        g_font->DrawIntR(packageTotal, packageRowX, BONUS_TALLY_PACKAGE_TOTAL_TOP);
    g_font->DrawEnd();

    for (int i = 0; i < rocketsCounted; ++i) {
        rocket.SetHome(float(rocketRowX + 30 + kRocketSpacing * i), BONUS_TALLY_ROCKET_Y);
        rocket.Render();
    }
    int j = 0;
    for (CPackage& package : packages) {
        if (package.IsDestroyed())
            continue;
        // j counts intact packages, not array slots, so the pictures stand without gaps where a
        // package was destroyed.
        if (j >= packagesCounted)
            break;
        package.SetPosition(float(packageRowX + 60 + kPackageSpacing * j), BONUS_TALLY_PACKAGE_Y);
        package.Render();
        ++j;
    }
}
