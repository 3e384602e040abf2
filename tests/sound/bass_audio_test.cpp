// The platform layer's audio calls against SDL2_mixer, heard through the disk audio driver.
#include "platform/bass.h"
#include "sound/disk_output.h"
#include "sound/listening_test.h"
#include "sound/sound_files.h"
#include "support/temp_dir.h"
#include "support/whole_file.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace soundtest;

namespace {

// Sample value of most of the test sounds; a window's measured level comes back close to it. Three
// playbacks at once add up to 24000, which still fits 16-bit audio, so sums are not cut off.
constexpr int kDc = 8000;

// A tune of rows rows at 30 ms a row: a note at row 0, silenced at silenceRow (none: -1).
std::vector<uint8_t> Tune(int rows, int silenceRow) {
    // Effect 0x0C sets the volume: 0x40 (64) is the full volume of an XM channel, and the 0x00
    // further down silences it. Speed 3 at tempo 250 gives ticks of 10 ms, three to a row, hence
    // 30 ms a row: Tune(8, 4) is 120 ms of tone and 120 ms of silence.
    std::vector<XmEvent> events = {{0, 61, 0x0C, 0x40}};
    if (silenceRow >= 0) {
        events.push_back({silenceRow, 0, 0x0C, 0x00});
    }
    return MakeXm(rows, events, 3, 250);
}

// Loads from memory, at offset 0 and with the true length; max is how many playbacks of the sample
// may exist at once.
HSAMPLE LoadSample(const std::vector<uint8_t>& bytes, DWORD max, DWORD flags) {
    return BASS_SampleLoad(TRUE, bytes.data(), 0, (DWORD)bytes.size(), max, flags);
}

// The last argument, 0, asks for no frequency of the tune's own; any other value is covered by
// UnsupportedMusicLoadsFailLoudly.
HMUSIC LoadMusic(const std::vector<uint8_t>& bytes, DWORD flags) {
    return BASS_MusicLoad(TRUE, bytes.data(), 0, (DWORD)bytes.size(), flags, 0);
}

// Drives the BASS calls and judges them by what reaches the disk driver's raw file. The file is
// read in windows of 10 ms, so 300 ms of sound makes about 30 audible windows. A typical test
// opens the output, notes Now() as the window to search from, acts, waits for sound or silence,
// and only then counts windows or averages levels. The waits give a window index, or a negative
// number on failure.
class BassTest : public ListeningTest {
protected:
    // The output is directed to the file here, before a test opens it. A volume set while the
    // output is closed still applies once it opens, so both are put back to full for each test.
    void SetUp() override {
        ASSERT_FALSE(m_dir.Path().empty());
        UseDiskOutput(m_dir.File("out.raw"));
        BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, 100);
        BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, 100);
    }

    // The result is ignored on purpose: BASS_Free returns FALSE when a test has already closed the
    // output or has not opened it.
    void TearDown() override { BASS_Free(); }

    // Opens the output and starts listening to its file. A test that calls this more than once
    // must call BASS_Free in between, since a second BASS_Init is refused. A failed ASSERT in here
    // leaves only this function, not the test that called it.
    void Open() {
        ASSERT_TRUE(BASS_Init(1, 22050, 0, nullptr, nullptr));
        int rate = 0;
        Listen(m_dir.File("out.raw"), &rate);
        ASSERT_EQ(rate, 22050);
    }

private:
    TempDir m_dir;
};

TEST_F(BassTest, AnswersVersionTwoPointTwo) { EXPECT_EQ(BASS_GetVersion(), 0x20002u); }

// Each case differs in one argument from the call in Open, so the refusal can only come from that
// argument.
TEST_F(BassTest, InitRefusesWhatItCannotDoAndLeavesTheOutputClosed) {
    // Only its address matters: any non-null device GUID has to be refused.
    static const int guid = 0;
    struct Case {
        const char* what;
        int device;
        DWORD freq;
        DWORD flags;
        const void* guid;
    };
    const Case cases[] = {
        {"no-sound device", 0, 22050, 0, nullptr}, {"second device", 2, 22050, 0, nullptr},
        {"flags", 1, 22050, 0x1, nullptr},         {"device GUID", 1, 22050, 0, &guid},
        {"frequency 0", 1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(BASS_Init(c.device, c.freq, c.flags, nullptr, c.guid)) << c.what;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("BASS_Init"), std::string::npos)
            << c.what;
        // Mix_QuerySpec returns how many times the mixer is open, so 0 means the refused call left
        // nothing open behind it.
        EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << c.what;
    }
    // A valid call must still succeed after all the refusals.
    Open();
}

