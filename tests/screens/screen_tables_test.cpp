// The screens' tables: what the game fixes (item counts, a few known places and texts), and
// that every table keeps the rules the screens rely on.
#include "screen_tables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct MenuCase {
    const char* name;
    const MenuLayout& layout;
    int items;
    float firstCentre;
    float spacing; // between item centres
    float hoverLeftX;
    uint32_t clicks;
};

const MenuCase kMenus[] = {
    {"language", g_languageMenuLayout, 2, 165.0f, 60.0f, 280.0f,
     MENU_LEFT_BUTTON | MENU_RIGHT_BUTTON},
    {"escape", g_escapeMenuLayout, 3, 105.0f, 50.0f, 220.0f, MENU_LEFT_BUTTON},
    {"main", g_mainMenuLayout, 4, 305.0f, 50.0f, 180.0f, MENU_LEFT_BUTTON},
    {"online", g_onlineButtonsLayout, 2, 405.0f, 50.0f, 140.0f, MENU_LEFT_BUTTON},
};

TEST(ScreenTables, MenusHaveEvenlySpacedItemsAndSymmetricMarkers) {
    for (const MenuCase& c : kMenus) {
        const MenuLayout& l = c.layout;
        EXPECT_EQ(l.itemCount, c.items) << c.name;
        EXPECT_FLOAT_EQ(l.centres[0], c.firstCentre) << c.name;
        EXPECT_FLOAT_EQ(l.hoverLeftX, c.hoverLeftX) << c.name;
        EXPECT_EQ(l.clickButtons, c.clicks) << c.name;
        for (int i = 1; i < l.itemCount; ++i)
            EXPECT_FLOAT_EQ(l.centres[i] - l.centres[i - 1], c.spacing) << c.name << " item " << i;
        // Every marker and band sits symmetrically about the screen's middle.
        EXPECT_FLOAT_EQ(l.bandLeft + l.bandRight, 800.0f) << c.name;
        EXPECT_FLOAT_EQ(l.hoverLeftX + l.hoverRightX, 800.0f) << c.name;
        EXPECT_FLOAT_EQ(l.arrowLeftX + l.arrowRightX, 800.0f) << c.name;
    }
    EXPECT_FLOAT_EQ(g_languageMenuLayout.arrowLeftX, 220.0f) << "wider after an arrow key";
}

TEST(ScreenTables, TextsAreLatin1WithEnglishFirst) {
    EXPECT_STREQ(g_chooseLanguageTexts[0], "CHOOSE LANGUAGE / V\xC4LJ SPR\xC5K");
    EXPECT_STREQ(g_chooseLanguageTexts[1], "ENGLISH");
    EXPECT_STREQ(g_chooseLanguageTexts[2], "SVENSKA");
    EXPECT_STREQ(g_mainMenuTexts[0], "PLAY");
    EXPECT_STREQ(g_mainMenuTexts[MAIN_MENU_ITEMS + 1], "BES\xD6K V\xC5R HEMSIDA");
    EXPECT_STREQ(g_escapeMenuTexts[0], "RESUME GAME");
    EXPECT_STREQ(g_escapeMenuTexts[ESCAPE_MENU_ITEMS], "FORTS\xC4TT SPELA");
    EXPECT_STREQ(g_newLevelTexts[2 + NEW_LEVEL_POINTS_SUFFIX], " x PO\xC4NG");
    EXPECT_STREQ(g_onlineStatusTexts[ONLINE_STATUS_COUNT + ONLINE_STATUS_OTHER].line1,
                 "OK\xC4NT FEL");
}

TEST(ScreenTables, LinesOfBothLanguagesShareTheirPlaces) {
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g_enterHighscoreLines[i].size, g_enterHighscoreLines[2 + i].size);
        EXPECT_EQ(g_enterHighscoreLines[i].top, g_enterHighscoreLines[2 + i].top);
    }
    for (int i = 0; i < ONLINE_LINE_COUNT; ++i) {
        const ScreenLine& english = g_onlineHighscoreLines[i];
        const ScreenLine& swedish = g_onlineHighscoreLines[ONLINE_LINE_COUNT + i];
        EXPECT_EQ(english.size, swedish.size) << i;
        EXPECT_EQ(english.top, swedish.top) << i;
    }
    EXPECT_EQ(g_onlineHighscoreLines[ONLINE_BUTTON_VIEW_LIST].top,
              int(g_onlineButtonsLayout.centres[0]) - 25);
    EXPECT_EQ(g_onlineHighscoreLines[ONLINE_BUTTON_MAIN_MENU].top,
              int(g_onlineButtonsLayout.centres[1]) - 25);
    // A status shows a line in one language exactly where it shows it in the other.
    for (int code = 0; code < ONLINE_STATUS_COUNT; ++code) {
        const StatusTexts& english = g_onlineStatusTexts[code];
        const StatusTexts& swedish = g_onlineStatusTexts[ONLINE_STATUS_COUNT + code];
        EXPECT_EQ(english.line1 == nullptr, swedish.line1 == nullptr) << code;
        EXPECT_EQ(english.line2 == nullptr, swedish.line2 == nullptr) << code;
    }
    EXPECT_EQ(g_onlineStatusTexts[2].line1, nullptr) << "uploaded: the heading instead";
    EXPECT_STREQ(g_onlineStatusTexts[8].line1, g_onlineStatusTexts[7].line1);
}

} // namespace
