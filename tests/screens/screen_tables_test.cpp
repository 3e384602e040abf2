// The screens' tables: what the game fixes (item counts and a few known places), and that every
// table keeps the rules the screens rely on: Latin-1 texts with the English half first, menu
// items that fit between their markers in the game's own font, lines shared by both languages.
#include "screen_tables.h"

#include "screens/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// A table's texts: the English half, then the Swedish one in the same order.
struct TextTable {
    const char* name;
    std::vector<const char*> english;
    std::vector<const char*> swedish;
};

std::vector<TextTable> TextTables() {
    auto halves = [](const char* name, const char* const* texts, int count) {
        return TextTable{name, std::vector<const char*>(texts, texts + count),
                         std::vector<const char*>(texts + count, texts + 2 * count)};
    };
    std::vector<TextTable> tables = {
        halves("main menu", g_mainMenuTexts, MAIN_MENU_ITEMS),
        halves("escape menu", g_escapeMenuTexts, ESCAPE_MENU_ITEMS),
        halves("new level", g_newLevelTexts, 2),
        halves("scoreboard", g_scoreboardTexts, 1),
        halves("bonus tally", g_bonusTallyTexts, 1),
    };
    TextTable lines{"name entry and online screen", {}, {}};
    for (int i = 0; i < 2; ++i) {
        lines.english.push_back(g_enterHighscoreLines[i].text);
        lines.swedish.push_back(g_enterHighscoreLines[2 + i].text);
    }
    for (int i = 0; i < ONLINE_LINE_COUNT; ++i) {
        lines.english.push_back(g_onlineHighscoreLines[i].text);
        lines.swedish.push_back(g_onlineHighscoreLines[ONLINE_LINE_COUNT + i].text);
    }
    for (int i = 0; i < ONLINE_STATUS_COUNT; ++i) {
        for (auto line : {&StatusTexts::line1, &StatusTexts::line2}) {
            lines.english.push_back(g_onlineStatusTexts[i].*line);
            lines.swedish.push_back(g_onlineStatusTexts[ONLINE_STATUS_COUNT + i].*line);
        }
    }
    tables.push_back(lines);
    return tables;
}

bool HasSwedishLetter(const char* text) {
    return text && std::strpbrk(text, "\xC4\xC5\xD6\xE4\xE5\xF6") != nullptr;
}

// Text written as UTF-8 would show its two bytes as two wrong letters; the font has glyphs for
// printable ASCII and the Swedish capitals.
TEST(ScreenTables, TextsAreLatin1WithEnglishFirst) {
    for (const TextTable& table : TextTables()) {
        SCOPED_TRACE(table.name);
        for (const auto* half : {&table.english, &table.swedish}) {
            for (const char* text : *half) {
                if (!text)
                    continue;
                for (const char* c = text; *c; ++c) {
                    const unsigned char byte = (unsigned char)*c;
                    EXPECT_TRUE((byte >= 0x20 && byte < 0x7F) || byte == 0xC4 || byte == 0xC5 ||
                                byte == 0xD6)
                        << "byte 0x" << std::hex << int(byte) << " in " << text;
                }
            }
        }
        for (const char* text : table.english)
            EXPECT_FALSE(HasSwedishLetter(text)) << text << " is in the English half";
    }
}

// Every item lies between its markers, whichever pair shows, in both languages.
TEST(ScreenTables, MenuItemsFitBetweenTheirMarkersInTheGameFont) {
    CScreenFontPicture font;
    ASSERT_TRUE(font.Load(RUN_DIR "/gfx.bnd"));
    const struct {
        const char* name;
        const MenuLayout& layout;
        std::vector<const char*> items;
    } menus[] = {
        {"language", g_languageMenuLayout, {g_chooseLanguageTexts[1], g_chooseLanguageTexts[2]}},
        {"main", g_mainMenuLayout,
         std::vector<const char*>(g_mainMenuTexts, g_mainMenuTexts + 2 * MAIN_MENU_ITEMS)},
        {"escape", g_escapeMenuLayout,
         std::vector<const char*>(g_escapeMenuTexts, g_escapeMenuTexts + 2 * ESCAPE_MENU_ITEMS)},
        {"online buttons",
         g_onlineButtonsLayout,
         {g_onlineHighscoreLines[ONLINE_BUTTON_VIEW_LIST].text,
          g_onlineHighscoreLines[ONLINE_BUTTON_MAIN_MENU].text,
          g_onlineHighscoreLines[ONLINE_LINE_COUNT + ONLINE_BUTTON_VIEW_LIST].text,
          g_onlineHighscoreLines[ONLINE_LINE_COUNT + ONLINE_BUTTON_MAIN_MENU].text}},
    };
    // A marker is the 30 x 30 package centred on its x.
    constexpr float kHalfMarker = 15.0f;
    for (const auto& menu : menus) {
        const float left = std::max(menu.layout.hoverLeftX, menu.layout.arrowLeftX) + kHalfMarker;
        const float right =
            std::min(menu.layout.hoverRightX, menu.layout.arrowRightX) - kHalfMarker;
        for (const char* text : menu.items) {
            const int x = font.CentredX(text);
            EXPECT_GE(x, left) << menu.name << ": " << text;
            EXPECT_LE(x + font.TextWidth(text), right) << menu.name << ": " << text;
        }
    }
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