TEST_F(BassTest, InitFailsWithoutAnAudioDriverAndCanBeTriedAgain) {
    // SDL reads this variable when its audio starts, so the unknown driver name makes the opening
    // itself fail although the arguments are valid.
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BASS_Init(1, 22050, 0, nullptr, nullptr));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("BASS_Init"), std::string::npos);
    // A failed BASS_Init must not count as open, so there is nothing to free.
    EXPECT_FALSE(BASS_Free());
    // Puts back the driver that the listening relies on; without it the Open below would fail too.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    Open();
}

TEST_F(BassTest, SecondInitIsRefusedAndKeepsTheFirst) {
    Open();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BASS_Init(1, 22050, 0, nullptr, nullptr));
    // Ends the capture and drops the text, which keeps the expected message out of the test's own
    // output.
    testing::internal::GetCapturedStderr();
    // Sound from a sample loaded after the refusal shows that the first output is still open and
    // running.
    HSAMPLE sample = LoadSample(MakeWav({{300, kDc}}), 1, 0);
    ASSERT_NE(sample, 0u);
    EXPECT_TRUE(BASS_ChannelPlay(BASS_SampleGetChannel(sample, FALSE), TRUE));
    EXPECT_GE(WaitAudible(0), 0);
}

TEST_F(BassTest, EveryCallFailsWhileTheOutputIsClosed) {
    std::vector<uint8_t> wav = MakeWav({{50, kDc}});
    // Only the two loads are captured: they may print an error here, and that text is not what is
    // tested.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSample(wav, 1, 0), 0u);
    EXPECT_EQ(LoadMusic(Tune(4, -1), 0), 0u);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(BASS_Start());
    EXPECT_FALSE(BASS_Stop());
    EXPECT_FALSE(BASS_Pause());
    EXPECT_FALSE(BASS_Free());
    // No handle has been given out, so 1 is an arbitrary non-zero number. It shows that a closed
    // output refuses more than the zero handle.
    EXPECT_FALSE(BASS_ChannelPlay(1, TRUE));
    EXPECT_FALSE(BASS_ChannelStop(1));
    EXPECT_EQ(BASS_SampleGetChannel(1, FALSE), 0u);
}

TEST_F(BassTest, SampleIsDecodedIntoItsOwnBufferAndPlays) {
    Open();
    std::vector<uint8_t> wav = MakeWav({{300, kDc}});
    HSAMPLE sample = LoadSample(wav, 1, 0);
    ASSERT_NE(sample, 0u);
    // Wipes the caller's bytes between loading and playing. If the sample still pointed into them,
    // it would play silence and WaitAudible would fail.
    std::fill(wav.begin(), wav.end(), 0);
    size_t from = Now();
    ASSERT_TRUE(BASS_ChannelPlay(BASS_SampleGetChannel(sample, FALSE), TRUE));
    int onset = WaitAudible(from);
    ASSERT_GE(onset, 0);
    // Waits for ten quiet windows, so that the whole sound is in the file before it is measured.
    ASSERT_GE(WaitSilence(onset, 10), 0);
    std::vector<double> levels = output->Levels();
    // The 300 ms fill about 30 windows. The first two and the last ones are left out because the
    // sound may cover them only in part; the mean of the rest must lie within 2 percent of 8000,
    // that is from 7840 to 8160.
    EXPECT_NEAR(MeanLevel(levels, onset + 2, onset + 28), kDc, kDc * 0.02);
    EXPECT_NEAR(RunLength(levels, onset, Audible), 30, 3);
}

TEST_F(BassTest, OggSampleDecodes) {
    Open();
    std::vector<uint8_t> ogg;
    {
        TempDir dir;
        WriteFileBytes(dir.File("tone.wav"), MakeWav({{300, 12000, true}}));
        ASSERT_TRUE(EncodeOgg(dir.File("tone.wav"), dir.File("tone.ogg")));
        ogg = ReadFileBytes(dir.File("tone.ogg"));
    }
    // Every Ogg page begins with these four bytes. The check makes sure that the encoder's output
    // is loaded and not a WAV, which would pass without touching the Ogg decoder.
    ASSERT_EQ(std::string(ogg.begin(), ogg.begin() + 4), "OggS");
    HSAMPLE sample = LoadSample(ogg, 1, 0);
    ASSERT_NE(sample, 0u);
    size_t from = Now();
    ASSERT_TRUE(BASS_ChannelPlay(BASS_SampleGetChannel(sample, FALSE), TRUE));
    EXPECT_GE(WaitAudible(from), 0);
}

