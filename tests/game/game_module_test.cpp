// Start-up of the game module against a recording engine in a fresh working directory: the
// archive check first, then the services, title, mounts, cursor, font and high-score list; the
// state factory; and the release of the font.
#include "game_module.h"

#include "bnd_writer.h"
#include "engine_state.h"
#include "game_fakes.h"
#include "game_globals.h"
#include "highscore.h"
#include "sound_state.h"
#include "state_ids.h"
#include "state_table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {

// Runs the module's start-up, release and state factory against a CTestEngine and compares what
// the engine recorded with exact expected lists, so an extra or reordered call fails as well. The
// fixture clears the module globals before and after each test and works in a temporary directory,
// where relative names such as "hs.dat" are looked up. A start that fails its archive check is
// held to have touched nothing but the log.
class GameModuleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameGlobals(); }
    void TearDown() override {
        // Must come before the globals are cleared: with g_font already null the font would not be
        // released. The engine member is still alive here.
        GameModule_Free();
        ResetGameGlobals();
    }

    TempWorkDir dir;
    CTestEngine engine;
};

// The log is only asked for, to name a damaged archive; no service is kept.
void ExpectNothingDone(const CTestEngine& engine, bool logAsked = false) {
    EXPECT_EQ(engine.getters,
              logAsked ? std::vector<std::string>{"GetLog"} : std::vector<std::string>{});
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_TRUE(engine.files.mounts.empty());
    EXPECT_TRUE(engine.cursor.visibility.empty());
    EXPECT_TRUE(engine.fonts.created.empty());
    EXPECT_EQ(g_engine, nullptr);
    EXPECT_EQ(g_log, nullptr);
    EXPECT_EQ(g_font, nullptr);
}

} // namespace

// The directory holds no archives, yet the start succeeds: a missing archive passes the check and
// is still mounted by name.
TEST_F(GameModuleTest, StartsUpInTheGivenOrder) {
    ASSERT_TRUE(GameModule_Init(&engine));

    const std::vector<std::string> getters = {"GetCameraHolder",  "GetFileSystemManager",
                                              "GetFontManager",   "GetGfx",
                                              "GetImageManager",  "GetInputManager",
                                              "GetInput",         "GetLog",
                                              "GetMemoryService", "GetCursor",
                                              "GetSound",         "GetTimer"};
    EXPECT_EQ(engine.getters, getters);
    EXPECT_EQ(g_engine, &engine);
    EXPECT_EQ(g_cameraHolder, &engine.cameraHolder);
    EXPECT_EQ(g_fileSystem, &engine.files);
    EXPECT_EQ(g_fontManager, &engine.fonts);
    EXPECT_EQ(g_log, &engine.log);
    EXPECT_EQ(g_cursor, &engine.cursor);
    EXPECT_EQ(g_sound, &engine.sound);

    // The title is the only engine action, so start-up itself enters no state.
    EXPECT_EQ(engine.calls, std::vector<std::string>{"SetWindowTitle Glimmerfrost"});
    EXPECT_EQ(engine.files.mounts, (std::vector<std::string>{"gfx.bnd", "sounds.bnd"}));
    EXPECT_EQ(engine.cursor.visibility, std::vector<bool>{false});

    ASSERT_EQ(engine.fonts.created.size(), 1u);
    const FontDesc& desc = engine.fonts.created[0];
    EXPECT_STREQ(desc.texture, "xmasfont");
    EXPECT_STREQ(desc.metrics, "xmasfontdata.dat");
    EXPECT_EQ(desc.cellWidth, 32);
    EXPECT_EQ(desc.cellHeight, 32);
    EXPECT_EQ(desc.columns, 16);
    EXPECT_EQ(desc.rows, 16);
    EXPECT_EQ(desc.firstChar, 0);
    EXPECT_EQ(desc.blend, 1);
    ASSERT_NE(g_font, nullptr);
    // CTestFont starts at 0 and changes only through SetBaseSize, so 50 shows that start-up set
    // the drawing size, apart from the 32 pixel cells.
    EXPECT_EQ(g_font->GetDrawWidth(), 50);
    EXPECT_EQ(g_font->GetDrawHeight(), 50);

    // Without "hs.dat" the defaults, nothing written.
    EXPECT_EQ(g_highscore.fileName, "hs.dat");
    EXPECT_EQ(g_highscore.entries[0].score, 10000u);
    EXPECT_FALSE(fs::exists("hs.dat"));
    // A missing high-score file is a normal first start and must not be logged as a failure.
    EXPECT_TRUE(engine.log.lines.empty());
}

