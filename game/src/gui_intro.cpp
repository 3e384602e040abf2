// The intro: the maker's logo rises from black, holds and sinks back, then the main menu shows.
#include "gui_intro.h"

#include "cursor_interface.h"
#include "engine_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "sound_interface.h"
#include "state_ids.h"

// Shows a logo while the rest of the game is set up behind it. Update drives the fade, and the
// first holding step loads the music and enters the states listed here. When the fall ends, the
// main menu is called up by a message, which works because its state was entered during the hold.
const int g_introStates[INTRO_STATE_COUNT] = {
    STATE_SOUND,
    STATE_GAME,
    STATE_SCOREBOARD,
    STATE_NEW_LEVEL,
    STATE_BONUS_TALLY,
    STATE_LOGGA,
    STATE_HIGHSCORE,
    STATE_GAME_OVER,
    STATE_ESCAPE_MENU,
    STATE_ENTER_HIGHSCORE,
    STATE_ONLINE_HIGHSCORE,
    STATE_MAIN_MENU,
};

namespace {

constexpr float kHoldSeconds = 3.0f;

} // namespace

CGui_Intro::CGui_Intro() {}

CGui_Intro::~CGui_Intro() {}

bool CGui_Intro::Init() {
    camera.Register();
    logo.Load(800.0f, 600.0f, "twk_logo");
    logo.Place(400.0f, 300.0f);
    g_cursor->SetVisible(false);
    fade.Start();
    done = false;
    statesCreated = false;
    skipRequested = false;
    return true;
}

void CGui_Intro::Render() {
    if (done)
        return;
    g_gfx->Color4f(fade.level, fade.level, fade.level, 1.0f);
    logo.Draw();
}

void CGui_Intro::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (done)
        return;
    if (CommonPress()) {
        // A press is only noted here. The rise still runs to its end, and Hold acts on the
        // request.
        skipRequested = true;
        return;
    }
    switch (fade.Step(step)) {
    case FADE_HOLDING:
        Hold(step);
        break;
    case FADE_FALLEN:
        g_cursor->SetVisible(true);
        // The logo is not drawn again once done is set, so its textures can go.
        logo.sprite.ClearTextures();
        done = true;
        Broadcast(MSGMASK_GUI, MSG_SHOW_MAIN_MENU, nullptr);
        g_gfx->GetTextureManager()->LogStats(false);
        break;
    default:
        break;
    }
}

void CGui_Intro::Hold(float step) {
    const float held = fade.Hold(step);
    // The slow work falls in a step where the picture stands still at full brightness.
    if (!statesCreated) {
        statesCreated = true;
        if (g_sound)
            g_sound->Mod_Load("julsang.xm");
        for (int id : g_introStates)
            g_engine->EnterState(id);
    }
    // Tested after the states are entered, so even a press during the rise cannot skip that work.
    if (skipRequested || held > kHoldSeconds) {
        if (g_sound)
            g_sound->Mod_Play();
        fade.Fall();
    }
}