// Two rules meet here: the failed load reports itself once on stderr, while later calls on the
// zero handle it returned fail without printing anything.
TEST_F(BassTest, UndecodableDataGivesZeroAndEveryCallOnZeroFailsSilently) {
    Open();
    std::vector<uint8_t> junk(4000, 0x5A);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSample(junk, 1, BASS_SAMPLE_OVER_POS), 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("BASS_SampleLoad"), std::string::npos);

    testing::internal::CaptureStderr();
    EXPECT_EQ(BASS_SampleGetChannel(0, FALSE), 0u);
    EXPECT_FALSE(BASS_ChannelPlay(0, TRUE));
    EXPECT_FALSE(BASS_ChannelStop(0));
    EXPECT_FALSE(BASS_SampleStop(0));
    EXPECT_FALSE(BASS_SampleFree(0));
    EXPECT_FALSE(BASS_MusicFree(0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(BassTest, UnsupportedSampleLoadsFailLoudly) {
    Open();
    std::vector<uint8_t> wav = MakeWav({{50, kDc}});
    struct Case {
        const char* what;
        BOOL mem;
        DWORD length;
        DWORD max;
        DWORD flags;
    };
    // Every row spoils one argument of a load that would otherwise work. In the negative case
    // (DWORD)-1 is 4294967295 as an unsigned number, so a check for zero alone would let it
    // through.
    const Case cases[] = {
        {"from a file name", FALSE, (DWORD)wav.size(), 1, 0},
        {"no length", TRUE, 0, 1, 0},
        {"no playbacks", TRUE, (DWORD)wav.size(), 0, 0},
        {"negative playbacks", TRUE, (DWORD)wav.size(), (DWORD)-1, 0},
        {"take over by volume", TRUE, (DWORD)wav.size(), 1, 0x10000},
        {"looping", TRUE, (DWORD)wav.size(), 1, 0x4},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(BASS_SampleLoad(c.mem, wav.data(), 0, c.length, c.max, c.flags), 0u) << c.what;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("BASS_SampleLoad"), std::string::npos)
            << c.what;
    }
}

// Sample handles and playback handles are different things: a sample must first be turned into a
// playback by BASS_SampleGetChannel. Unlike the zero handle, a handle of the wrong kind is
// reported on stderr.
TEST_F(BassTest, SampleHandleIsNoPlaybackAndSaysSo) {
    Open();
    HSAMPLE sample = LoadSample(MakeWav({{300, kDc}}), 1, 0);
    ASSERT_NE(sample, 0u);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BASS_ChannelPlay(sample, TRUE));
    EXPECT_FALSE(BASS_ChannelStop(sample));
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("BASS_ChannelPlay"), std::string::npos) << errors;
    EXPECT_NE(errors.find("BASS_ChannelStop"), std::string::npos) << errors;
    // 30 windows are 300 ms of output, enough for a wrongly started sample to show up in the count
    // below.
    ASSERT_TRUE(output->WaitForWindows(30));
    EXPECT_EQ(CountWindows(output->Levels(), 0, Audible), 0);
}

TEST_F(BassTest, UnsupportedMusicLoadsFailLoudly) {
    Open();
    std::vector<uint8_t> xm = Tune(4, -1);
    struct Case {
        const char* what;
        BOOL mem;
        // Held by value in each row, because the junk row needs bytes other than the tune's.
        const std::vector<uint8_t> bytes;
        DWORD flags;
        DWORD freq;
    };
    // The junk row fails on its contents; the other three carry a valid tune and fail on the way
    // it is asked for.
    const Case cases[] = {
        {"from a file name", FALSE, xm, 0, 0},
        {"junk", TRUE, std::vector<uint8_t>(64, 0x11), 0, 0},
        {"unknown flag", TRUE, xm, 0x100000, 0},
        {"own frequency", TRUE, xm, 0, 44100},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(BASS_MusicLoad(c.mem, c.bytes.data(), 0, (DWORD)c.bytes.size(), c.flags, c.freq),
                  0u)
            << c.what;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("BASS_MusicLoad"), std::string::npos)
            << c.what;
    }
}