TEST_F(GameModuleTest, LoadsTheHighScoreListFromTheWorkingDirectory) {
    CHighscore made;
    // The list reaches its file through this global, which start-up has not set yet, so it is lent
    // for the preparation and taken back before GameModule_Init.
    g_fileSystem = &engine.files;
    made.Init("hs.dat");
    // 123456 beats the default best of 10000 and so lands in entry 0. Insert also writes the file,
    // as nothing else here saves it.
    ASSERT_TRUE(made.Insert(123456, 7, "Saved"));
    g_fileSystem = nullptr;

    ASSERT_TRUE(GameModule_Init(&engine));
    EXPECT_STREQ(g_highscore.entries[0].GetName().text, "Saved");
    EXPECT_EQ(g_highscore.entries[0].level, 7u);
    // A loaded entry does not count as one just inserted, so no position is marked.
    EXPECT_EQ(g_highscore.lastIndex, -1);
}

TEST_F(GameModuleTest, StartsUpWithTheDeliveredArchives) {
    const fs::path run = RUN_DIR;
    for (const char* name : {"gfx.bnd", "sounds.bnd"})
        fs::copy_file(run / name, name);
    EXPECT_TRUE(GameModule_Init(&engine));
    EXPECT_EQ(engine.files.mounts, (std::vector<std::string>{"gfx.bnd", "sounds.bnd"}));
    EXPECT_NE(g_font, nullptr);
}

TEST_F(GameModuleTest, AFailedArchiveCheckDoesNothingElse) {
    struct Case {
        const char* name;
        bool folder; // else a stranger archive
    };
    const Case cases[] = {
        {"gfx.bnd", false}, {"sounds.bnd", false}, {"gfx.bnd", true}, {"sounds.bnd", true}};
    // Each case has its own directory and engine, so a bad archive from one case cannot fail the
    // next. The other archive is absent, which passes, so the failure belongs to the named one.
    for (const Case& c : cases) {
        TempWorkDir caseDir;
        CTestEngine caseEngine;
        if (c.folder)
            fs::create_directory(c.name);
        else
            ASSERT_TRUE(WriteArchive(c.name, {{"stranger.txt", {1, 2, 3}}}));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(GameModule_Init(&caseEngine)) << c.name;
        // Fetching the text also ends the capture. The check before it is an EXPECT, so this is
        // reached even when that one fails.
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                      std::string("Tarnwick: the archive ") + c.name + " failed its check"),
                  std::string::npos)
            << c.name;
        EXPECT_EQ(caseEngine.log.lines, std::vector<std::string>{std::string("InitGameDLL FAILED "
                                                                             "archive ") +
                                                                 c.name + " failed its check"});
        ExpectNothingDone(caseEngine, true);

        // Release after the failure touches nothing.
        GameModule_Free();
        // ReleaseFont counts null fonts too, so 0 means that it was not called at all.
        EXPECT_EQ(caseEngine.fonts.released, 0);
        ExpectNothingDone(caseEngine, true);
    }
}

TEST_F(GameModuleTest, FreeReleasesTheFontOnce) {
    ASSERT_TRUE(GameModule_Init(&engine));
    GameModule_Free();
    EXPECT_EQ(engine.fonts.released, 1);
    EXPECT_EQ(g_font, nullptr);
    // The second call finds g_font null and must leave the font manager alone; TearDown makes yet
    // another.
    GameModule_Free();
    EXPECT_EQ(engine.fonts.released, 1);
}

// Every screen draws with the font, so start-up cannot go on without one.
TEST_F(GameModuleTest, AFontThatCannotBeMadeFailsTheStartWithOneLine) {
    // The manager still records the request but returns null, so the start fails at the font,
    // after the archive check has passed.
    engine.fonts.refuse = true;
    EXPECT_FALSE(GameModule_Init(&engine));
    EXPECT_EQ(g_font, nullptr);
    EXPECT_EQ(engine.log.lines,
              std::vector<std::string>{"InitGameDLL FAILED couldn't create game font"});
    GameModule_Free();
    EXPECT_EQ(engine.fonts.released, 0);
}

TEST(CreateEngineState, MakesEachIdOfTheTableWithItsClassNameAndMask) {
    // No start-up runs before this, so the states must be constructible without an engine. Going
    // through the table means that a new row is tested without a change here.
    for (const StateRow& row : kStateRows) {
        std::unique_ptr<IEngineState> state(GameModule_CreateState(row.id));
        ASSERT_NE(state, nullptr) << row.id;
        IEngineState& made = *state;
        // On a reference typeid gives the class of the object itself; on the pointer it would give
        // only the pointer's type.
        EXPECT_EQ(typeid(made), row.type) << row.id;
        EXPECT_STREQ(state->GetName(), row.name) << row.id;
        EXPECT_EQ(state->GetMessageMask(), row.mask) << row.id;
        // Each call makes a new state.
        std::unique_ptr<IEngineState> second(GameModule_CreateState(row.id));
        // The first state is still alive, so equal addresses could only mean that the same object
        // was handed out twice.
        EXPECT_NE(second.get(), state.get()) << row.id;
    }
}

TEST(CreateEngineState, UnknownIdsGiveNull) {
    // Ids outside the table, negative ones included, must give null and not some default state.
    for (int id : {0, 1, 2, 5, 8, 99, 108, 111, 200, -1})
        EXPECT_EQ(GameModule_CreateState(id), nullptr) << id;
}
