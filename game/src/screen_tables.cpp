// The screens' layouts and texts.
#include "screen_tables.h"

// Holds the constant layouts and texts that the screens draw from, without any logic. In the
// tables with both languages, the Swedish half repeats the English order, so an entry's Swedish
// form lies half the table's length further on. Adding or moving an entry therefore means changing
// both halves and the matching count or index in the header.
const MenuLayout g_languageMenuLayout = {
    2,                                    // items
    250.0f,                               // hit band from
    550.0f,                               // hit band to
    {165.0f, 225.0f},                     // item centres
    280.0f,                               // left marker at start and after hover
    520.0f,                               // right marker
    220.0f,                               // left marker after an arrow key
    580.0f,                               // right marker
    MENU_LEFT_BUTTON | MENU_RIGHT_BUTTON, // clicks taken
};

// A hex escape takes in every hex digit that follows it, so a letter from A to F right after one
// would need the literal split in two.
const char* const g_chooseLanguageTexts[3] = {
    "CHOOSE LANGUAGE / V\xC4LJ SPR\xC5K",
    "ENGLISH",
    "SVENSKA",
};

// The items stand 50 pixels apart, and the markers take the same places after hovering as after an
// arrow key.
const MenuLayout g_mainMenuLayout = {
    MAIN_MENU_ITEMS, 200.0f, 600.0f,           {305.0f, 355.0f, 405.0f, 455.0f}, 180.0f, 620.0f,
    180.0f,          620.0f, MENU_LEFT_BUTTON,
};

// Item 2 is read at index 2 in English and at 2 + 4 = 6 in Swedish.
const char* const g_mainMenuTexts[2 * MAIN_MENU_ITEMS] = {
    "PLAY",
    "GO TO WEB",
    "ONLINE HIGH SCORE",
    "EXIT",
    "SPELA",
    "BES\xD6K V\xC5R HEMSIDA",
    "INTERNET TOPPLISTA",
    "AVSLUTA",
};

const MenuLayout g_escapeMenuLayout = {
    ESCAPE_MENU_ITEMS, 200.0f, 600.0f, {105.0f, 155.0f, 205.0f}, 220.0f, 580.0f, 220.0f, 580.0f,
    MENU_LEFT_BUTTON,
};

const char* const g_escapeMenuTexts[2 * ESCAPE_MENU_ITEMS] = {
    "RESUME GAME",       "CANCEL GAME",  "EXIT GAME",
    "FORTS\xC4TT SPELA", "AVBRYT RUNDA", "AVSLUTA SPELET",
};

const char* const g_scoreboardTexts[2] = {
    "LOW AMMO WARNING",
    "VARNING - LITE AMMUNITION!",
};

// The spaces belong to the texts, as a number is joined to each: before the suffix, after the
// prefix.
const char* const g_newLevelTexts[4] = {
    "LEVEL ",
    " x POINTS",
    "BANA ",
    " x PO\xC4NG",
};

const char* const g_bonusTallyTexts[2] = {
    "BONUS POINTS",
    "BONUSPO\xC4NG",
};

const ScreenLine g_enterHighscoreLines[4] = {
    {"ENTER YOUR NAME", 50, 60},
    {"AND THEN PRESS LEFT MOUSE BUTTON", 30, 100},
    {"SKRIV IN DITT NAMN", 50, 60},
    {"OCH TRYCK SEN P\xC5 V\xC4NSTER MUSKNAPP", 30, 100},
};

// The button lines' tops, 380 and 430, go with the item centres in g_onlineButtonsLayout.
const ScreenLine g_onlineHighscoreLines[2 * ONLINE_LINE_COUNT] = {
    {"ENTER YOUR ONLINE NAME", 50, 90},
    {"AND THEN PRESS LEFT MOUSE BUTTON", 30, 130},
    {"YOUR ONLINE HIGH SCORE POSITION", 30, 75},
    {"VIEW FULL LIST ONLINE", 50, 380},
    {"RETURN TO MAIN MENU", 50, 430},
    {"SKRIV IN DITT INTERNET-NAMN", 50, 90},
    {"OCH TRYCK SEN P\xC5 V\xC4NSTER MUSKNAPP", 30, 130},
    {"DIN PLACERING P\xC5 INTERNET-TOPPLISTAN", 30, 75},
    {"SE HELA TOPPLISTAN", 50, 380},
    {"G\xC5 TILL HUVUDMENYN", 50, 430},
};

// The row is the status code, plus 10 for Swedish: code 3 is row 3 or 13. Codes 2 and 6 show no
// line at all, and codes 7 and 8 share their texts.
const StatusTexts g_onlineStatusTexts[2 * ONLINE_STATUS_COUNT] = {
    {"INITIALIZING", nullptr},
    {"UPLOADING", nullptr},
    {nullptr, nullptr},
    {"NO NEW SCORE TO UPLOAD", "ONLY YOUR HIGHEST SCORE WILL BE UPLOADED"},
    {"SERVER RETURNED ERROR", nullptr},
    {"SERVER NOT FOUND", nullptr},
    {nullptr, nullptr},
    {"NO CURRENT HIGH SCORE FOUND", "THE NUMBER OF ONLINE HIGH SCORES IS LIMITED"},
    {"NO CURRENT HIGH SCORE FOUND", "THE NUMBER OF ONLINE HIGH SCORES IS LIMITED"},
    {"UNKNOWN ERROR", nullptr},
    {"F\xD6RBEREDER", nullptr},
    {"LADDAR UPP PO\xC4NG", nullptr},
    {nullptr, nullptr},
    {"DET FINNS INGA NYA PO\xC4NG", "ENDAST ER H\xD6GSTA PO\xC4NG LADDAS UPP"},
    {"SERVERN RETURNERADE ETT FEL", nullptr},
    {"KAN INTE HITTA SERVERN", nullptr},
    {nullptr, nullptr},
    {"DU HAR INGEN AKTUELL PLACERING", "ENDAST ETT BEGR\xC4NSAT ANTAL PO\xC4NG SPARAS"},
    {"DU HAR INGEN AKTUELL PLACERING", "ENDAST ETT BEGR\xC4NSAT ANTAL PO\xC4NG SPARAS"},
    {"OK\xC4NT FEL", nullptr},
};

// Each centre lies 25 below its line's top, half the text size of 50: 380 + 25 = 405 and 430 + 25
// = 455.
const MenuLayout g_onlineButtonsLayout = {
    2, 140.0f, 660.0f, {405.0f, 455.0f}, 140.0f, 660.0f, 140.0f, 660.0f, MENU_LEFT_BUTTON,
};