// Samples, playbacks and music share one set of numbers: 30 rounds with three handles each must
// give 90 different values. Nothing is freed on the way, so no number could be given out again for
// that reason. Zero is excluded because it is what a failed load returns.
TEST_F(BassTest, HandlesAreDistinctNonZeroAndNeverAllBitsSet) {
    Open();
    std::vector<uint8_t> wav = MakeWav({{500, kDc}});
    std::set<DWORD> seen;
    for (int i = 0; i < 30; ++i) {
        HSAMPLE sample = LoadSample(wav, 2, BASS_SAMPLE_OVER_POS);
        HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
        HMUSIC music = LoadMusic(Tune(4, -1), BASS_MUSIC_LOOP | BASS_MUSIC_RAMP);
        for (DWORD handle : {sample, channel, music}) {
            EXPECT_NE(handle, 0u);
            EXPECT_NE(handle, 0xFFFFFFFFu);
            EXPECT_TRUE(seen.insert(handle).second) << handle;
        }
    }
}

TEST_F(BassTest, BusyPlaybacksAreTakenOverOldestFirstOnlyWhenAllowed) {
    struct Case {
        const char* what;
        DWORD flags;
        BOOL onlyNew;
        bool takesOver;
    };
    // Taking over needs both the flag on the sample and a request that does not insist on a new
    // playback; rows two and three each lack one of these.
    const Case cases[] = {
        {"take over by position", BASS_SAMPLE_OVER_POS, FALSE, true},
        {"no take-over flag", 0, FALSE, false},
        {"only a new playback", BASS_SAMPLE_OVER_POS, TRUE, false},
    };
    Open();
    // Five seconds long, so both playbacks are still busy when the third is asked for, and quiet
    // enough to be mixed without reaching the limit.
    std::vector<uint8_t> wav = MakeWav({{5000, 2000}});
    for (const Case& c : cases) {
        HSAMPLE sample = LoadSample(wav, 2, c.flags);
        HCHANNEL first = BASS_SampleGetChannel(sample, FALSE);
        // The first must be playing before the second is requested. That makes it busy, and also
        // makes it the older of the two, which decides which one is taken over.
        ASSERT_TRUE(BASS_ChannelPlay(first, TRUE)) << c.what;
        HCHANNEL second = BASS_SampleGetChannel(sample, FALSE);
        ASSERT_NE(second, first) << c.what;
        ASSERT_TRUE(BASS_ChannelPlay(second, TRUE)) << c.what;
        HCHANNEL third = BASS_SampleGetChannel(sample, c.onlyNew);
        if (c.takesOver) {
            ASSERT_NE(third, 0u) << c.what;
            EXPECT_TRUE(BASS_ChannelPlay(third, TRUE)) << c.what;
            // The playback taken over loses its handle, so a caller still holding the old one
            // cannot stop the sound that replaced it.
            EXPECT_FALSE(BASS_ChannelStop(first)) << c.what << ": the oldest is gone";
            EXPECT_TRUE(BASS_ChannelPlay(second, FALSE)) << c.what << ": the newer plays on";
            // Both playbacks are busy again, and a request for a new one only must fail even
            // though the sample allows taking over.
            EXPECT_EQ(BASS_SampleGetChannel(sample, TRUE), 0u) << c.what;
        } else {
            EXPECT_EQ(third, 0u) << c.what;
            EXPECT_TRUE(BASS_ChannelStop(first)) << c.what;
        }
        BASS_SampleFree(sample);
    }
}

// Five plays are asked of a sample limited to two playbacks. Two at 3000 add up to 6000; a third
// left sounding would give 9000 and all five 15000, still within 16 bits, so any surplus would
// show in the highest level.
TEST_F(BassTest, TakingOverKeepsTheNumberOfPlaybacks) {
    Open();
    HSAMPLE sample = LoadSample(MakeWav({{3000, 3000}}), 2, BASS_SAMPLE_OVER_POS);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(BASS_ChannelPlay(BASS_SampleGetChannel(sample, FALSE), TRUE));
    }
    size_t from = Now();
    // Another 400 ms of output, well within the three seconds of the sample, so the playbacks that
    // remain overlap in what is measured.
    ASSERT_TRUE(output->WaitForWindows(from + 40));
    std::vector<double> levels = output->Levels();
    EXPECT_NEAR(MaxLevel(levels, 0, levels.size()), 6000, 60);
}

