// The engine states the game's factory makes: each id with its class, the name the class gives,
// its message mask, and whether it is exclusive before Init.
#pragma once

#include "game_state.h"
#include "gui_bonus_tally.h"
#include "gui_choose_language.h"
#include "gui_enter_highscore.h"
#include "gui_escape_menu.h"
#include "gui_game_over.h"
#include "gui_highscore.h"
#include "gui_intro.h"
#include "gui_logga.h"
#include "gui_main_menu.h"
#include "gui_new_level.h"
#include "gui_online_highscore.h"
#include "gui_scoreboard.h"
#include "sound_state.h"
#include "state_ids.h"

#include <cstdint>
#include <typeinfo>

struct StateRow {
    int id;
    const std::type_info& type;
    const char* name;
    uint32_t mask;
    bool exclusive;
};

// Three classes give the name of the class they build on.
inline const StateRow kStateRows[] = {
    {STATE_CHOOSE_LANGUAGE, typeid(CGui_ChooseLanguage), "CGui_ChooseLanguage", 0, false},
    {STATE_GAME, typeid(CEngineState_Game), "CEngineState_Game", 3, false},
    {STATE_SOUND, typeid(CEngineState_Sound), "CEngineState_Sound", 4, false},
    {STATE_INTRO, typeid(CGui_Intro), "CGui_Intro", 0, true},
    {STATE_SCOREBOARD, typeid(CGui_Scoreboard), "CGui_Scoreboard", 3, false},
    {STATE_NEW_LEVEL, typeid(CGui_NewLevel), "CGui_NewLevel", 2, false},
    {STATE_BONUS_TALLY, typeid(CGui_BonusTally), "CGui_NewLevel", 2, false},
    {STATE_LOGGA, typeid(CGui_Logga), "CGui_Logga", 2, false},
    {STATE_HIGHSCORE, typeid(CGui_Highscore), "CGui_Highscore", 2, false},
    {STATE_GAME_OVER, typeid(CGui_GameOver), "CGui_GameOver", 2, false},
    {STATE_ESCAPE_MENU, typeid(CGui_EscapeMenu), "CGui_EscapeMenu", 2, false},
    {STATE_ENTER_HIGHSCORE, typeid(CGui_EnterHighscore), "CGui_EnterHighscore", 2, false},
    {STATE_MAIN_MENU, typeid(CGui_MainMenu), "CGui_EscapeMenu", 2, false},
    {STATE_ONLINE_HIGHSCORE, typeid(CGui_OnlineHighscore), "CGui_Highscore", 2, false},
};
