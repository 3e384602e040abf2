// The ids of the game's engine states, as CreateEngineState knows them.
#pragma once

enum StateId : int {
    STATE_CHOOSE_LANGUAGE = 3,
    STATE_GAME = 4,
    STATE_SOUND = 6,
    STATE_INTRO = 7,
    STATE_SCOREBOARD = 100,
    STATE_NEW_LEVEL = 101,
    STATE_BONUS_TALLY = 102,
    STATE_LOGGA = 103,
    STATE_HIGHSCORE = 104,
    STATE_GAME_OVER = 105,
    STATE_ESCAPE_MENU = 106,
    STATE_ENTER_HIGHSCORE = 107,
    STATE_MAIN_MENU = 109,
    STATE_ONLINE_HIGHSCORE = 110,
};
