// The table of state ids and the classes the factory makes for them.
#include "state_factory.h"

#include "engine_state.h"
#include "game_state.h"
#include "gui_bonus_tally.h"
#include "gui_choose_language.h"
#include "gui_escape_menu.h"
#include "gui_enter_highscore.h"
#include "gui_game_over.h"
#include "gui_highscore.h"
#include "gui_intro.h"
#include "gui_logga.h"
#include "gui_main_menu.h"
#include "gui_new_level.h"
#include "gui_scoreboard.h"
#include "sound_state.h"
#include "state_ids.h"

#include <new>

namespace {

// An id is looked up in a table whose rows pair it with a maker function, and the matching maker
// allocates and constructs the state. Make is instantiated once per class, so that every row can
// hold a plain function pointer with the common IEngineState return type. Allocation is nothrow:
// exhausted memory gives null, just as an unknown id does.
template <class T> IEngineState* Make() { return new (std::nothrow) T(); }

struct StateMaker {
    int id;
    IEngineState* (*make)();
};

const StateMaker kStateMakers[] = {
    {STATE_CHOOSE_LANGUAGE, Make<CGui_ChooseLanguage>},
    {STATE_GAME, Make<CEngineState_Game>},
    {STATE_SOUND, Make<CEngineState_Sound>},
    {STATE_INTRO, Make<CGui_Intro>},
    {STATE_SCOREBOARD, Make<CGui_Scoreboard>},
    {STATE_NEW_LEVEL, Make<CGui_NewLevel>},
    {STATE_BONUS_TALLY, Make<CGui_BonusTally>},
    {STATE_LOGGA, Make<CGui_Logga>},
    {STATE_ESCAPE_MENU, Make<CGui_EscapeMenu>},
    {STATE_MAIN_MENU, Make<CGui_MainMenu>},
    {STATE_HIGHSCORE, Make<CGui_Highscore>},
    {STATE_GAME_OVER, Make<CGui_GameOver>},
    {STATE_ENTER_HIGHSCORE, Make<CGui_EnterHighscore>},
};

} // namespace

IEngineState* CreateGameState(int id) {
    // The first row with the id wins, so a second row for the same id would never be reached.
    for (const StateMaker& maker : kStateMakers) {
        if (maker.id == id)
            return maker.make();
    }
    return nullptr;
}
