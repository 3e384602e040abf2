// The game module's sound state as the engine runs it: the real glimmerfrost.so loaded by the
// engine's state manager, the real chime.so playing the generated sounds.bnd through the disk
// audio driver, and the engine's file systems reading the archive.
#include "engine_globals.h"
#include "game_fakes.h"
#include "sound/disk_output.h"
#include "sound/plugin_engine.h"
#include "state_manager.h"

#include "sound_interface.h"
#include "support/temp_dir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace soundtest;
namespace fs = std::filesystem;

namespace {

// Sends messages in at one end of the real sound chain and listens at the other. A broadcast goes
// through the engine's state manager to the module's sound state, which plays samples through the
// plug-in in engine->services.sound; the result lands in out.raw, which output reads back in
// windows of sound level. Two clocks run side by side: the module's time moves only through Steps,
// while the listening helpers wait for real output. Waiting for silence therefore does not bring a
// repeated warning any nearer.
constexpr float kStep = 1.0f / 150.0f;
constexpr int kRate = 22050;

// The sound tests' engine, with the sound plug-in and the engine's states.
class CSoundGameEngine : public CPluginEngine {
public:
    void BroadcastMessage(uint32_t mask, int message, void* param) override {
        states.BroadcastMessage(mask, message, param);
    }
    void EnterState(int id) override { states.SwitchState(id, false); }

    CStateManager states;
    // The module does not start without its font; this one draws nothing.
    class CQuietFonts : public IFontManager {
    public:
        IFont* CreateFont(const FontDesc*) override { return new CTestFont; }
        // Takes the address of the caller's pointer, deletes the font made by CreateFont and nulls
        // the pointer, so releasing it twice does no harm.
        void ReleaseFont(IFont** font) override {
            if (font) {
                delete *font;
                *font = nullptr;
            }
        }
    } fonts;
};

class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::make_unique<TempWorkDir>();
        fs::copy_file(fs::path(RUN_DIR) / "sounds.bnd", "sounds.bnd");
        UseDiskOutput(m_dir->File("out.raw"));
        // The 1 replaces the value left by the test before, whose directory has been removed.
        setenv("TARNWICK_RECORD", m_dir->File("record.txt").c_str(), 1);

        engine = std::make_unique<CSoundGameEngine>();
        engine->services.fonts = &engine->fonts;
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test;
        // RTLD_LOCAL keeps the plug-in's symbols out of the lookup for libraries loaded later.
        m_chime = dlopen(RUN_DIR "/chime.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_chime, nullptr) << dlerror();
        auto getSoundApi =
            reinterpret_cast<ISoundAPI* (*)(IEngine*)>(dlsym(m_chime, "GetSoundAPI"));
        ASSERT_NE(getSoundApi, nullptr);
        engine->services.sound = getSoundApi(engine.get());
        ASSERT_NE(engine->services.sound, nullptr);
        // The plug-in has to be running before state 6 is entered, because the sound state hands
        // it the samples.
        ASSERT_TRUE(engine->services.sound->Init(nullptr));

        ASSERT_TRUE(CStateManager::LoadGame(RUN_DIR "/glimmerfrost.so", engine.get()));
        ASSERT_TRUE(engine->states.EnterState(6));
        // A sample that could not be added shows up in the log, so the log is searched for it.
        for (const std::string& line : engine->log.lines)
            EXPECT_EQ(line.find("CChime::Sfx_Add FAILED"), std::string::npos) << line;
        output = std::make_unique<DiskOutput>(m_dir->File("out.raw"), kRate);
        // Waiting for the first windows proves that output is flowing, without which silence would
        // mean nothing.
        ASSERT_TRUE(output->WaitForWindows(5));
    }

    void TearDown() override {
        // This runs even when an ASSERT has ended SetUp early, hence the null checks. The state
        // and the module go first, while the plug-in still exists, and the library is closed last
        // because Release runs code inside it.
        if (engine) {
            engine->states.SwitchState(0, true);
            CStateManager::FreeGame();
            if (engine->services.sound)
                engine->services.sound->Release();
            engine.reset();
        }
        if (m_chime)
            dlclose(m_chime);
        m_dir.reset();
    }

    void Broadcast(uint32_t mask, int message) { engine->BroadcastMessage(mask, message, nullptr); }
    void Steps(int count) {
        ActionBuffer actions{};
        for (int i = 0; i < count; ++i)
            engine->states.UpdateStates(&actions, kStep);
    }
    // Waits until what has sounded is over.
    void WaitQuiet() { ASSERT_GE(output->WaitSilence(output->Windows(), 10), 0); }
    // Nothing audible in the next windows windows.
    bool StaysQuiet(int windows) {
        // Taken before the wait, so that just the windows written after the call are counted.
        size_t from = output->Windows();
        EXPECT_TRUE(output->WaitForWindows(from + windows));
        return CountWindows(output->Levels(), from, Audible) == 0;
    }
    bool Sounds() { return output->WaitAudible(output->Windows()) >= 0; }

    std::unique_ptr<CSoundGameEngine> engine;
    std::unique_ptr<DiskOutput> output;

private:
    std::unique_ptr<TempWorkDir> m_dir;
    void* m_chime = nullptr;
};

} // namespace

TEST_F(GameSoundTest, ABroadcastOfSoundFiveWithMaskFourMakesSound) {
    WaitQuiet();
    Broadcast(1, 5);
    Broadcast(2, 5);
    EXPECT_TRUE(StaysQuiet(30)) << "only mask 4 reaches the sound state";
    Broadcast(4, 5);
    EXPECT_TRUE(Sounds());
}

TEST_F(GameSoundTest, SevenRepeatsTheWarningEveryHundredFiftyStepsAndEightStopsIt) {
    WaitQuiet();
    Broadcast(4, 7);
    EXPECT_TRUE(StaysQuiet(20)) << "the first warning waits for the next step";
    Steps(1);
    EXPECT_TRUE(Sounds());
    WaitQuiet();
    // Together with the next single step this makes 150, counted from the step that played the
    // first warning.
    Steps(149);
    EXPECT_TRUE(StaysQuiet(20)) << "149 steps after the first warning";
    Steps(1);
    EXPECT_TRUE(Sounds()) << "150 steps after the first warning";
    WaitQuiet();

    Broadcast(4, 8);
    // Three full periods, in which a repeat still running would have sounded.
    Steps(450);
    EXPECT_TRUE(StaysQuiet(30)) << "stopped";
}

TEST_F(GameSoundTest, SwitchedOffNothingSoundsWhileTheRepeatGoesOn) {
    WaitQuiet();
    engine->services.sound->SetEnabled(false);
    Broadcast(4, 5);
    Broadcast(4, 7);
    // The first warning falls in step 1 and is swallowed, so the next is due in step 151, the
    // first one after the sound is back on.
    Steps(150);
    EXPECT_TRUE(StaysQuiet(30));
    engine->services.sound->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(Sounds()) << "the repeat kept its time while the sound was off";
    Broadcast(4, 8);
}