TEST_F(BassTest, StoppingOrFreeingASampleSilencesItsPlaybacks) {
    enum class How { Stop, Free };
    for (How how : {How::Stop, How::Free}) {
        SCOPED_TRACE(how == How::Stop ? "BASS_SampleStop" : "BASS_SampleFree");
        Open();
        // Five seconds long, so a silence soon after the call comes from the call and not from the
        // sample's end.
        HSAMPLE sample = LoadSample(MakeWav({{5000, kDc}}), 3, BASS_SAMPLE_OVER_POS);
        HCHANNEL channel = 0;
        for (int i = 0; i < 3; ++i) {
            channel = BASS_SampleGetChannel(sample, FALSE);
            ASSERT_TRUE(BASS_ChannelPlay(channel, TRUE));
        }
        int onset = WaitAudible(0);
        ASSERT_GE(onset, 0);
        EXPECT_TRUE(how == How::Stop ? BASS_SampleStop(sample) : BASS_SampleFree(sample));
        ASSERT_GE(WaitSilence(Now(), 20, 2.0), 0);
        // Freeing ends the sample and its playback handles for good, and a second free fails.
        // Stopping ends only the sounds: the sample stays loaded and must play again.
        if (how == How::Free) {
            EXPECT_EQ(BASS_SampleGetChannel(sample, FALSE), 0u);
            EXPECT_FALSE(BASS_ChannelPlay(channel, TRUE));
            EXPECT_FALSE(BASS_SampleFree(sample));
        } else {
            size_t from = Now();
            EXPECT_TRUE(BASS_ChannelPlay(BASS_SampleGetChannel(sample, FALSE), TRUE));
            EXPECT_GE(WaitAudible(from), 0);
        }
        BASS_Free();
    }
}

TEST_F(BassTest, MusicRepeatsOnlyWithTheLoopFlag) {
    // One pass: 120 ms of tone, then 120 ms of silence.
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        Open();
        std::vector<uint8_t> xm = Tune(8, 4);
        HMUSIC music = LoadMusic(xm, loop ? BASS_MUSIC_LOOP | BASS_MUSIC_RAMP : BASS_MUSIC_RAMP);
        ASSERT_NE(music, 0u);
        // As with samples, the music may not depend on the caller's bytes after loading, not even
        // when it starts its next pass.
        std::fill(xm.begin(), xm.end(), 0);
        size_t from = Now();
        ASSERT_TRUE(BASS_ChannelPlay(music, TRUE));
        int onset = WaitAudible(from);
        ASSERT_GE(onset, 0);
        ASSERT_TRUE(output->WaitForWindows(onset + 100));
        std::vector<double> levels = output->Levels();
        EXPECT_NEAR(RunLength(levels, onset, Audible), 12, 2);
        // Counting starts 300 ms after the onset, past the single pass of 240 ms, so a tune played
        // once gives 0. A looping tune sounds in windows 24 to 36, 48 to 60, 72 to 84 and from 96
        // on; between 30 and 100 that makes about 34, and 25 leaves room for timing.
        int later = CountWindows(levels, onset + 30, Audible);
        if (loop) {
            EXPECT_GE(later, 25) << "the tune plays again every 240 ms";
        } else {
            EXPECT_EQ(later, 0);
        }
        BASS_Free();
    }
}

TEST_F(BassTest, StoppedMusicResumesWhereItStoppedUnlessRestarted) {
    for (BOOL restart : {FALSE, TRUE}) {
        SCOPED_TRACE(restart ? "restart" : "resume");
        Open();
        HMUSIC music = LoadMusic(Tune(16, -1), 0); // about half a second of tone, once
        ASSERT_NE(music, 0u);
        // Plays the tune once without a break to learn its audible length, which the interrupted
        // run is then compared with. The measured length is used instead of the nominal 48 windows
        // because the output has edges of its own.
        int length = PlayedLength([&] { ASSERT_TRUE(BASS_ChannelPlay(music, TRUE)); });
        ASSERT_GT(length, 40);
        size_t mark = Now();
        ASSERT_TRUE(BASS_ChannelPlay(music, TRUE));
        int onset = WaitAudible(mark);
        ASSERT_GE(onset, 0);
        ASSERT_TRUE(output->WaitForWindows(onset + 15));
        ASSERT_TRUE(BASS_ChannelStop(music));
        int gap = WaitSilence(onset, 20);
        ASSERT_GE(gap, 0);
        // Windows that sounded before the stop. Enough of the tune must be left, or resuming would
        // have nothing more to play.
        int before = CountWindows(output->Levels(), mark, Audible);
        ASSERT_LT(before, length - 10) << "stopped too late to tell";
        ASSERT_TRUE(BASS_ChannelPlay(music, restart));
        int again = WaitAudible(gap);
        ASSERT_GE(again, 0);
        ASSERT_GE(WaitSilence(again, 30), 0);
        int total = CountWindows(output->Levels(), mark, Audible);
        // With a length of 48 and 17 windows heard before the stop, resuming must give 48 in total
        // and restarting 17 + 48 = 65. The distance between the two is far greater than the
        // tolerance of 4.
        EXPECT_NEAR(total, restart ? before + length : length, 4);
        BASS_Free();
    }
}

