// The name entry against recording services and real files: showing and text input, the typed
// sequences and the names they leave, the commit by button, key or Escape, the level and score it
// stores, its layout and blinking cursor, and "hsdefault.dat" read at start and written at exit,
// whole or not at all.
#include "gui_enter_highscore.h"

#include "game_globals.h"
#include "game_keys.h"
#include "game_messages.h"
#include "highscore.h"
#include "language.h"
#include "screen_fakes.h"
#include "screen_tables.h"
#include "support/temp_dir.h"
#include "support/whole_file.h"
#include "transform.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A quarter has an exact binary value, so two steps add up to exactly 0.5. The blinking test needs
// that to tell "at the limit" from "past it".
constexpr float kQuarter = 0.25f;

// Both texts are compared with the whole log line, so any change of wording in the screen has to
// be made here too.
const char* const kLoadFailed =
    "CGui_EnterHighscore::DefaultName_LoadToFile FAILED couldn't load default hs name";
const char* const kSaveFailed =
    "CGui_EnterHighscore::DefaultName_SaveToFile FAILED couldn't save default hs name";

// "hsdefault.dat" with the count n and then the bytes, as they are.
std::string DefaultNameFile(int32_t n, const std::string& bytes) {
    // The count is stored lowest byte first: 4 gives 04 00 00 00, and -1 becomes FF FF FF FF
    // through the unsigned cast. It is not checked against the number of bytes, which lets the
    // tests write files whose count does not match what follows.
    std::string file(4, '\0');
    for (int i = 0; i < 4; ++i)
        file[size_t(i)] = char(uint32_t(n) >> (8 * i));
    return file + bytes;
}

// The stored count includes the closing NUL, so three letters give 4 and a file of 8 bytes. The
// explicit length is needed because a string built from the bare literal would end before the NUL.
std::string Ann() { return DefaultNameFile(4, std::string("Ann\0", 4)); }

// gtest builds a new fixture for each test, but the rounds of a loop inside one test share its
// files and the global list. Such loops therefore rewrite the default name or remove "hs.dat"
// themselves.
class EnterHighscoreTest : public HighscoreScreenTest {
protected:
    void WriteDefaultName(const std::string& bytes) { WriteWholeFile(DEFAULT_NAME_FILE, bytes); }

    // A game of this score ended in this level (counted from 0), then the screen is shown.
    void Show(CGui_EnterHighscore* screen, uint32_t score = 20000, uint32_t level = 4) {
        // Level and score are sent before the screen is shown, and both live only as long as this
        // call. The commit comes later, from Update or OnEscape, so it depends on the screen
        // having copied them. The second field is 1 while the stored level is 5 for a level of 4,
        // so the stored number comes from the first field.
        LevelStartMsg start = {level, 1};
        screen->OnMessage(MSG_LEVEL_START, &start);
        screen->OnMessage(MSG_NEW_HIGHSCORE, &score);
        screen->OnMessage(MSG_ENTER_HIGHSCORE, nullptr);
    }

    // Characters go straight to OnChar, apart from the key state that Step sets. The cast to
    // uint8_t matters where char is signed: '\xC4' would otherwise be sign-extended into a huge
    // WPARAM instead of arriving as 0xC4.
    static void Type(CGui_EnterHighscore* screen, const std::string& bytes) {
        for (char c : bytes)
            screen->OnChar(WM_CHAR, WPARAM(uint8_t(c)), 1);
    }

    // Runs one frame with these keys and buttons down, then clears the input, so nothing stays
    // held into the next Step.
    void Step(CGui_EnterHighscore* screen, float step, std::set<int> keys = {},
              std::set<int> buttons = {}) {
        input.keys = keys;
        input.buttons = buttons;
        screen->Update(nullptr, step);
        input.Clear();
    }

    TempWorkDir dir;
};

