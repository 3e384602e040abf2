// The sound plug-in chime.so as the engine loads it, on the real platform layer and SDL2_mixer,
// heard through the disk audio driver, with its files read through the engine's file systems.
#include "sound_interface.h"

#include "bnd_writer.h"
#include "file_interface.h"
#include "game_messages.h"
#include "sound_state.h"
#include "sound/disk_output.h"
#include "sound/listening_test.h"
#include "sound/sound_files.h"
#include "sound/plugin_engine.h"
#include "support/temp_dir.h"
#include "support/whole_file.h"

#include <SDL_mixer.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

using namespace soundtest;

// Lets an allocation that cannot be had fail as it would without the sanitizer.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    // AddressSanitizer calls this hook when it starts; a build without it has no caller. By
    // default the sanitizer ends the process on an impossible request, which would stop the child
    // in FilesAreClosedWhenTheirMemoryCannotBeHad before it could give its result.
    return "allocator_may_return_null=1";
}

namespace {

// Far enough below the 16-bit limit for copies to add up unclipped: at half volume one is heard at
// 4000, two at 8000 and three at 12000.
constexpr int kDc = 8000;
// The plug-in starts the samples at half volume.
constexpr int kHeardDc = kDc / 2;

// A constant level instead of a tone gives the same reading in each full window, so levels can be
// compared with exact numbers.
std::vector<uint8_t> Dc(int ms, int level = kDc) { return MakeWav({{ms, level}}); }

// rows rows of 30 ms: a note at row 0, silenced at silenceRow (none: -1).
std::vector<uint8_t> Tune(int rows, int silenceRow) {
    // In an XM module effect 0x0C sets the volume, from 0 to 0x40. The tune is therefore silenced
    // by a volume of 0 on a row without a note, not by ending the note.
    std::vector<XmEvent> events = {{0, 61, 0x0C, 0x40}};
    if (silenceRow >= 0) {
        events.push_back({silenceRow, 0, 0x0C, 0x00});
    }
    // At tempo 250 a tick lasts 2.5 / 250 s = 10 ms, and 3 ticks make a row of 30 ms. Tune(8, 4)
    // is thus a pass of 240 ms, the first 120 ms of it sounding.
    return MakeXm(rows, events, 3, 250);
}

// Loads the plug-in by hand, gives it an engine whose log and file accesses can be read back, and
// sends its audio to a file. Tests call the plug-in's interface, then look at that file in windows
// of 10 ms. Positions such as onset or Now() are window numbers counted from the start of the
// output, not clock times.
class ChimeTest : public ListeningTest {
protected:
    void SetUp() override {
        m_previousDir = std::filesystem::current_path();
        ASSERT_FALSE(m_dir.Path().empty());
        // The working directory belongs to the whole process, so it is saved first and put back in
        // TearDown. Tests rely on it for plain relative names such as "sounds.bnd" and
        // "record.txt".
        std::filesystem::current_path(m_dir.Path());
        // Chosen before Init opens the audio; FailedStartIsNeitherLoggedNorShown replaces the
        // driver in the same gap.
        UseDiskOutput(m_dir.File("out.raw"));
        setenv("TARNWICK_RECORD", m_dir.File("record.txt").c_str(), 1);
        engine = std::make_unique<CPluginEngine>();
        // RTLD_NOW makes an unresolved symbol fail here with a message, not later in the middle of
        // a test.
        m_module = dlopen(RUN_DIR "/chime.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << dlerror();
        auto getSoundApi =
            reinterpret_cast<ISoundAPI* (*)(IEngine*)>(dlsym(m_module, "GetSoundAPI"));
        ASSERT_NE(getSoundApi, nullptr);
        sound = getSoundApi(engine.get());
        ASSERT_NE(sound, nullptr);
    }

    void TearDown() override {
        // The order matters: the plug-in is released while its engine and its code still exist,
        // the open files are counted after that, and the library is unloaded last. The null checks
        // cover a SetUp that stopped halfway and tests that have released the plug-in themselves.
        if (sound != nullptr) {
            sound->Release();
        }
        if (engine) {
            EXPECT_EQ(engine->files.openFiles, 0) << "every file opened is closed";
        }
        engine.reset();
        if (m_module != nullptr) {
            dlclose(m_module);
        }
        std::filesystem::current_path(m_previousDir);
    }

    // Kept out of SetUp so that a test can first mount archives, make files fail or change the
    // audio driver. Listening begins after Init, once the output has been opened.
    void Start() {
        ASSERT_TRUE(sound->Init(nullptr));
        Listen(m_dir.File("out.raw"));
    }

    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteFileBytes(m_dir.File(name), bytes);
    }

    struct Loose {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    struct Effect {
        int id;
        const char* name;
        // How many copies of the effect may sound at once; one more play takes over the oldest.
        int playbacks;
    };
    // The loose files in place, the output started, the effects added and the module, when one
    // is named, loaded.
    void StartWith(const std::vector<Loose>& files, const std::vector<Effect>& effects,
                   const char* module = nullptr) {
        for (const Loose& file : files)
            Put(file.name, file.bytes);
        // A fatal assertion returns from its own function alone, so the wrapper is needed here,
        // and again around StartWith in the tests, to keep a failed start from running on.
        ASSERT_NO_FATAL_FAILURE(Start());
        for (const Effect& effect : effects)
            sound->Sfx_Add(effect.id, effect.name, effect.playbacks);
        if (module) {
            ASSERT_TRUE(sound->Mod_Load(module));
        }
    }

    std::vector<std::string>& Lines() { return engine->log.lines; }
    std::string OutputPath() const { return m_dir.File("out.raw"); }
    std::vector<std::string>& Opened() { return engine->files.opened; }