TEST_F(BassTest, FreeingPlayingMusicSilencesIt) {
    Open();
    HMUSIC music = LoadMusic(Tune(8, -1), BASS_MUSIC_LOOP);
    ASSERT_TRUE(BASS_ChannelPlay(music, TRUE));
    ASSERT_GE(WaitAudible(0), 0);
    EXPECT_TRUE(BASS_MusicFree(music));
    // 30 quiet windows are longer than one pass of 240 ms, so a short dip where the tune repeats
    // cannot pass for silence.
    EXPECT_GE(WaitSilence(Now(), 30), 0);
    EXPECT_FALSE(BASS_ChannelPlay(music, TRUE));
    EXPECT_FALSE(BASS_MusicFree(music));
}

TEST_F(BassTest, PausedOutputIsSilentRefusesNewPlaysAndResumesWhatWasPaused) {
    enum class What { Sample, Music };
    for (What what : {What::Sample, What::Music}) {
        SCOPED_TRACE(what == What::Sample ? "sample" : "music");
        Open();
        // Three times as loud as the sample under test, so that it would stand out in the levels
        // if its refused play were merely put off until the output resumes.
        HSAMPLE loud = LoadSample(MakeWav({{200, 24000}}), 1, 0);
        HSAMPLE sample = LoadSample(MakeWav({{1000, kDc}}), 1, 0);
        HMUSIC music = LoadMusic(Tune(33, -1), 0); // about a second of tone
        auto play = [&] {
            DWORD handle = what == What::Sample ? BASS_SampleGetChannel(sample, FALSE) : music;
            ASSERT_TRUE(BASS_ChannelPlay(handle, TRUE));
        };
        // The uninterrupted run, about 100 windows for either sound, is the measure for the paused
        // one.
        int length = PlayedLength(play);
        ASSERT_GT(length, 90);
        // Taken before the second run, so the count below covers its part before the pause and its
        // part after it, but not the first run.
        size_t mark = Now();
        play();
        int onset = WaitAudible(mark);
        ASSERT_GE(onset, 0);
        ASSERT_TRUE(output->WaitForWindows(onset + 30));
        ASSERT_TRUE(BASS_Pause());
        int gap = WaitSilence(onset, 30, 2.0);
        ASSERT_GE(gap, 0) << "pausing silences the output";
        EXPECT_FALSE(BASS_ChannelPlay(BASS_SampleGetChannel(loud, FALSE), TRUE));
        // In the music round this is the very tune that is paused. The refusal must also leave its
        // position alone: a restart would make the total longer than one run.
        EXPECT_FALSE(BASS_ChannelPlay(music, TRUE));
        ASSERT_TRUE(BASS_Start());
        int again = WaitAudible(gap);
        ASSERT_GE(again, 0) << "resuming brings back what was paused";
        ASSERT_GE(WaitSilence(again, 30), 0);
        std::vector<double> levels = output->Levels();
        EXPECT_NEAR(CountWindows(levels, mark, Audible), length, 4)
            << "nothing lost, nothing repeated";
        // The loud sample has a level of 24000 and the tested sample one of 8000, so 12000
        // separates the two.
        EXPECT_LT(MaxLevel(levels, 0, levels.size()), 12000)
            << "the play refused while paused never sounds";
        BASS_Free();
    }
}

