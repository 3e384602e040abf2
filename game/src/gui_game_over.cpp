// The game-over screen.
#include "gui_game_over.h"

#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"

namespace {

// Shows the game-over picture through a fade and then picks the next screen. MSG_SHOW_GAME_OVER
// starts the fade, and Update advances it through rise, hold and fall. The scoreboard's verdict
// arrives in a separate message and is kept in newHighscore until the fall has ended, when it
// selects the name entry or the main menu.
constexpr float kHoldSeconds = 2.0f;

} // namespace

CGui_GameOver::CGui_GameOver() {}

CGui_GameOver::~CGui_GameOver() {}

bool CGui_GameOver::OnEscape() {
    if (!shown)
        return false;
    escapePressed = true;
    return true;
}

bool CGui_GameOver::Init() {
    picture.Load(512.0f, 128.0f, "gameover", true);
    picture.Place(400.0f, 150.0f);
    return true;
}

void CGui_GameOver::OnMessage(int message, void* param) {
    (void)param;
    switch (message) {
    case MSG_SHOW_GAME_OVER:
        Sound(SND_GAMEOVER);
        shown = true;
        fade.Start();
        // Drops a press left over from an earlier showing.
        escapePressed = false;
        break;
    case MSG_NO_HIGHSCORE:
        newHighscore = false;
        break;
    case MSG_NEW_HIGHSCORE:
        newHighscore = true;
        break;
    default:
        break;
    }
}

uint32_t CGui_GameOver::GetMessageMask() { return MSGMASK_GUI; }

void CGui_GameOver::Render() {
    if (!shown)
        return;
    // The fade darkens the colours only; transparency comes from the texture.
    g_gfx->Color4f(fade.level, fade.level, fade.level, 1.0f);
    picture.Draw();
}

void CGui_GameOver::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!shown)
        return;
    const bool escape = escapePressed;
    // Cleared in every phase, so an Escape during the rise is dropped and does not cut the hold
    // short later.
    escapePressed = false;
    switch (fade.Step(step)) {
    case FADE_HOLDING: {
        const float held = fade.Hold(step);
        if (CommonPress() || escape || held > kHoldSeconds)
            fade.Fall();
        break;
    }
    case FADE_FALLEN:
        shown = false;
        Broadcast(MSGMASK_GUI, newHighscore ? MSG_ENTER_HIGHSCORE : MSG_SHOW_MAIN_MENU, nullptr);
        break;
    default:
        break;
    }
}