    std::unique_ptr<CPluginEngine> engine;
    // Given back through Release, not delete. A test that releases it early has to set it to null,
    // or TearDown would release it a second time.
    ISoundAPI* sound = nullptr;

private:
    std::filesystem::path m_previousDir;
    TempDir m_dir;
    void* m_module = nullptr;
};

TEST_F(ChimeTest, AddedSamplePlaysAtHalfVolumeWithoutALogLine) {
    ASSERT_NO_FATAL_FAILURE(StartWith({{"boom.wav", Dc(300)}}, {{1, "boom", 4}}));
    sound->Sfx_Play(1);
    int onset = WaitAudible(0);
    ASSERT_GE(onset, 0);
    ASSERT_GE(WaitSilence(onset, 10), 0);
    std::vector<double> levels = output->Levels();
    // The sample fills 30 windows; two are left off at each end because sound may begin or stop
    // partway through a window. The mean must lie within 80 of 4000.
    EXPECT_NEAR(MeanLevel(levels, onset + 2, onset + 28), kHeardDc, kHeardDc * 0.02);
    EXPECT_NEAR(RunLength(levels, onset, Audible), 30, 3);
    // The effect was added as "boom": the plug-in supplies the extension itself.
    EXPECT_EQ(Opened(), std::vector<std::string>{"boom.wav"});
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(ChimeTest, ArchiveMembersPlayLikeLooseFiles) {
    ASSERT_TRUE(WriteArchive("sounds.bnd", {{"boom.wav", Dc(300)}, {"tune.xm", Tune(8, -1)}}));
    engine->files.MountFileSystem("sounds.bnd");
    // Drops whatever mounting the archive has logged, so that the check at the end sees just what
    // came after it.
    Lines().clear();
    Start();
    sound->Sfx_Add(1, "boom", 1);
    sound->Sfx_Play(1);
    int onset = WaitAudible(0);
    ASSERT_GE(onset, 0);
    ASSERT_GE(WaitSilence(onset, 10), 0);
    EXPECT_NEAR(MeanLevel(output->Levels(), onset + 2, onset + 28), kHeardDc, kHeardDc * 0.02);
    ASSERT_TRUE(sound->Mod_Load("tune.xm"));
    // Taken once the effect has died away, so the sound found after this mark can only be the
    // music.
    size_t from = Now();
    ASSERT_TRUE(sound->Mod_Play());
    EXPECT_GE(WaitAudible(from), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

struct FileChoice {
    const char* name;
    bool wav;
    bool ogg;
    const char* opened; // nullptr: nothing is opened
    // The WAV file's 8000 is heard at 4000, hence 3900 to 4100. The tone is made at level 3000,
    // halved to 1500, and averaging over its wave brings it down into 700 to 1200. The two ranges
    // lie far apart, so neither file can pass for the other.
    double lowest;      // the level heard
    double highest;
};

void PrintTo(const FileChoice& c, std::ostream* out) { *out << c.name; }

class ChimeFileChoiceTest : public ChimeTest, public ::testing::WithParamInterface<FileChoice> {};

// The WAV file is loud and constant, the OGG file a quiet tone, so the level tells them apart.
TEST_P(ChimeFileChoiceTest, WavIsPreferredOverOgg) {
    const FileChoice& c = GetParam();
    // Raw material for the encoder. Its name does not match the effect, so it can lie in the
    // folder in all four cases without being picked up.
    Put("source.wav", MakeWav({{400, 3000, true}}));
    if (c.ogg) {
        ASSERT_TRUE(EncodeOgg("source.wav", "effect.ogg"));
    }
    if (c.wav) {
        Put("effect.wav", Dc(400));
    }
    Start();
    sound->Sfx_Add(3, "effect", 1);
    sound->Sfx_Play(3);
    // With neither file the search fails before anything is opened, and the id stays free, so the
    // play is refused as not loaded.
    if (c.opened == nullptr) {
        EXPECT_EQ(Opened(), std::vector<std::string>{});
        EXPECT_EQ(Lines(), (std::vector<std::string>{
                               "CChime::Sfx_Add FAILED couldn't locate file effect",
                               "CChime::Sfx_Play FAILED sound id not loaded 3",
                           }));
        // 40 windows are 400 ms, the length either file would have had, so a sound that did start
        // would show up.
        ASSERT_TRUE(output->WaitForWindows(40));
        EXPECT_EQ(CountWindows(output->Levels(), 0, Audible), 0);
        return;
    }
    EXPECT_EQ(Opened(), std::vector<std::string>{c.opened});
    EXPECT_EQ(Lines(), std::vector<std::string>{});
    int onset = WaitAudible(0);
    ASSERT_GE(onset, 0);
    ASSERT_TRUE(output->WaitForWindows(onset + 30));
    double level = MeanLevel(output->Levels(), onset + 5, onset + 30);
    EXPECT_GE(level, c.lowest);
    EXPECT_LE(level, c.highest);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChimeFileChoiceTest,
    ::testing::Values(FileChoice{"Both", true, true, "effect.wav", 3900, 4100},
                      FileChoice{"OnlyWav", true, false, "effect.wav", 3900, 4100},
                      FileChoice{"OnlyOgg", false, true, "effect.ogg", 700, 1200},
                      FileChoice{"Neither", false, false, nullptr, 0, 0}),
    [](const ::testing::TestParamInfo<FileChoice>& info) { return std::string(info.param.name); });

TEST_F(ChimeTest, DisabledPluginStartsNothingAndLogsNothingForPlays) {
    ASSERT_NO_FATAL_FAILURE(StartWith({{"boom.wav", Dc(300)}, {"tune.xm", Tune(8, -1)}}, {}));
    sound->SetEnabled(false);
    EXPECT_FALSE(sound->IsEnabled());
    sound->Sfx_Add(1, "boom", 1);
    // One loaded id, one free id and both sides of the valid range. Enabled, the last three would
    // each log a line; silence shows that the enabled check comes before the checks on the id.
    for (int id : {1, 0, 64, -1}) {
        sound->Sfx_Play(id);
    }
    EXPECT_FALSE(sound->Mod_Load("tune.xm"));
    EXPECT_FALSE(sound->Mod_Play());
    EXPECT_FALSE(sound->Mod_Restart());
    ASSERT_TRUE(output->WaitForWindows(50));
    EXPECT_EQ(CountWindows(output->Levels(), 0, Audible), 0);
    // tune.xm is not in the list: Mod_Load gives up while disabled before it opens the file,
    // whereas Sfx_Add still loads.
    EXPECT_EQ(Opened(), std::vector<std::string>{"boom.wav"}) << "samples still load";
    EXPECT_EQ(Lines(), std::vector<std::string>{});

    sound->SetEnabled(true);
    EXPECT_TRUE(sound->IsEnabled());
    size_t from = Now();
    // Plays without a second Sfx_Add, from the sample that was loaded while the plug-in was
    // disabled.
    sound->Sfx_Play(1);
    EXPECT_GE(WaitAudible(from), 0);
}

TEST_F(ChimeTest, DisablingLetsPlayingMusicGoOnAndOtherCallsStillWork) {
    ASSERT_NO_FATAL_FAILURE(
        StartWith({{"boom.wav", Dc(300)}, {"tune.xm", Tune(8, -1)}}, {{1, "boom", 1}}, "tune.xm"));
    ASSERT_TRUE(sound->Mod_Play());
    int onset = WaitAudible(0);
    ASSERT_GE(onset, 0);
    ASSERT_TRUE(output->WaitForWindows(onset + 20));
    // The music's level by itself, taken first as the measure for the windows after the effect is
    // asked for.
    double music = MeanLevel(output->Levels(), onset + 5, onset + 20);

    sound->SetEnabled(false);
    size_t from = Now();
    sound->Sfx_Play(1);
    // 400 ms is longer than the 300 ms effect and than a 240 ms pass of the tune, so the stretch
    // also contains a point where the music loops.
    ASSERT_TRUE(output->WaitForWindows(from + 40));
    std::vector<double> levels = output->Levels();
    // The tracker decoder fades the end of each pass a little before the tune starts again.
    EXPECT_EQ(CountWindows(levels, from, Silent), 0) << "the music goes on";
    EXPECT_LT(MaxLevel(levels, from, levels.size()), music + 1000) << "no effect starts";

    EXPECT_TRUE(sound->Mod_Stop());
    EXPECT_GE(WaitSilence(Now(), 20), 0);
    sound->Sfx_Stop(1);
    sound->Sfx_Delete(1);
    // The id has just been deleted, which would log "not loaded" if the plug-in were enabled; the
    // empty log shows that it is still disabled.
    sound->Sfx_Play(1);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(ChimeTest, BusyPlaybacksTakeOverTheOldest) {
    // Constant levels add up exactly, so the output shows how many copies sound at once.
    ASSERT_NO_FATAL_FAILURE(StartWith({{"boom.wav", Dc(600)}}, {{1, "boom", 2}}));
    sound->Sfx_Play(1);
    int first = WaitAudible(0);
    ASSERT_GE(first, 0);
    ASSERT_TRUE(output->WaitForWindows(first + 15));
    sound->Sfx_Play(1);
    // The mark is 6000, halfway between one copy at 4000 and two at 8000.
    auto doubled = [](double level) { return level > kHeardDc * 1.5; };
    int second = -1;
    // The delay from a call to its sound depends on buffering, so the second onset is searched for
    // in the output and not computed from the first.
    ASSERT_TRUE(output->WaitFor([&](const std::vector<double>& levels) {
        second = FindWindow(levels, first, doubled);
        return second >= 0;
    }));
    ASSERT_TRUE(output->WaitForWindows(second + 15));
    sound->Sfx_Play(1);
    int end = WaitSilence(second, 20);
    ASSERT_GE(end, 0);
    std::vector<double> levels = output->Levels();
    EXPECT_LT(MaxLevel(levels, 0, levels.size()), kHeardDc * 2 + 100) << "never three copies";
    // Say the copies start at windows 0, 15 and 30 and last 60. With the first taken over at 30,
    // the second and third overlap until 75, so the doubled level lasts 75 - 15 = 60. With the
    // second taken over, the first would end at 60 and the doubled level would last just 45.
    int bothEnd = second + RunLength(levels, second, doubled);
    EXPECT_NEAR(bothEnd - second, 60, 3) << "the second copy sounds its whole length beside "
                                            "another: the first was the one taken over";
    // The third copy starts at least 15 windows after the second, and 13 leaves two for inexact
    // edges.
    EXPECT_GE(end - second, 60 + 13) << "the third copy started later and plays out";
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// What a case drives: the sound effects or the music.
enum class Channel { Effects, Music };

void PrintTo(Channel c, std::ostream* out) {
    *out << (c == Channel::Effects ? "effects" : "music");
}

// GoogleTest builds the test names from this, so the text may hold nothing but letters, digits and
// underscores.
std::string ChannelName(const ::testing::TestParamInfo<Channel>& info) {
    return info.param == Channel::Effects ? "Effects" : "Music";
}

class ChimeChannelTest : public ChimeTest, public ::testing::WithParamInterface<Channel> {
protected:
    // Starts effect `id` or the loaded module, whichever the case drives.
    void Play(int id) {
        if (GetParam() == Channel::Effects) {
            sound->Sfx_Play(id);
        } else {
            // The id does not matter here: the music is whichever module is loaded. A failed
            // assertion leaves this function alone, so callers have to check for it.
            ASSERT_TRUE(sound->Mod_Play());
        }
    }
};

class ChimePauseTest : public ChimeChannelTest {};

TEST_P(ChimePauseTest, PauseSilencesAndResumeBringsBackOnlyWhatWasPaused) {
    ASSERT_NO_FATAL_FAILURE(StartWith(
        {{"warning.wav", Dc(1000)}, {"loud.wav", Dc(200, 24000)}, {"tune.xm", Tune(8, -1)}},
        {{7, "warning", 1}, {2, "loud", 1}}, "tune.xm"));
    int length = 0;
    auto play = [&] { Play(7); };
    if (GetParam() == Channel::Effects) {
        // Plays the warning once without a pause, to learn how many windows it fills as measured;
        // the paused run is compared with that count and not with the nominal 100.
        length = PlayedLength(play);
        ASSERT_GT(length, 90);
    }
    size_t mark = Now();
    play();
    int onset = WaitAudible(mark);
    ASSERT_GE(onset, 0);
    ASSERT_TRUE(output->WaitForWindows(onset + 30));
    sound->Pause();
    // The silence is looked for in the output file, so the output has to keep writing during the
    // pause for this to succeed.
    int gap = WaitSilence(onset, 30, 2.0);
    ASSERT_GE(gap, 0) << "pausing silences the output";
    // The repeating warning and any other effect keep coming while the game is paused.
    sound->Sfx_Play(7);
    // If this were played or kept for later it would be heard at 12000, half of 24000, and break
    // the limit of 9000 checked at the end.
    sound->Sfx_Play(2);
    sound->Resume();
    int again = WaitAudible(gap);
    ASSERT_GE(again, 0) << "resuming brings back what was paused";
    if (GetParam() == Channel::Effects) {
        ASSERT_GE(WaitSilence(again, 30), 0);
        // The pause comes about 30 windows into some 100. Going on gives 30 + 70 = 100 audible
        // windows; if the play during the pause had restarted the warning, there would be about
        // 130.
        EXPECT_NEAR(CountWindows(output->Levels(), mark, Audible), length, 4)
            << "the paused warning goes on where it was; nothing is lost or repeated";
    } else {
        ASSERT_TRUE(output->WaitForWindows(again + 40));
        EXPECT_EQ(CountWindows(output->Levels(), again, Silent), 0) << "the music goes on";
    }
    std::vector<double> levels = output->Levels();
    EXPECT_LT(MaxLevel(levels, 0, levels.size()), 9000) << "nothing played while paused";
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(What, ChimePauseTest, ::testing::Values(Channel::Effects, Channel::Music),
                         ChannelName);

TEST_F(ChimeTest, StopEndsEverythingAndResumeLetsSoundsStartAgain) {
    ASSERT_NO_FATAL_FAILURE(
        StartWith({{"boom.wav", Dc(3000)}, {"tune.xm", Tune(8, -1)}}, {{1, "boom", 1}}, "tune.xm"));
    sound->Sfx_Play(1);
    ASSERT_TRUE(sound->Mod_Play());
    int onset = WaitAudible(0);
    ASSERT_GE(onset, 0);
    ASSERT_TRUE(output->WaitForWindows(onset + 20));
    sound->Pause(); // the escape menu opens
    // Stop arrives while everything is paused. It has to discard the paused sounds, or the Resume
    // that follows would bring them back.
    sound->Stop();  // and the game is cancelled
    sound->Resume();
    // The effect lasts 3000 ms and has played for about 200, so silence found this soon is not its
    // natural end.
    int gap = WaitSilence(onset, 40, 2.0);
    ASSERT_GE(gap, 0) << "every playing sound ends and none comes back";
    size_t from = Now();
    sound->Sfx_Play(1);
    int played = WaitAudible(from);
    ASSERT_GE(played, 0) << "output runs again";
    sound->Sfx_Stop(1);
    int stopped = WaitSilence(played, 20, 2.0);
    ASSERT_GE(stopped, 0);
    // No Mod_Load comes before this, so Stop must have left the module loaded.
    EXPECT_TRUE(sound->Mod_Restart());
    EXPECT_GE(WaitAudible(stopped), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(ChimeTest, MusicLoops) {
    // A pass: 120 ms of tone, 120 ms of silence.
    ASSERT_NO_FATAL_FAILURE(StartWith({{"tune.xm", Tune(8, 4)}}, {}, "tune.xm"));
    ASSERT_TRUE(sound->Mod_Play());
    int onset = WaitAudible(0);
    ASSERT_GE(onset, 0);
    ASSERT_TRUE(output->WaitForWindows(onset + 100));
    std::vector<double> levels = output->Levels();
    EXPECT_NEAR(RunLength(levels, onset, Audible), 12, 2);
    // A pass takes 24 windows, half of them audible, so about 35 of the 70 windows looked at here
    // should sound. A tune that played just once would have ended before window 30.
    EXPECT_GE(CountWindows(levels, onset + 30, Audible), 25) << "the tune plays again";
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

class ChimeVolumeTest : public ChimeChannelTest {};

TEST_P(ChimeVolumeTest, VolumeSettingChangesTheLevel) {
    // The tune long enough that no pass ends (and fades) while the levels are taken.
    ASSERT_NO_FATAL_FAILURE(
        StartWith({{"hum.wav", Dc(4000)}, {"tune.xm", Tune(128, -1)}}, {{1, "hum", 1}}, "tune.xm"));
    auto setVolume = [&](int volume) {
        if (GetParam() == Channel::Effects) {
            sound->Sfx_SetVolume(volume);
        } else {
            sound->Mod_SetVolume(volume);
        }
    };
    // Skips 10 windows, so that audio buffered before the change has passed, then averages the
    // next 30. Five readings take about 2 s, which fits in the 4000 ms effect and in the tune's
    // pass of 128 * 30 = 3840 ms.
    auto levelNow = [&] {
        size_t from = Now() + 10;
        EXPECT_TRUE(output->WaitForWindows(from + 30));
        return MeanLevel(output->Levels(), from, from + 30);
    };
    // Set before the sound starts: full volume replaces the plug-in's default half, so the effect
    // is heard at 8000 and not 4000.
    setVolume(100);
    ASSERT_NO_FATAL_FAILURE(Play(1));
    ASSERT_GE(WaitAudible(0), 0);
    const double full = levelNow();
    // The tune's absolute level depends on its decoder, so music is judged solely by its ratio to
    // the reading at 100.
    if (GetParam() == Channel::Effects) {
        EXPECT_NEAR(full, kDc, kDc * 0.02);
    }
    // The amplitude is in proportion to the setting, music as well as effects.
    for (int volume : {25, 50, 75}) {
        setVolume(volume);
        const double share = volume / 100.0;
        // The tolerance is a tenth of the share itself: at 25 the ratio may lie between 0.225 and
        // 0.275.
        EXPECT_NEAR(levelNow() / full, share, share * 0.1) << "at " << volume;
    }
    setVolume(0);
    EXPECT_EQ(levelNow(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Kind, ChimeVolumeTest, ::testing::Values(Channel::Effects, Channel::Music),
                         ChannelName);

// What is loaded while the first module plays: the name, whether the load should succeed, and the
// complete log it should leave.
struct Reload {
    const char* name;
    const char* second;
    bool loads;
    std::vector<std::string> lines;
};

void PrintTo(const Reload& c, std::ostream* out) { *out << c.name; }

class ChimeReloadTest : public ChimeTest, public ::testing::WithParamInterface<Reload> {};

TEST_P(ChimeReloadTest, TheModuleBeforeIsFreedOnlyOnceTheNewOneHasDecoded) {
    const Reload& c = GetParam();
    // junk.xm exists and opens but is 2000 equal bytes that do not decode, while missing.xm is not
    // created at all. The two failures therefore happen at different steps of the load.
    ASSERT_NO_FATAL_FAILURE(StartWith({{"first.xm", Tune(8, -1)},
                                       {"second.xm", Tune(8, -1)},
                                       {"junk.xm", std::vector<uint8_t>(2000, 0x11)}},
                                      {}, "first.xm"));
    ASSERT_TRUE(sound->Mod_Play());
    int onset = WaitAudible(0);
    ASSERT_GE(onset, 0);
    EXPECT_EQ(sound->Mod_Load(c.second), c.loads);
    if (c.loads) {
        // After a successful load the music stays silent until Mod_Play is called; loading does
        // not start the new module.
        int gap = WaitSilence(onset, 30);
        ASSERT_GE(gap, 0) << "the first module is stopped and freed";
        EXPECT_TRUE(sound->Mod_Play());
        EXPECT_GE(WaitAudible(gap), 0);
    } else {
        const size_t from = Now();
        // -1 means that no run of 30 silent windows came, so the first module plays on through the
        // failed load.
        EXPECT_EQ(WaitSilence(from, 30, 1.2), -1) << "the first module stopped";
        EXPECT_GE(CountWindows(output->Levels(), from, Audible), 80);
        // Still loaded: it stops and plays again.
        EXPECT_TRUE(sound->Mod_Stop());
        const int stopped = WaitSilence(from, 30);
        ASSERT_GE(stopped, 0);
        EXPECT_TRUE(sound->Mod_Play());
        EXPECT_GE(WaitAudible(stopped), 0) << "no module is left";
    }
    EXPECT_EQ(Lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Second, ChimeReloadTest,
    ::testing::Values(Reload{"Loads", "second.xm", true, {}},
                      Reload{"IsMissing",
                             "missing.xm",
                             false,
                             {"CFileSystemManager::OpenFile FAILED, file: missing.xm",
                              "CChime::Mod_Load FAILED open file missing.xm"}},
                      Reload{"IsUndecodable",
                             "junk.xm",
                             false,
                             {"CChime::Mod_Load FAILED couldn't decode junk.xm"}}),
    [](const ::testing::TestParamInfo<Reload>& info) { return std::string(info.param.name); });

// A module name of more than 254 characters in folders of 50.
std::string LongModuleName() {
    std::string name;
    for (int i = 0; i < 6; ++i) {
        // The length is spread over folders because a single path component is limited to 255
        // bytes on common Linux file systems. The separators are backslashes although the test
        // creates the folders with slashes, so the load also relies on the engine's file layer
        // accepting them.
        name += std::string(49, (char)('a' + i)) + "\\";
    }
    // 6 * 50 + 7 = 307 characters. Cut to 254, the name keeps five whole folders (250) and the
    // first four letters of the sixth.
    return name + "tune.xm";
}

// The calls to make on a freshly started plug-in and the whole log they must produce. Lines are
// compared in order and in number, so an unexpected extra line fails the case as well.
struct LogCase {
    const char* name;
    std::function<void(ISoundAPI*)> run;
    std::vector<std::string> lines;
};

// The files these cases name are set up in ChimeLogTest below, and each case gets its own plug-in,
// so no id or module carries over from one to the next.
const LogCase kLogCases[] = {
    {"AddId64",
     [](ISoundAPI* s) {
         s->Sfx_Add(64, "boom", 1);
         s->Sfx_Play(64);
     },
     {"CChime::Sfx_Add FAILED sound id to big, max id is 63",
      "CChime::Sfx_Play FAILED sound id to big, max id is 63"}},
    {"AddIdMinus1",
     [](ISoundAPI* s) {
         // Negative ids get the same "to big" message, so the range check covers both ends.
         s->Sfx_Add(-1, "boom", 1);
         s->Sfx_Play(-1);
     },
     {"CChime::Sfx_Add FAILED sound id to big, max id is 63",
      "CChime::Sfx_Play FAILED sound id to big, max id is 63"}},
    {"AddIdInUse",
     [](ISoundAPI* s) {
         s->Sfx_Add(5, "boom", 1);
         s->Sfx_Add(5, "other", 1);
         // Logs nothing: the refused second add has left the first sample playable.
         s->Sfx_Play(5);
     },
     {"CChime::Sfx_Add FAILED sound id already in use 5"}},
    {"AddMissingFile",
     [](ISoundAPI* s) {
         s->Sfx_Add(3, "nothere", 1);
         s->Sfx_Play(3);
     },
     {"CChime::Sfx_Add FAILED couldn't locate file nothere",
      "CChime::Sfx_Play FAILED sound id not loaded 3"}},
    {"AddFileThatWillNotOpen",
     [](ISoundAPI* s) {
         // locked.wav exists, but the engine is told to refuse it. The file system logs its own
         // line before the plug-in adds its own.
         s->Sfx_Add(4, "locked", 1);
         s->Sfx_Play(4);
     },
     {"CFileSystemManager::OpenFile FAILED, file: locked.wav",
      "CChime::Sfx_Add FAILED open file locked.wav",
      "CChime::Sfx_Play FAILED sound id not loaded 4"}},
    {"AddEmptyOrUnmeasurableFile",
     [](ISoundAPI* s) {
         // One file has no bytes and the other reports a size of -1. Both end in the same message,
         // which gives the name without its extension, and neither id is taken.
         s->Sfx_Add(6, "empty", 1);
         s->Sfx_Add(7, "broken", 1);
         s->Sfx_Play(6);
         s->Sfx_Play(7);
     },
     {"CChime::Sfx_Add FAILED couldn't allocate data for sound file empty",
      "CChime::Sfx_Add FAILED couldn't allocate data for sound file broken",
      "CChime::Sfx_Play FAILED sound id not loaded 6",
      "CChime::Sfx_Play FAILED sound id not loaded 7"}},
    {"AddUndecodableKeepsTheIdInUse",
     [](ISoundAPI* s) {
         // Unlike the failures before it, one at the decoding step leaves the id occupied: play
         // and stop are accepted without a log line and a new add is refused.
         s->Sfx_Add(8, "junk", 1);
         s->Sfx_Play(8);
         s->Sfx_Stop(8);
         s->Sfx_Add(8, "boom", 1);
     },
     {"CChime::Sfx_Add FAILED couldn't decode junk.wav",
      "CChime::Sfx_Add FAILED sound id already in use 8"}},
    {"TooBigIdsEverywhere",
     [](ISoundAPI* s) {
         s->Sfx_Delete(64);
         s->Sfx_Stop(64);
         s->Sfx_Delete(-1);
         s->Sfx_Stop(-5);
     },
     {"CChime::Sfx_Delete FAILED sound id to big, max id is 63",
      "CChime::Sfx_Stop FAILED sound id to big, max id is 63",
      "CChime::Sfx_Delete FAILED sound id to big, max id is 63",
      "CChime::Sfx_Stop FAILED sound id to big, max id is 63"}},
    {"FreeIds",
     [](ISoundAPI* s) {
         // Deleting a free id is silent, while stopping one is logged.
         s->Sfx_Delete(9);
         s->Sfx_Stop(9);
     },
     {"CChime::Sfx_Stop FAILED sound id not loaded 9"}},
    {"StopWorksWhileDisabled",
     [](ISoundAPI* s) {
         s->Sfx_Add(2, "boom", 1);
         s->SetEnabled(false);
         s->Sfx_Stop(2);
         s->Sfx_Stop(10);
     },
     {"CChime::Sfx_Stop FAILED sound id not loaded 10"}},
    {"DeleteFreesTheId",
     [](ISoundAPI* s) {
         s->Sfx_Add(2, "boom", 1);
         s->Sfx_Delete(2);
         s->Sfx_Play(2);
         s->Sfx_Add(2, "other", 1);
         s->Sfx_Play(2);
     },
     {"CChime::Sfx_Play FAILED sound id not loaded 2"}},
    {"DeleteAllFreesEveryId",
     [](ISoundAPI* s) {
         // 0 and 63 are the two ends of the valid range, so a loop that misses either end leaves a
         // sample behind and its expected line out of the log.
         s->Sfx_Add(0, "boom", 1);
         s->Sfx_Add(63, "other", 1);
         s->Sfx_DeleteAll();
         s->Sfx_Play(0);
         s->Sfx_Play(63);
     },
     {"CChime::Sfx_Play FAILED sound id not loaded 0",
      "CChime::Sfx_Play FAILED sound id not loaded 63"}},
    {"NoModule",
     [](ISoundAPI* s) {
         // Without a module these calls have nothing to do and count as successes; false is kept
         // for a module that could not be played.
         EXPECT_TRUE(s->Mod_Play());
         EXPECT_TRUE(s->Mod_Restart());
         EXPECT_TRUE(s->Mod_Stop());
         EXPECT_TRUE(s->Mod_Free());
     },
     {}},
    {"ModLoadMissing",
     [](ISoundAPI* s) { EXPECT_FALSE(s->Mod_Load("nothere.xm")); },
     {"CFileSystemManager::OpenFile FAILED, file: nothere.xm",
      "CChime::Mod_Load FAILED open file nothere.xm"}},
    {"ModLoadEmptyOrUnmeasurable",
     [](ISoundAPI* s) {
         // Unlike Sfx_Add, Mod_Load reports an empty or unmeasurable file through its result alone
         // and logs nothing.
         EXPECT_FALSE(s->Mod_Load("empty.xm"));
         EXPECT_FALSE(s->Mod_Load("broken.xm"));
         EXPECT_TRUE(s->Mod_Play());
     },
     {}},
    {"ModLoadUndecodableFailsAndLeavesNoModule",
     [](ISoundAPI* s) {
         EXPECT_FALSE(s->Mod_Load("junk.xm"));
         // Pausing is a probe: with a module loaded, Mod_Play fails while paused and logs the
         // module's name. Success here therefore shows that no module is held.
         s->Pause();
         EXPECT_TRUE(s->Mod_Play());
     },
     {"CChime::Mod_Load FAILED couldn't decode junk.xm"}},
    {"ModLoadFailuresKeepTheModuleAndItsName",
     [](ISoundAPI* s) {
         EXPECT_TRUE(s->Mod_Load("tune.xm"));
         EXPECT_FALSE(s->Mod_Load("junk.xm"));
         EXPECT_FALSE(s->Mod_Load("nothere.xm"));
         EXPECT_FALSE(s->Mod_Load("empty.xm"));
         s->Pause();
         // The same probe the other way round: the failure names tune.xm, so neither the module
         // nor its stored name was replaced by the three failed loads.
         EXPECT_FALSE(s->Mod_Play());
     },
     {"CChime::Mod_Load FAILED couldn't decode junk.xm",
      "CFileSystemManager::OpenFile FAILED, file: nothere.xm",
      "CChime::Mod_Load FAILED open file nothere.xm",
      "CChime::Mod_Play FAILED Couldn't play mod tune.xm"}},
    {"ModLoadWhileDisabledKeepsTheName",
     [](ISoundAPI* s) {
         EXPECT_TRUE(s->Mod_Load("tune.xm"));
         s->SetEnabled(false);
         // Refused before the stored name changes, as the message from the paused play shows.
         EXPECT_FALSE(s->Mod_Load("other.xm"));
         s->SetEnabled(true);
         s->Pause();
         EXPECT_FALSE(s->Mod_Play());
     },
     {"CChime::Mod_Play FAILED Couldn't play mod tune.xm"}},
    {"ModRestartRefusedWhilePaused",
     [](ISoundAPI* s) {
         EXPECT_TRUE(s->Mod_Load("tune.xm"));
         EXPECT_TRUE(s->Mod_Play());
         EXPECT_TRUE(s->Mod_Stop());
         s->Pause();
         EXPECT_FALSE(s->Mod_Restart());
     },
     {"CChime::Mod_Restart FAILED Couldn't restart mod tune.xm"}},
    {"LongModuleNameIsCut",
     [](ISoundAPI* s) {
         // The load succeeds because the full path is used to open the file; the cut shows in the
         // name kept for messages.
         EXPECT_TRUE(s->Mod_Load(LongModuleName()));
         s->Pause();
         EXPECT_FALSE(s->Mod_Play());
     },
     {"CChime::Mod_Play FAILED Couldn't play mod " + LongModuleName().substr(0, 254)}},
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.name; }

class ChimeLogTest : public ChimeTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(ChimeLogTest, LogsExactlyTheseLines) {
    Put("boom.wav", Dc(100));
    Put("other.wav", Dc(100));
    Put("locked.wav", Dc(100));
    Put("empty.wav", {});
    Put("broken.wav", Dc(100));
    // Neither junk file decodes, but both open and have a proper size, so they get as far as the
    // decoder.
    Put("junk.wav", std::vector<uint8_t>(2000, 0x5A));
    for (const char* name : {"tune.xm", "other.xm", "broken.xm"}) {
        Put(name, Tune(8, -1));
    }
    Put("empty.xm", {});
    Put("junk.xm", std::vector<uint8_t>(2000, 0x11));
    std::string folder;
    for (int i = 0; i < 6; ++i) {
        folder += std::string(49, (char)('a' + i)) + "/";
        // Makes one level at a time, each inside the one before, since create_directory needs the
        // parent to exist.
        std::filesystem::create_directory(folder);
    }
    Put(folder + "tune.xm", Tune(8, -1));
    // Set before the case runs, since these faults act when the plug-in opens a file or asks for
    // its size.
    engine->files.refuseOpen = {"locked.wav"};
    engine->files.reportedSize = {{"broken.wav", -1}, {"broken.xm", -1}};
    Start();
    GetParam().run(sound);
    EXPECT_EQ(Lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChimeLogTest, ::testing::ValuesIn(kLogCases),
                         [](const ::testing::TestParamInfo<LogCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ChimeTest, AddingTheSameIdTwiceKeepsTheFirstSample) {
    ASSERT_NO_FATAL_FAILURE(StartWith({{"boom.wav", Dc(300)}, {"quiet.wav", Dc(300, 1000)}},
                                      {{5, "boom", 1}, {5, "quiet", 1}}));
    // The second file would be heard at 500, the first at 4000, so the level tells which sample
    // was kept. The list of opened files shows that the id is checked before any file is touched.
    sound->Sfx_Play(5);
    int onset = WaitAudible(0);
    ASSERT_GE(onset, 0);
    ASSERT_TRUE(output->WaitForWindows(onset + 25));
    EXPECT_NEAR(MeanLevel(output->Levels(), onset + 2, onset + 25), kHeardDc, kHeardDc * 0.02);
    EXPECT_EQ(Opened(), std::vector<std::string>{"boom.wav"});
}

// Lets the process map only a little more than it has, so that a large allocation fails.
bool LimitAddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmSize:") {
            unsigned long long kilobytes = 0;
            // The key is followed by the size in kilobytes, which the next extraction reads as a
            // number.
            status >> kilobytes;
            rlimit limit;
            getrlimit(RLIMIT_AS, &limit);
            // The room left is 256 MiB, while the test asks for INT_MAX bytes, close to 2 GiB.
            // Smaller allocations, such as those for the log, still succeed.
            limit.rlim_cur = (rlim_t)(kilobytes * 1024 + 256ull * 1024 * 1024);
            return setrlimit(RLIMIT_AS, &limit) == 0;
        }
    }
    return false;
}

TEST_F(ChimeTest, FilesAreClosedWhenTheirMemoryCannotBeHad) {
    Put("huge.wav", Dc(100));
    Put("huge.xm", Tune(8, -1));
    // The files themselves are small; only the size reported to the plug-in is huge, so the
    // failure comes from the allocation and not from reading.
    engine->files.reportedSize = {{"huge.wav", INT_MAX}, {"huge.xm", INT_MAX}};
    // Runs in the child process of EXPECT_EXIT, because the lowered limit would otherwise stay in
    // force for the tests that follow. The child reports by exit code: 0 as expected, 1 for a
    // wrong result, 2 when the limit could not be set.
    auto attempt = [&] {
        if (!LimitAddressSpace()) {
            fprintf(stderr, "cannot limit the address space\n");
            _exit(2);
        }
        sound->Sfx_Add(1, "huge", 1);
        bool loaded = sound->Mod_Load("huge.xm");
        bool closed = engine->files.openFiles == 0;
        // Just the effect leaves a line; the module's failed allocation shows only in Mod_Load's
        // result.
        std::vector<std::string> expected = {
            "CChime::Sfx_Add FAILED couldn't allocate data for sound file huge"};
        for (const std::string& line : Lines()) {
            fprintf(stderr, "log: %s\n", line.c_str());
        }
        fprintf(stderr, "loaded %d, open files %d\n", loaded, engine->files.openFiles);
        _exit(!loaded && closed && Lines() == expected ? 0 : 1);
    };
    EXPECT_EXIT(attempt(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ChimeTest, FailedStartIsNeitherLoggedNorShown) {
    // Replaces the disk driver chosen in SetUp, and must come before Init, which opens the audio.
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    EXPECT_FALSE(sound->Init(nullptr));
    EXPECT_EQ(Lines(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists("record.txt")) << "no message box";
}

TEST_F(ChimeTest, ReleaseClosesTheOutputAndAFreshPluginStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(
        StartWith({{"boom.wav", Dc(2000)}, {"tune.xm", Tune(8, -1)}}, {{1, "boom", 1}}, "tune.xm"));
    sound->Sfx_Play(1);
    ASSERT_TRUE(sound->Mod_Play());
    ASSERT_GE(WaitAudible(0), 0);
    sound->Release();
    sound = nullptr;
    // Mix_QuerySpec returns how often the audio device has been opened, so 0 means that nothing is
    // left open.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the output is closed";

    void* module = dlopen(RUN_DIR "/chime.so", RTLD_NOW | RTLD_LOCAL);
    auto getSoundApi = reinterpret_cast<ISoundAPI* (*)(IEngine*)>(dlsym(module, "GetSoundAPI"));
    sound = getSoundApi(engine.get());
    // The fixture still holds its own handle from SetUp, so this drops one reference and the
    // library stays loaded. For the same reason the dlopen above did not load it anew: what is
    // fresh is the object from GetSoundAPI.
    dlclose(module);
    Start();
    sound->Sfx_Add(1, "boom", 1);
    sound->Sfx_Play(1);
    EXPECT_GE(WaitAudible(0), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// The output file's 16-bit samples, both channels.
std::vector<int16_t> Pcm(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    // Dividing by 2 leaves out an odd last byte, so a half-written sample is not read.
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    return pcm;
}

size_t AtFullScale(const std::vector<int16_t>& pcm) {
    return (size_t)std::count_if(pcm.begin(), pcm.end(),
                                 [](int16_t v) { return v == INT16_MAX || v == INT16_MIN; });
}

// The first frame that is not silent, or the end.
size_t FirstSound(const std::vector<int16_t>& pcm) {
    size_t i = 0;
    while (i < pcm.size() && pcm[i] == 0)
        ++i;
    // The channels are interleaved, so a frame starts at an even index. If the first sound is in
    // the right channel at index 7, this gives 6 and keeps left and right in step.
    return i & ~size_t(1);
}

const SoundSample& GameSample(int id) {
    // The id has to be in the table, since the search result is used directly.
    return *std::find_if(std::begin(g_soundSamples), std::end(g_soundSamples),
                         [&](const SoundSample& s) { return s.id == id; });
}

class ChimeMixTest : public ChimeTest {
protected:
    void SetUp() override {
        ChimeTest::SetUp();
        // The generated archive, mounted from the working folder as the game mounts it.
        std::filesystem::copy_file(RUN_DIR "/sounds.bnd", "sounds.bnd");
        engine->files.MountFileSystem("sounds.bnd");
        Start();
        // Uses the game's own table, so the limits on copies in these tests are the ones the game
        // plays with.
        for (const SoundSample& sample : g_soundSamples)
            sound->Sfx_Add(sample.id, sample.name, sample.maxPlaybacks);
    }

    // Plays id once the output holds ms of sound after from.
    void PlayAt(size_t from, int ms, int id) {
        // The output is the clock: 900 ms means 90 windows after from. Plays are spaced by the
        // audio written, so a slow machine does not change how they overlap.
        ASSERT_TRUE(output->WaitForWindows(from + size_t(ms / kWindowMs)));
        sound->Sfx_Play(id);
    }
};

TEST_F(ChimeMixTest, ThirtyRocketsAndTheirBlastsNeverReachFullScale) {
    // A click every 100 ms, each rocket aimed nearer than the one before, so that every five
    // burst together (at most five blasts sound at once).
    const size_t from = Now();
    std::vector<std::pair<int, int>> plays;
    for (int i = 0; i < 30; ++i) {
        plays.push_back({i * 100, SND_LAUNCH_ROCKET});
        // Rockets 0 to 4 all burst at 900 ms: rocket 1 at 100 + 900 - 100, rocket 4 at 400 + 900 -
        // 400. Rockets 5 to 9 follow at 1400, and so on every 500 ms.
        plays.push_back({i * 100 + 900 - (i % 5) * 100, SND_PLAYER_ROCKET_EXPLODE});
    }
    // Blasts are added long before their turn, and PlayAt can only wait forward, so the list must
    // be in order of time.
    std::sort(plays.begin(), plays.end());
    for (const auto& play : plays)
        PlayAt(from, play.first, play.second);
    // The last group bursts at 2500 + 900 = 3400 ms, window 340, so the search for silence starts
    // after the last sound has been asked for.
    ASSERT_GE(WaitSilence(from + 350, 30, 10.0), 0);
    const std::vector<int16_t> pcm = Pcm(OutputPath());
    EXPECT_EQ(AtFullScale(pcm), 0u);

    // Half of full scale; without this check a silent or very quiet output would pass the one
    // above.
    EXPECT_GT(*std::max_element(pcm.begin(), pcm.end()), 16384) << "the burst is loud";
}

TEST_F(ChimeMixTest, AQuietMomentIsMixedExactlyAsTheMixerMixesIt) {
    // One launch at the plug-in's volume, through the plug-in, then through the mixer alone.
    const SoundSample& launch = GameSample(SND_LAUNCH_ROCKET);
    PlayAt(Now(), 0, launch.id);
    ASSERT_GE(WaitAudible(0), 0);
    ASSERT_GE(WaitSilence(size_t(WaitAudible(0)), 30), 0);
    const std::vector<int16_t> ours = Pcm(OutputPath());
    // Released before the mixer is opened again, so that the second run goes through the mixer
    // with no plug-in taking part.
    sound->Release();
    sound = nullptr;

    IFile* file = engine->files.OpenFile(launch.name + std::string(".wav"), FILE_READ);
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> wav((size_t)file->GetSize());
    ASSERT_TRUE(file->Read(wav.data(), (int)wav.size()));
    // Closed by hand because TearDown counts the files still open.
    engine->files.CloseFile(&file);
    const std::string path = OutputPath() + ".mixer";
    UseDiskOutput(path);
    // Rate, sample format and channels have to match the plug-in's output, since the two files are
    // compared sample by sample.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512), 0);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), (int)wav.size()), 1);
    ASSERT_NE(chunk, nullptr);
    // Half volume, the same as the plug-in's default, which the launch was played at above.
    Mix_MasterVolume(MIX_MAX_VOLUME / 2);
    ASSERT_EQ(Mix_PlayChannel(0, chunk, 0), 0);
    DiskOutput mixer(path, 22050);
    ASSERT_GE(mixer.WaitAudible(0), 0);
    ASSERT_GE(mixer.WaitSilence(size_t(mixer.WaitAudible(0)), 30), 0);
    const std::vector<int16_t> theirs = Pcm(path);
    Mix_CloseAudio();
    Mix_FreeChunk(chunk);

    // The silence before the sound differs in length between the two runs, so both are lined up at
    // their first audible frame.
    const size_t a = FirstSound(ours), b = FirstSound(theirs);
    ASSERT_LT(a, ours.size());
    ASSERT_LT(b, theirs.size());
    const size_t n = std::min(ours.size() - a, theirs.size() - b);
    // n counts the samples of both channels, so 22050 of them are half a second of stereo; a match
    // of a few samples would prove little.
    ASSERT_GT(n, size_t(22050)) << "the launch lasts";
    EXPECT_TRUE(std::equal(ours.begin() + a, ours.begin() + a + n, theirs.begin() + b));
    // The same mark that the rocket test has to exceed, so the two tests look at levels on either
    // side of it.
    EXPECT_LT(*std::max_element(ours.begin(), ours.end()), 16384) << "a quiet moment";
}

} // namespace