// BASS_Stop differs from BASS_Pause in what BASS_Start brings back: nothing sounds again by
// itself. The sample's playback is over, while the music keeps its place and goes on when played
// without restart.
TEST_F(BassTest, StoppedOutputEndsEverythingUntilStartedAndKeepsTheMusicPosition) {
    Open();
    HSAMPLE sample = LoadSample(MakeWav({{3000, kDc}}), 1, 0);
    HMUSIC music = LoadMusic(Tune(33, -1), 0);
    int length = PlayedLength([&] { ASSERT_TRUE(BASS_ChannelPlay(music, TRUE)); });
    ASSERT_GT(length, 90);
    size_t mark = Now();
    // Lasts three seconds, so it would be heard again after BASS_Start if stopping had only paused
    // it.
    ASSERT_TRUE(BASS_ChannelPlay(BASS_SampleGetChannel(sample, FALSE), TRUE));
    ASSERT_TRUE(BASS_ChannelPlay(music, TRUE));
    int onset = WaitAudible(mark);
    ASSERT_GE(onset, 0);
    ASSERT_TRUE(output->WaitForWindows(onset + 20));
    ASSERT_TRUE(BASS_Stop());
    int gap = WaitSilence(onset, 20, 2.0);
    ASSERT_GE(gap, 0);
    // Sample and music start together, so the windows audible up to the stop also tell how much of
    // the tune has been played.
    int musicBefore = CountWindows(output->Levels(), mark, Audible);
    EXPECT_FALSE(BASS_ChannelPlay(BASS_SampleGetChannel(sample, FALSE), TRUE));
    EXPECT_FALSE(BASS_ChannelPlay(music, FALSE));
    ASSERT_TRUE(BASS_Start());
    size_t started = Now();
    ASSERT_TRUE(output->WaitForWindows(started + 40));
    EXPECT_EQ(CountWindows(output->Levels(), gap, Audible), 0) << "nothing comes back by itself";
    ASSERT_TRUE(BASS_ChannelPlay(music, FALSE));
    int again = WaitAudible(started);
    ASSERT_GE(again, 0);
    ASSERT_GE(WaitSilence(again, 30), 0);
    // The sample is gone by now, so only the music is counted: the part before the stop and the
    // part after it must make up one whole run.
    EXPECT_NEAR(CountWindows(output->Levels(), again, Audible) + musicBefore, length, 4)
        << "the music goes on where it stopped";
}

TEST_F(BassTest, VolumesScaleTheirOwnKindOfOutput) {
    // Both scale their amplitude in proportion to the setting.
    struct Case {
        const char* what;
        DWORD option;
        DWORD volume;
        bool beforeInit;
        double lowest;
        double highest;
    };
    // The limits apply to the quiet level divided by the full one. At 25 a sample of 8000 should
    // come out near 2000, a ratio of 0.25. At 0 the ratio must be exactly 0, and the music has
    // wider limits than the samples.
    const Case cases[] = {
        {"samples at 25", BASS_CONFIG_GVOL_SAMPLE, 25, false, 0.23, 0.27},
        {"samples at 50 set before the output opens", BASS_CONFIG_GVOL_SAMPLE, 50, true, 0.48,
         0.52},
        {"samples at 0", BASS_CONFIG_GVOL_SAMPLE, 0, false, 0.0, 0.0},
        {"music at 25", BASS_CONFIG_GVOL_MUSIC, 25, false, 0.225, 0.275},
        {"music at 50 set before the output opens", BASS_CONFIG_GVOL_MUSIC, 50, true, 0.45, 0.55},
        {"music at 0", BASS_CONFIG_GVOL_MUSIC, 0, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DWORD other =
            c.option == BASS_CONFIG_GVOL_MUSIC ? BASS_CONFIG_GVOL_SAMPLE : BASS_CONFIG_GVOL_MUSIC;
        // Rows marked beforeInit set the volume while the output is closed and do not repeat it
        // after opening, so only a remembered setting can pass. The other rows start at full
        // volume and change it while the sound is playing.
        BASS_SetConfig(c.option, c.beforeInit ? c.volume : 100);
        BASS_SetConfig(other, 100);
        Open();
        HSAMPLE sample = LoadSample(MakeWav({{4000, kDc}}), 1, 0);
        // Long enough that no pass ends (and fades) while the levels are taken.
        HMUSIC music = LoadMusic(Tune(64, -1), BASS_MUSIC_LOOP);
        ASSERT_TRUE(BASS_ChannelPlay(
            c.option == BASS_CONFIG_GVOL_MUSIC ? music : BASS_SampleGetChannel(sample, FALSE),
            TRUE));
        if (!c.beforeInit) {
            int onset = WaitAudible(0);
            ASSERT_GE(onset, 0);
            ASSERT_TRUE(output->WaitForWindows(onset + 30));
            BASS_SetConfig(c.option, c.volume);
        }
        // Skips 100 ms after the change, so that audio already mixed at the old volume is not
        // averaged in.
        size_t quieter = Now() + 10;
        ASSERT_TRUE(output->WaitForWindows(quieter + 30));
        double low = MeanLevel(output->Levels(), quieter, quieter + 30);
        // Back to full while the same sound plays on, which gives the reference level for the
        // ratio.
        BASS_SetConfig(c.option, 100);
        size_t louder = Now() + 10;
        ASSERT_TRUE(output->WaitForWindows(louder + 30));
        double full = MeanLevel(output->Levels(), louder, louder + 30);
        // Guards the division below: without an audible reference the ratio would say nothing.
        ASSERT_TRUE(Audible(full));
        EXPECT_GE(low / full, c.lowest);
        EXPECT_LE(low / full, c.highest);
        BASS_Free();
    }
}

// The tracker decoder's own curve differs with the module's channel count; the music's amplitude
// follows the setting in proportion whatever the count.
TEST_F(BassTest, MusicAmplitudeIsProportionalToTheSettingForAnyChannelCount) {
    for (int channels : {1, 2, 12, 32}) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        // The round before ends with the volume at 75, so it has to be set back before the output
        // opens.
        BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, 100);
        Open();
        // Long enough that no pass ends (and fades) while the levels are taken.
        HMUSIC music =
            LoadMusic(MakeXm(128, {{0, 61, 0x0C, 0x40}}, 3, 250, channels), BASS_MUSIC_LOOP);
        ASSERT_NE(music, 0u);
        ASSERT_TRUE(BASS_ChannelPlay(music, TRUE));
        ASSERT_GE(WaitAudible(0), 0);
        // Sets the volume, lets 100 ms pass so the change has reached the output, then averages
        // 200 ms. It uses EXPECT because an ASSERT cannot return from a lambda that gives back a
        // value.
        auto levelAt = [&](DWORD volume) {
            BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, volume);
            const size_t from = Now() + 10;
            EXPECT_TRUE(output->WaitForWindows(from + 20));
            return MeanLevel(output->Levels(), from, from + 20);
        };
        const double full = levelAt(100);
        ASSERT_TRUE(Audible(full));
        for (DWORD volume : {25u, 50u, 75u}) {
            const double share = volume / 100.0;
            // The tolerance is a tenth of the share itself: 0.225 to 0.275 at 25, but 0.675 to
            // 0.825 at 75.
            EXPECT_NEAR(levelAt(volume) / full, share, share * 0.1) << "at " << volume;
        }
        BASS_Free();
    }
}

