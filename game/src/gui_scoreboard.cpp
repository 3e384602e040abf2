// The scoreboard.
#include "gui_scoreboard.h"

#include "font_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "highscore.h"
#include "language.h"
#include "screen_tables.h"

namespace {

// A new game starts the warning's half-second blink a full period in.
constexpr float kLowAmmoPeriod = 0.5f;
constexpr float kBlinkPeriod = 0.3f;
// Twelve periods: six blinks in 3.6 s, ending shown.
constexpr int32_t kBlinkCount = 12;

// Flips *shown at most once a call and carries the time left over into the next period. With steps
// of 0.25 s the timer reaches 0.5, flips and keeps 0.2, then reaches 0.45 and flips again. A count
// of 0 leaves everything as it is, and the last period forces true, so a blink cannot end hidden.
void StepBlink(float step, int32_t* count, float* timer, bool* shown) {
    if (*count <= 0)
        return;
    *timer += step;
    if (*timer > kBlinkPeriod) {
        *timer -= kBlinkPeriod;
        *count -= 1;
        *shown = *count <= 0 ? true : !*shown;
    }
}

} // namespace

CGui_Scoreboard::CGui_Scoreboard() {}

CGui_Scoreboard::~CGui_Scoreboard() {}

bool CGui_Scoreboard::Init() {
    iconBlinkCount = 0;
    iconShown = true;
    scoreBlinkCount = 0;
    scoreShown = false;
    icon.Load(40.0f, 40.0f, "paket1", true);
    icon.Place(SCOREBOARD_ICON_X, SCOREBOARD_ICON_Y);
    lowAmmoText = LanguageText(g_scoreboardTexts, 0);
    return true;
}

void CGui_Scoreboard::OnMessage(int message, void* param) {
    switch (message) {
    case MSG_ADD_SCORE:
        // The param must point to a uint32_t, which is read within the call; null adds nothing.
        if (param)
            AddScore(*static_cast<const uint32_t*>(param));
        break;
    case MSG_NEW_GAME:
        nextSpareThreshold = 0;
        sparePackages = 0;
        score = 0;
        shown = true;
        playing = true;
        scoreShown = true;
        lowAmmo = false;
        // The first warning of a game shows within one step.
        lowAmmoTimer = kLowAmmoPeriod;
        lowAmmoBlink = false;
        // Needs Init to have run, as lowAmmoText is null until then.
        lowAmmoX = CentredTextX(lowAmmoText);
        break;
    case MSG_GAME_OVER:
        GameOver();
        break;
    case MSG_EXTRA_PACKAGE:
        // Counted on the message and not in AddScore, so a package is counted once, by whoever
        // sends it.
        sparePackages += 1;
        iconBlinkCount = kBlinkCount;
        // Restarts the period, so a package gained during a blink begins a full new run of twelve.
        iconBlinkTimer = 0.0f;
        break;
    case MSG_PACKAGE_USED:
        sparePackages -= 1;
        break;
    case MSG_LOW_AMMO_ON:
        lowAmmo = true;
        break;
    case MSG_LOW_AMMO_OFF:
        lowAmmo = false;
        break;
    case MSG_CANCEL_GAME:
        // Only stops further points: the score and its display stay as they are.
        playing = false;
        break;
    default:
        break;
    }
}

uint32_t CGui_Scoreboard::GetMessageMask() { return MSGMASK_GAME | MSGMASK_GUI; }

void CGui_Scoreboard::AddScore(uint32_t points) {
    if (!playing)
        return;
    score += points;
    // One spare package per message at most; the next message grants the next one.
    if (score >= nextSpareThreshold + SPARE_PACKAGE_POINTS) {
        Sound(SND_PLAYER_GOT_BONUS_PAKET);
        // Reaches the game state and, within the same call, this scoreboard's own count.
        Broadcast(MSGMASK_GAME, MSG_EXTRA_PACKAGE, nullptr);
        scoreBlinkCount = kBlinkCount;
        scoreBlinkTimer = 0.0f;
        // Raised by the fixed amount and not set to the score, so the steps stay at multiples of
        // 50000. Going from 49990 to 50010 grants a package and moves this to 50000; the next is
        // due at 100000.
        nextSpareThreshold += SPARE_PACKAGE_POINTS;
    }
}

void CGui_Scoreboard::GameOver() {
    const int position = g_highscore.FindPosition(score);
    // Cleared before the broadcasts, so a score message sent during them cannot change the score
    // whose address is passed along.
    playing = false;
    sparePackages = 0;
    // A negative position means that the score does not enter the list.
    if (position < 0)
        Broadcast(MSGMASK_GUI, MSG_NO_HIGHSCORE, nullptr);
    else
        Broadcast(MSGMASK_GUI, MSG_NEW_HIGHSCORE, &score);
    // Sent last, so the receivers have been told whether the score ranks before the game-over
    // message comes.
    Broadcast(MSGMASK_GUI, MSG_SHOW_GAME_OVER, nullptr);
}

void CGui_Scoreboard::Render() {
    if (!shown)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    g_font->DrawBegin();
    if (scoreShown)
        g_font->DrawIntR(int(score), g_gfx->GetWidth() - SCOREBOARD_SCORE_RIGHT_MARGIN, 0);
    g_font->DrawIntL(sparePackages, SCOREBOARD_SPARE_X, 0);
    if (lowAmmo && lowAmmoBlink)
        g_font->DrawString(lowAmmoText, lowAmmoX, SCOREBOARD_LOW_AMMO_TOP);
    g_font->DrawEnd();
    if (iconShown)
        icon.Draw();
}

void CGui_Scoreboard::Update(ActionBuffer* actions, float step) {
    (void)actions;
    // This blink has no count and goes on for as long as the warning is set, unlike the two below,
    // which run out by themselves.
    if (lowAmmo)
        Blink(lowAmmoTimer, lowAmmoBlink, step);
    StepBlink(step, &iconBlinkCount, &iconBlinkTimer, &iconShown);
    StepBlink(step, &scoreBlinkCount, &scoreBlinkTimer, &scoreShown);
}