TEST_F(EnterHighscoreTest, ItIsAHiddenScreenOfMaskTwoThatTakesNoEscapeWhileHidden) {
    CGui_EnterHighscore screen;
    ASSERT_TRUE(screen.Init());
    EXPECT_STREQ(screen.GetName(), "CGui_EnterHighscore");
    EXPECT_EQ(screen.GetMessageMask(), 2u);
    EXPECT_FALSE(screen.IsExclusive());
    EXPECT_FALSE(screen.shown);
    EXPECT_FALSE(screen.OnEscape());
    EXPECT_EQ(Only(gfx.calls, {"Load"}), (std::vector<std::string>{"Load paket1 mipmap"}));
    EXPECT_TRUE(screen.nameField.cursor.sprite.blend);
    // The calls made by Init are dropped here, so the check below sees only what the hidden screen
    // does in Render and Update.
    gfx.calls.clear();
    screen.Render();
    Step(&screen, kQuarter, {KEY_RETURN}, {0});
    EXPECT_TRUE(gfx.calls.empty());
    EXPECT_EQ(Actions(), std::vector<std::string>{});
}

TEST_F(EnterHighscoreTest, ShowingPlaysTheSoundAndTakesTheTypedCharacters) {
    WriteDefaultName(Ann());
    CGui_EnterHighscore screen;
    ASSERT_TRUE(screen.Init());
    // The cursor is put out and the timer moved on first. Otherwise the later checks for 1 and 0
    // could pass without showing having reset anything.
    screen.cursorOn = 0;
    screen.blinkTimer = 0.4f;
    screen.OnMessage(MSG_ENTER_HIGHSCORE, nullptr);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"BroadcastMessage 4 21",
                                                   "SetTextInputReceiver CGui_EnterHighscore"}));
    EXPECT_EQ(engine.textReceiver, &screen);
    EXPECT_TRUE(screen.shown);
    EXPECT_TRUE(screen.nameField.firstKeyClears);
    EXPECT_EQ(screen.cursorOn, 1);
    EXPECT_FLOAT_EQ(screen.blinkTimer, 0.0f);
    EXPECT_EQ(screen.name, "Ann") << "showing keeps the remembered name";

    // Only the window's character message counts, by the low byte of its wParam.
    screen.OnChar(WM_KEYDOWN, 'X', 0);
    EXPECT_EQ(screen.name, "Ann");
    // The low byte of 0x142 is 0x42, the letter B. As the first key after showing it also clears
    // "Ann", so the name is "B" and not "AnnB".
    screen.OnChar(WM_CHAR, 0x142, 0);
    EXPECT_EQ(screen.name, "B");
}

