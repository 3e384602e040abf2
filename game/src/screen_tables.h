// The screens' tables: the menus' layouts and every fixed text of the screens, read by the
// screens and by the tests. Texts are Latin-1; a table of language-dependent texts holds its
// English entries first and the Swedish ones after them in the same order (LanguageText).
#pragma once

#include "menu_layout.h"

// A fixed line of a screen: its text, the cell size it is drawn at and its top y.
struct ScreenLine {
    const char* text;
    int size;
    int top;
};

// Language choice: its texts do not depend on the language: the title, then ENGLISH and
// SVENSKA (items 0 and 1).
extern const MenuLayout g_languageMenuLayout;
extern const char* const g_chooseLanguageTexts[3];
constexpr int LANGUAGE_TITLE_TOP = 80;

// Main menu: PLAY, GO TO WEB, ONLINE HIGH SCORE, EXIT.
constexpr int MAIN_MENU_ITEMS = 4;
extern const MenuLayout g_mainMenuLayout;
extern const char* const g_mainMenuTexts[2 * MAIN_MENU_ITEMS];

// Escape menu: RESUME GAME, CANCEL GAME, EXIT GAME.
constexpr int ESCAPE_MENU_ITEMS = 3;
extern const MenuLayout g_escapeMenuLayout;
extern const char* const g_escapeMenuTexts[2 * ESCAPE_MENU_ITEMS];

// Scoreboard: the low-ammo warning, drawn centred; the score at the top right, the count of
// spare packages beside its icon.
extern const char* const g_scoreboardTexts[2];
constexpr int SCOREBOARD_LOW_AMMO_TOP = 10;
constexpr int SCOREBOARD_SCORE_RIGHT_MARGIN = 10; // from the display's right edge
constexpr int SCOREBOARD_SPARE_X = 50;
constexpr float SCOREBOARD_ICON_X = 30.0f;
constexpr float SCOREBOARD_ICON_Y = 25.0f;

// Level banner: the title prefix (followed by the level number) and the points suffix (after
// the multiplier).
enum NewLevelText : int { NEW_LEVEL_TITLE_PREFIX = 0, NEW_LEVEL_POINTS_SUFFIX = 1 };
extern const char* const g_newLevelTexts[4];
constexpr int NEW_LEVEL_TITLE_TOP = 100;
constexpr int NEW_LEVEL_POINTS_TOP = 170;
constexpr float NEW_LEVEL_PICTURE_X = 400.0f; // the instruction picture's centre
constexpr float NEW_LEVEL_PICTURE_Y = 460.0f;

// Bonus tally: the title, the rows of counted rockets and packages with their totals.
extern const char* const g_bonusTallyTexts[2];
constexpr int BONUS_TALLY_TITLE_TOP = 60;
constexpr int BONUS_TALLY_ROCKET_TOTAL_TOP = 120;
constexpr float BONUS_TALLY_ROCKET_Y = 145.0f;
constexpr int BONUS_TALLY_PACKAGE_TOTAL_TOP = 205;
constexpr float BONUS_TALLY_PACKAGE_Y = 230.0f;

// Name entry: the title and the hint; the typed name at the base size, and the text cursor's
// centre: that far right of the name's end, at the middle of the name line.
enum EnterHighscoreLine : int { ENTER_HIGHSCORE_TITLE = 0, ENTER_HIGHSCORE_HINT = 1 };
extern const ScreenLine g_enterHighscoreLines[4];
constexpr int ENTER_HIGHSCORE_NAME_TOP = 140;
constexpr int ENTER_HIGHSCORE_CURSOR_GAP = 15;
constexpr int ENTER_HIGHSCORE_CURSOR_Y = 165;
constexpr int ENTER_HIGHSCORE_CURSOR_SIZE = 30;

// Local high-score table: one row per entry from the first row's top down, the name's left x,
// the score's and the level's right edges, all at the base size.
constexpr int HIGHSCORE_ROW_TOP = 65;
constexpr int HIGHSCORE_ROW_SPACING = 40;
constexpr int HIGHSCORE_NAME_X = 100;
constexpr int HIGHSCORE_SCORE_RIGHT = 600;
constexpr int HIGHSCORE_LEVEL_RIGHT = 700;

// Online screen: its fixed lines, and the two status lines of each status code.
enum OnlineHighscoreLine : int {
    ONLINE_TITLE = 0,
    ONLINE_HINT = 1,
    ONLINE_POSITION_HEADING = 2,
    ONLINE_BUTTON_VIEW_LIST = 3,
    ONLINE_BUTTON_MAIN_MENU = 4,
    ONLINE_LINE_COUNT = 5,
};
extern const ScreenLine g_onlineHighscoreLines[2 * ONLINE_LINE_COUNT];

// Status codes 0 to 8, then the entry for any other code. Null where a line is not shown.
struct StatusTexts {
    const char* line1; // at the base size
    const char* line2; // at 30 x 30
};
constexpr int ONLINE_STATUS_COUNT = 10;
constexpr int ONLINE_STATUS_OTHER = 9;
extern const StatusTexts g_onlineStatusTexts[2 * ONLINE_STATUS_COUNT];
constexpr int ONLINE_STATUS_LINE1_TOP = 150;
constexpr int ONLINE_STATUS_LINE2_TOP = 190;
constexpr int ONLINE_STATUS_LINE2_SIZE = 30;

// The online screen's two buttons follow the menu pattern with their own constants.
extern const MenuLayout g_onlineButtonsLayout;