// On success the call returns the value that was set, so 0 is a valid answer for volume 0; failure
// is 0xFFFFFFFF. The output stays closed throughout, as setting volumes does not need it.
TEST_F(BassTest, SetConfigRefusesUnknownOptionsAndVolumesAbove100) {
    struct Case {
        DWORD option;
        DWORD value;
        DWORD result;
    };
    const Case cases[] = {
        {BASS_CONFIG_GVOL_MUSIC, 0, 0},
        {BASS_CONFIG_GVOL_SAMPLE, 100, 100},
        {BASS_CONFIG_GVOL_MUSIC, 101, 0xFFFFFFFFu},
        {BASS_CONFIG_GVOL_SAMPLE, (DWORD)-1, 0xFFFFFFFFu},
        {5, 50, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(BASS_SetConfig(c.option, c.value), c.result) << c.option << " " << c.value;
        std::string err = testing::internal::GetCapturedStderr();
        // A message must appear exactly when the call fails: successful calls print nothing.
        EXPECT_EQ(err.empty(), c.result != 0xFFFFFFFFu) << err;
    }
}

TEST_F(BassTest, FreeClosesTheOutputAndForgetsEveryHandle) {
    Open();
    HSAMPLE sample = LoadSample(MakeWav({{2000, kDc}}), 1, 0);
    HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
    HMUSIC music = LoadMusic(Tune(8, -1), BASS_MUSIC_LOOP);
    ASSERT_TRUE(BASS_ChannelPlay(channel, TRUE));
    ASSERT_TRUE(BASS_Free());
    // Both layers have to be shut down: the mixer is closed and SDL's audio subsystem has ended.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // Opens again to show that the old handles fail because they were forgotten, and not merely
    // because the output is closed.
    Open();
    EXPECT_EQ(BASS_SampleGetChannel(sample, FALSE), 0u);
    EXPECT_FALSE(BASS_ChannelPlay(channel, TRUE));
    EXPECT_FALSE(BASS_ChannelPlay(music, TRUE));
    EXPECT_FALSE(BASS_SampleFree(sample));
    EXPECT_FALSE(BASS_MusicFree(music));
    HSAMPLE next = LoadSample(MakeWav({{100, kDc}}), 1, 0);
    // Numbers are not given out afresh after reopening; otherwise a handle kept from before could
    // silently mean a different sample.
    EXPECT_NE(next, sample);
    // The new sample is loaded but not played, so any lasting sound would be a playback that
    // outlived BASS_Free.
    EXPECT_GE(WaitSilence(0, 10), 0);
}

} // namespace