TEST_F(EnterHighscoreTest, TypedSequencesLeaveTheirNames) {
    // ESCAPE calls OnEscape directly, while the others run one Update with a key, a button or, for
    // NONE, nothing at all.
    enum Commit { NONE, RETURN_KEY, KEYPAD_ENTER, LEFT_CLICK, RIGHT_CLICK, ESCAPE, SPACE_KEY };
    struct Case {
        const char* name;
        // Windows sends a character along with keys such as Return and Escape, so these cases type
        // "\r" or "\x1B" before the key itself is seen. Neither may change the name that is about
        // to be stored.
        std::string typed; // the WM_CHAR codes, in order
        Commit commit;
        std::string left; // the name afterwards
        bool committed;   // the score entered the list under that name
    };
    // The letters A to S. The limit is 18, so S is dropped and the name ends in R. A Backspace
    // after that removes R and leaves 17 letters, which shows that the ignored character was not
    // counted.
    const std::string nineteen = "ABCDEFGHIJKLMNOPQRS";
    // The first key empties the remembered name even when its character is refused, as \xE9 does,
    // but an apostrophe or Return's character leaves it alone and does not use up the clearing:
    // after "\r\r" an X still replaces "Ann". Some literals are split after a hex escape because
    // the B or d that follows is itself a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {"Enter keeps Ann", "\r", RETURN_KEY, "Ann", true},
        {"keypad Enter keeps Ann", "\r", KEYPAD_ENTER, "Ann", true},
        {"a left click keeps Ann", "", LEFT_CLICK, "Ann", true},
        {"a right click commits too", "Bo", RIGHT_CLICK, "Bo", true},
        {"Escape keeps Ann", "\x1B", ESCAPE, "Ann", true},
        {"B replaces Ann", "B", RETURN_KEY, "B", true},
        {"Backspace first empties Ann", "\b", RETURN_KEY, "", false},
        {"Backspace, then a new name", "\bCy", RETURN_KEY, "Cy", true},
        {"an apostrophe leaves Ann", "'", RETURN_KEY, "Ann", true},
        {"apostrophes and quotes are never taken", "'D\"o'", RETURN_KEY, "Do", true},
        {"the 19th character is ignored", nineteen, RETURN_KEY, nineteen.substr(0, 18), true},
        {"Backspace then removes the 18th", nineteen + "\b", RETURN_KEY, nineteen.substr(0, 17),
         true},
        {"\xC4 and \xF6 are taken", "\xC4r\xF6", RETURN_KEY, "\xC4r\xF6", true},
        {"all six Swedish letters", "\xC4\xC5\xD6\xE4\xE5\xF6", RETURN_KEY,
         "\xC4\xC5\xD6\xE4\xE5\xF6", true},
        {"\xE9 and \xFC are refused",
         "A\xE9\xFC"
         "B",
         RETURN_KEY, "AB", true},
        {"a refused first character still empties Ann", "\xE9", RETURN_KEY, "", false},
        {"codes below 32 and above 127 are refused",
         "E\x01\x1F\x80\xFF"
         "d",
         RETURN_KEY, "Ed", true},
        {"space and the rest of 32 to 127", " #~\x7F", RETURN_KEY, " #~\x7F", true},
        {"Return's character leaves Ann, the next letter empties it", "\r\rX", RETURN_KEY, "X",
         true},
        {"Space types, it does not commit", "Al ", SPACE_KEY, "Al ", false},
        {"nothing typed and nothing pressed", "", NONE, "Ann", false},
    };
    for (const Case& c : cases) {
        WriteDefaultName(Ann());
        // Removing a file that does not exist is no error. It has to be gone before each case,
        // because its existence afterwards is the proof that this case saved the list.
        fs::remove("hs.dat");
        FreshList();
        CGui_EnterHighscore screen;
        ASSERT_TRUE(screen.Init());
        Show(&screen, 20000, 4);
        Type(&screen, c.typed);
        // Taken after showing and typing, so that only the calls made by the commit itself are
        // compared below.
        const size_t before = engine.calls.size();
        // Only the ESCAPE case overwrites this. For the others it stays true and the shared check
        // passes.
        bool escapeTaken = true;
        switch (c.commit) {
        case RETURN_KEY:
            Step(&screen, kQuarter, {KEY_RETURN});
            break;
        case KEYPAD_ENTER:
            Step(&screen, kQuarter, {KEY_NUMPAD_ENTER});
            break;
        case LEFT_CLICK:
            Step(&screen, kQuarter, {}, {0});
            break;
        case RIGHT_CLICK:
            Step(&screen, kQuarter, {}, {1});
            break;
        case ESCAPE:
            escapeTaken = screen.OnEscape();
            break;
        case SPACE_KEY:
            Step(&screen, kQuarter, {KEY_SPACE});
            break;
        case NONE:
            Step(&screen, kQuarter);
            break;
        }
        EXPECT_TRUE(escapeTaken) << c.name;
        EXPECT_EQ(screen.name, c.left) << c.name;
        if (c.committed) {
            EXPECT_FALSE(screen.shown) << c.name;
            // The order is part of the check: the text receiver is cleared first, and the message
            // goes out after it.
            EXPECT_EQ(Actions(before), (std::vector<std::string>{"SetTextInputReceiver none",
                                                                 "BroadcastMessage 2 24"}))
                << c.name;
            EXPECT_EQ(engine.textReceiver, nullptr) << c.name;
            // 20000 beats the 10000 of Velnia at the top, so the new entry takes index 0. Level 4,
            // counted from 0, is stored as 5.
            EXPECT_STREQ(g_highscore.entries[0].GetName().text, c.left.c_str()) << c.name;
            EXPECT_EQ(g_highscore.entries[0].score, 20000u) << c.name;
            EXPECT_EQ(g_highscore.entries[0].level, 5u) << c.name;
            EXPECT_EQ(g_highscore.lastIndex, 0) << c.name;
            EXPECT_TRUE(fs::exists("hs.dat")) << c.name << ": the list saves itself";
        } else {
            EXPECT_TRUE(screen.shown) << c.name;
            EXPECT_EQ(Actions(before), std::vector<std::string>{}) << c.name;
            EXPECT_EQ(engine.textReceiver, &screen) << c.name;
            // Velnia still being first shows that nothing was inserted, since 20000 would have
            // gone above.
            EXPECT_STREQ(g_highscore.entries[0].GetName().text, "Velnia") << c.name;
            EXPECT_FALSE(fs::exists("hs.dat")) << c.name;
        }
    }
}

TEST_F(EnterHighscoreTest, AnEmptyNameWaitsForOneAndEscapeIsStillTaken) {
    CGui_EnterHighscore screen;
    ASSERT_TRUE(screen.Init());
    Show(&screen);
    const size_t shown = engine.calls.size();
    // There is no default name file here, so the name is empty. Return and both buttons pressed
    // together still store nothing and leave the screen open.
    Step(&screen, kQuarter, {KEY_RETURN}, {0, 1});
    // True means only that the key was used up, not that a name was stored: the screen stays shown
    // and no call goes out.
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_TRUE(screen.shown);
    EXPECT_EQ(Actions(shown), std::vector<std::string>{});
    Type(&screen, "Eve");
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_FALSE(screen.shown);
    EXPECT_FALSE(screen.OnEscape()) << "hidden again, Escape is left to others";
    EXPECT_STREQ(g_highscore.entries[0].GetName().text, "Eve");
}

TEST_F(EnterHighscoreTest, ItStoresTheScoreAndTheLastLevelBegunCountedFromOne) {
    struct Case {
        std::vector<uint32_t> levels; // the MSG_LEVEL_START levels of the game, from 0
        uint32_t score;
        int position;
        uint32_t stored;
    };
    // Only the last level begun counts: after 0, 1, 2 the stored level is 2 + 1 = 3, and after 0
    // to 23 it is 24. The score of 10000 equals Velnia's and is placed below it, at position 1, so
    // a tie does not displace the older entry.
    const Case cases[] = {
        {{0}, 1001, 4, 1},
        {{0, 1, 2}, 10000, 1, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
         99999,
         0,
         24},
    };
    for (const Case& c : cases) {
        fs::remove("hs.dat");
        FreshList();
        CGui_EnterHighscore screen;
        ASSERT_TRUE(screen.Init());
        for (uint32_t level : c.levels) {
            LevelStartMsg start = {level, level + 1};
            screen.OnMessage(MSG_LEVEL_START, &start);
        }
        uint32_t score = c.score;
        screen.OnMessage(MSG_NEW_HIGHSCORE, &score);
        score = 0; // the screen keeps its own copy
        screen.OnMessage(MSG_ENTER_HIGHSCORE, nullptr);
        Type(&screen, "Lu");
        Step(&screen, kQuarter, {}, {0});
        const HighscoreEntry& entry = g_highscore.entries[c.position];
        EXPECT_STREQ(entry.GetName().text, "Lu") << c.score;
        EXPECT_EQ(entry.score, c.score);
        EXPECT_EQ(entry.level, c.stored) << c.score;
        EXPECT_EQ(g_highscore.lastIndex, c.position);
    }
}

TEST_F(EnterHighscoreTest, TheNameIsKeptForTheNextEntryOfTheRunAndTheFirstKeyClearsAgain) {
    CGui_EnterHighscore screen;
    ASSERT_TRUE(screen.Init());
    Show(&screen, 30000);
    Type(&screen, "Mo");
    Step(&screen, kQuarter, {KEY_RETURN});
    // The same screen object is used and Exit is never called, so "Mo" comes from the screen's own
    // memory and not from the file.
    Show(&screen, 25000);
    EXPECT_EQ(screen.name, "Mo");
    EXPECT_TRUE(screen.nameField.firstKeyClears);
    // Committing without typing stores the kept name again. 25000 falls below the 30000 stored
    // before, hence index 1.
    Step(&screen, kQuarter, {}, {0});
    EXPECT_STREQ(g_highscore.entries[0].GetName().text, "Mo");
    EXPECT_STREQ(g_highscore.entries[1].GetName().text, "Mo");
    EXPECT_EQ(g_highscore.entries[1].score, 25000u);
    // The earlier commit typed nothing, yet the next show arms the clearing afresh, so X replaces
    // "Mo" instead of being added to it.
    Show(&screen, 40000);
    Type(&screen, "X");
    EXPECT_EQ(screen.name, "X");
}

TEST_F(EnterHighscoreTest, ExitMenusHidesItWithoutClearingTheReceiver) {
    CGui_EnterHighscore screen;
    ASSERT_TRUE(screen.Init());
    Show(&screen);
    const size_t shown = engine.calls.size();
    // Unlike a commit, this makes no recorded engine call: no score is stored and the receiver
    // stays set to this screen.
    screen.OnMessage(MSG_EXIT_MENUS, nullptr);
    EXPECT_FALSE(screen.shown);
    EXPECT_EQ(engine.textReceiver, &screen);
    EXPECT_EQ(Actions(shown), std::vector<std::string>{});
}

TEST_F(EnterHighscoreTest, TheTextsFollowTheLanguageAndAreCentredAtTheirSizes) {
    for (int language : {LANGUAGE_NONE, LANGUAGE_SWEDISH, LANGUAGE_ENGLISH}) {
        // Set before the lookups and before Init, because the texts follow the current language
        // and Init already works out the positions of the title and the hint.
        engine.language = language;
        const ScreenLine& title = LanguageText(g_enterHighscoreLines, ENTER_HIGHSCORE_TITLE);
        const ScreenLine& hint = LanguageText(g_enterHighscoreLines, ENTER_HIGHSCORE_HINT);
        EXPECT_STREQ(title.text,
                     language == LANGUAGE_SWEDISH ? "SKRIV IN DITT NAMN" : "ENTER YOUR NAME");
        CGui_EnterHighscore screen;
        ASSERT_TRUE(screen.Init());
        EXPECT_EQ(font.size, 50) << "the font is back at its base size";
        // The fake font's glyphs are 20 wide at 50 and 12 at 30.
        const int titleX = (800 - 20 * int(std::strlen(title.text))) / 2;
        const int hintX = (800 - 12 * int(std::strlen(hint.text))) / 2;
        // Worked through for the titles: "ENTER YOUR NAME" has 15 characters, so (800 - 300) / 2 =
        // 250. "SKRIV IN DITT NAMN" has 18, so (800 - 360) / 2 = 220.
        EXPECT_EQ(screen.titleX, titleX) << language;
        EXPECT_EQ(screen.hintX, hintX) << language;
        Show(&screen);
        Type(&screen, "Kim");
        // Three glyphs of 20 make 60, and (800 - 60) / 2 = 370. The cursor stands 15 past the end
        // of the name, 370 + 60 + 15 = 445, which is the Translatef below.
        EXPECT_EQ(screen.nameField.width, 60);
        EXPECT_EQ(screen.nameField.x, 370);
        gfx.calls.clear();
        screen.Render();
        // The filter matches the start of a call's name, so "Draw" keeps DrawBegin, DrawString and
        // DrawEnd alike. The hint is drawn last among the texts because it needs size 30; the size
        // returns to 50 before DrawEnd, and the cursor follows outside the text batch.
        EXPECT_EQ(Only(gfx.calls, {"Color4f", "Draw", "SetSize", "Translatef"}),
                  (std::vector<std::string>{
                      "Color4f 1 1 1 1",
                      "DrawBegin",
                      "DrawString " + std::to_string(titleX) + " 60 " + title.text,
                      "DrawString 370 140 Kim",
                      "SetSize 30",
                      "DrawString " + std::to_string(hintX) + " 100 " + hint.text,
                      "SetSize 50",
                      "DrawEnd",
                      "Translatef 445 165 0",
                  }))
            << language;
    }
}

TEST_F(EnterHighscoreTest, TheCursorFollowsTheNameAndBlinksEveryHalfSecond) {
    CGui_EnterHighscore screen;
    ASSERT_TRUE(screen.Init());
    Show(&screen);
    // The pointer is fetched once and read again after each typed character, so these checks rely
    // on GetPosition pointing at the live position and not at a copy.
    const float* at = screen.nameField.cursor.node.transform->GetPosition();
    EXPECT_FLOAT_EQ(at[0], 415.0f) << "an empty name: the cursor 15 right of the centre";
    EXPECT_FLOAT_EQ(at[1], 165.0f);
    Type(&screen, "\xC5sa");
    EXPECT_FLOAT_EQ(at[0], 370.0f + 60.0f + 15.0f);
    // This is not the first key any more, so Backspace takes only the last character. Two glyphs
    // are 40 wide and start at (800 - 40) / 2 = 380, giving 435 for the cursor.
    Type(&screen, "\b");
    EXPECT_FLOAT_EQ(at[0], 380.0f + 40.0f + 15.0f);

    // The cursor is the only part of the screen that calls Translatef, so one such call in a fresh
    // Render means that it was drawn.
    auto cursorDrawn = [&] {
        gfx.calls.clear();
        screen.Render();
        return !Only(gfx.calls, {"Translatef"}).empty();
    };
    // 0.5 itself is not past the blink; each flip takes 0.5 off the timer.
    const bool expected[] = {true, true, true, false, false, true, true, false};
    // The timer is 0, 0.25 and 0.5 at the first three checks, all drawn. The next step makes 0.75,
    // which flips the cursor off and leaves 0.25. It stays off at 0.5, and the step after that
    // turns it on again. Checking before stepping is what makes the first value the state right
    // after showing.
    for (bool drawn : expected) {
        EXPECT_EQ(cursorDrawn(), drawn) << screen.blinkTimer;
        Step(&screen, kQuarter);
    }
    // A new show starts with the cursor on.
    screen.OnMessage(MSG_ENTER_HIGHSCORE, nullptr);
    // The loop ended with the cursor off, so it is visible here only because showing turned it on
    // again.
    EXPECT_TRUE(cursorDrawn());
}

TEST_F(EnterHighscoreTest, TheRememberedNameIsReadSafelyFromAnyFile) {
    struct Case {
        const char* name;
        std::string file;
        std::string expected;
    };
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // A count from 0 to 20 is accepted, and at most that many bytes are read. The name ends at the
    // first NUL, at the end of the file or after 18 characters, whichever comes first. Counts of
    // 21 and -1 give an empty name even though usable bytes follow, and so does a file too short
    // to hold the count.
    const Case cases[] = {
        {"N 4: Ann", Ann(), "Ann"},
        {"N 0", DefaultNameFile(0, std::string("Ann\0", 4)), ""},
        {"N 1: only the NUL", DefaultNameFile(1, std::string(1, '\0')), ""},
        {"N 1 without a NUL", DefaultNameFile(1, "Zed"), "Z"},
        {"N 20: 19 characters, cut to 18",
         DefaultNameFile(20, twenty.substr(0, 19) + std::string(1, '\0')), twenty.substr(0, 18)},
        {"N 20 without a NUL, cut to 18", DefaultNameFile(20, twenty), twenty.substr(0, 18)},
        {"N 21", DefaultNameFile(21, twenty + std::string(1, '\0')), ""},
        {"N -1", DefaultNameFile(-1, std::string("Ann\0", 4)), ""},
        {"N 10 with only three bytes", DefaultNameFile(10, "Ann"), "Ann"},
        {"N 20 with two bytes", DefaultNameFile(20, "Jo"), "Jo"},
        {"N 20 with no bytes", DefaultNameFile(20, ""), ""},
        {"N 3 without a NUL, more bytes after", DefaultNameFile(3, "Annika"), "Ann"},
        {"a NUL inside", DefaultNameFile(5, std::string("Al\0ex", 5)), "Al"},
        {"a Latin-1 name", DefaultNameFile(4, std::string("\xC5sa\0", 4)), "\xC5sa"},
        {"a count of three bytes", std::string("\x04\0\0", 3), ""},
        {"an empty file", "", ""},
    };
    for (const Case& c : cases) {
        WriteDefaultName(c.file);
        engine.log.lines.clear();
        CGui_EnterHighscore screen;
        ASSERT_TRUE(screen.Init());
        EXPECT_EQ(screen.name, c.expected) << c.name;
        // A bad count or a short file is not reported: the name is just empty or shorter. Only a
        // failure to open the file is logged, as a later test shows.
        EXPECT_TRUE(engine.log.lines.empty()) << c.name;
        // The width is already measured by Init, before the screen is shown, at 20 for each
        // character left after the cut.
        EXPECT_EQ(screen.nameField.width, 20 * int(c.expected.size())) << c.name;
    }
}

TEST_F(EnterHighscoreTest, ALongRememberedNameCommittedWithoutTypingFitsTheRecord) {
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    WriteDefaultName(DefaultNameFile(20, twenty));
    CGui_EnterHighscore screen;
    ASSERT_TRUE(screen.Init());
    // 8000 lies below Velnia's 10000, so the entry goes to index 1 and its record starts one
    // record size into the file.
    Show(&screen, 8000, 0);
    Step(&screen, kQuarter, {}, {0});
    const std::vector<uint8_t> list = ReadFileBytes("hs.dat");
    ASSERT_EQ(list.size(), size_t(HIGHSCORE_FILE_SIZE));
    // Entry 1 (below Velnia's 10000): 18 characters, then NULs up to the online name.
    const size_t at = HIGHSCORE_RECORD_SIZE;
    EXPECT_EQ(std::string(list.begin() + at, list.begin() + at + 18), twenty.substr(0, 18));
    // The name has to end inside its field: 18 characters fill bytes 0 to 17 of the record and the
    // NUL stands at byte 18.
    EXPECT_EQ(list[at + 18], 0);
    EXPECT_STREQ(g_highscore.entries[1].GetName().text, twenty.substr(0, 18).c_str());
    EXPECT_STREQ(g_highscore.entries[0].GetName().text, "Velnia");
}

TEST_F(EnterHighscoreTest, AMissingFileGivesAnEmptyNameQuietlyAndAnUnopenableOneSaysSo) {
    {
        CGui_EnterHighscore screen;
        ASSERT_TRUE(screen.Init());
        EXPECT_EQ(screen.name, "");
        EXPECT_TRUE(engine.log.lines.empty());
    }
    WriteDefaultName(Ann());
    // The file exists this time but cannot be opened. That gives the same empty name as a missing
    // file, and differs only in the line that is logged.
    engine.files.unopenable.push_back(DEFAULT_NAME_FILE);
    CGui_EnterHighscore screen;
    ASSERT_TRUE(screen.Init());
    EXPECT_EQ(screen.name, "");
    EXPECT_EQ(engine.log.lines, std::vector<std::string>{kLoadFailed});
}

TEST_F(EnterHighscoreTest, ExitWritesTheLastNameWholeAndReadsBackTheSame) {
    const struct {
        const char* name;
        std::string typed; // over the remembered Ann
        bool commit;
        // The count written is the length plus one for the NUL: "Bea" gives 4, and the longest
        // name of 18 gives 19, which is within what the reader accepts. Exit saves the name as it
        // stands, so "Cy" is written although it was never committed.
        std::string file;
    } cases[] = {
        {"a committed name", "Bea", true, DefaultNameFile(4, std::string("Bea\0", 4))},
        {"a name typed but not committed", "Cy", false, DefaultNameFile(3, std::string("Cy\0", 3))},
        {"the remembered name, untouched", "", false, Ann()},
        {"eighteen Swedish letters", std::string(18, '\xD6'), true,
         DefaultNameFile(19, std::string(18, '\xD6') + std::string(1, '\0'))},
    };
    for (const auto& c : cases) {
        WriteDefaultName(Ann());
        {
            CGui_EnterHighscore screen;
            ASSERT_TRUE(screen.Init());
            Show(&screen);
            Type(&screen, c.typed);
            if (c.commit)
                Step(&screen, kQuarter, {KEY_RETURN});
            screen.Exit();
        }
        EXPECT_EQ(ReadWholeFile(DEFAULT_NAME_FILE), c.file) << c.name;
        // No temporary file may be left beside the real one once the save is done.
        EXPECT_FALSE(fs::exists(std::string(DEFAULT_NAME_FILE) + ".tmp")) << c.name;
        CGui_EnterHighscore next;
        ASSERT_TRUE(next.Init());
        // Drops the four count bytes in front and the NUL at the end: for "Bea" the file has 8
        // bytes, so 3 are taken from offset 4.
        EXPECT_EQ(next.name, c.file.substr(4, c.file.size() - 5)) << c.name;
    }
    EXPECT_TRUE(engine.log.lines.empty());
}

TEST_F(EnterHighscoreTest, AnEmptyNameLeavesTheFileAsItWas) {
    // An empty string here means that no file exists at all. The other file has a count of 30,
    // which is too large and reads as an empty name; it must then survive Exit byte for byte,
    // because an empty name is never written over it.
    for (const std::string& old : {std::string(), DefaultNameFile(30, "whatever")}) {
        if (old.empty())
            fs::remove(DEFAULT_NAME_FILE);
        else
            WriteDefaultName(old);
        CGui_EnterHighscore screen;
        ASSERT_TRUE(screen.Init());
        ASSERT_EQ(screen.name, "");
        screen.Exit();
        EXPECT_EQ(fs::exists(DEFAULT_NAME_FILE), !old.empty());
        if (!old.empty()) {
            EXPECT_EQ(ReadWholeFile(DEFAULT_NAME_FILE), old);
        }
    }
    EXPECT_TRUE(engine.log.lines.empty());
}

TEST_F(EnterHighscoreTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const struct {
        const char* name;
        bool failWrites;
        bool unopenable;
    } cases[] = {{"the write fails", true, false}, {"the file cannot be made", false, true}};
    for (const auto& c : cases) {
        WriteDefaultName(Ann());
        engine.log.lines.clear();
        // The flag set in the previous round is cleared here, so that it can only affect the save
        // being tested.
        engine.files.failWrites = false;
        CGui_EnterHighscore screen;
        ASSERT_TRUE(screen.Init());
        Show(&screen);
        Type(&screen, "Dag");
        // The failures are switched on only now, after loading and typing, so that they strike the
        // save in Exit and nothing before it.
        engine.files.failWrites = c.failWrites;
        engine.files.refuseNewFiles = c.unopenable;
        screen.Exit();
        // The old "Ann" and not "Dag" shows that the real file is untouched until a complete new
        // one is ready.
        EXPECT_EQ(ReadWholeFile(DEFAULT_NAME_FILE), Ann()) << c.name;
        EXPECT_FALSE(fs::exists(std::string(DEFAULT_NAME_FILE) + ".tmp")) << c.name;
        EXPECT_EQ(engine.log.lines, std::vector<std::string>{kSaveFailed}) << c.name;
    }
}

// The remembered name holds only what the name entry takes as typed; what is committed without
// typing is that name.
TEST_F(EnterHighscoreTest, ARememberedNameKeepsOnlyTheCharactersTheEntryAccepts) {
    // Stored bytes pass the same filter as typed ones, but a stored Backspace is merely dropped
    // and deletes nothing. The filter works before the cut to 18: in the last case 2 of 20 bytes
    // are refused and all 18 letters stay, whereas cutting first would lose Q and R.
    const struct {
        const char* name;
        std::string stored;
        std::string expected;
    } cases[] = {
        {"control characters",
         std::string("\x01"
                     "A\tn\x1F"
                     "n\r\x1B",
                     8),
         "Ann"},
        {"Backspace takes nothing back", "Ann\b\b", "Ann"},
        {"\xE9, \xFC and the rest above 127", "Ren\xE9\xFC\x80\xA0\xFF", "Ren"},
        {"quotes", "O'Ne\"il", "ONeil"},
        {"DEL, which the entry takes as typed", "Del\x7F", "Del\x7F"},
        {"the six Swedish letters", "\xC4\xC5\xD6\xE4\xE5\xF6", "\xC4\xC5\xD6\xE4\xE5\xF6"},
        {"nothing left", "\x01\x02\xE9", ""},
        {"18 accepted after the refused",
         "\x01\x02"
         "ABCDEFGHIJKLMNOPQR",
         "ABCDEFGHIJKLMNOPQR"},
    };
    for (const auto& c : cases) {
        // A longer test string would be rejected for its count, and the empty name that results
        // would say nothing about the filter.
        ASSERT_LE(c.stored.size(), size_t(DEFAULT_NAME_MAX_COUNT)) << c.name;
        WriteDefaultName(DefaultNameFile(int32_t(c.stored.size()), c.stored));
        fs::remove("hs.dat");
        FreshList();
        CGui_EnterHighscore screen;
        ASSERT_TRUE(screen.Init());
        EXPECT_EQ(screen.name, c.expected) << c.name;

        Show(&screen, 8000, 0);
        Step(&screen, kQuarter, {}, {0});
        if (c.expected.empty()) {
            EXPECT_TRUE(screen.shown) << c.name << ": it waits for a name";
            EXPECT_FALSE(fs::exists("hs.dat")) << c.name;
            // Nothing was stored in this case, so there is no record to compare below.
            continue;
        }
        EXPECT_FALSE(screen.shown) << c.name;
        EXPECT_STREQ(g_highscore.entries[1].GetName().text, c.expected.c_str()) << c.name;
        const std::vector<uint8_t> list = ReadFileBytes("hs.dat");
        ASSERT_EQ(list.size(), size_t(HIGHSCORE_FILE_SIZE)) << c.name;
        // One byte more than the name is compared, so the NUL right after it is checked as well
        // and no refused byte can trail behind.
        EXPECT_EQ(std::string(list.begin() + HIGHSCORE_RECORD_SIZE,
                              list.begin() + HIGHSCORE_RECORD_SIZE + c.expected.size() + 1),
                  c.expected + std::string(1, '\0'))
            << c.name;
    }
}

} // namespace
