// The samples and the music of sounds.bnd: every sample decodes as 16-bit mono 22050 Hz PCM
// within its length, is as loud as its role asks, centred and dying away before its end, the
// blasts keep their weight on small speakers and a busy moment does not clip; the module is a
// well-formed XM, and SDL2_mixer plays it, twice through, with sound all the way (SDL's disk
// audio driver stands in for a sound card).
#include "asset_files.h"
#include "support/whole_file.h"
#include "support/temp_dir.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// Opens the archive anew on each call. A failed read is recorded without stopping the test and
// gives back whatever was read, so callers that go on to use the bytes check them for themselves.
std::vector<uint8_t> Member(const std::string& name) {
    MountedArchive archive(std::string(RUN_DIR) + "/sounds.bnd");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(archive.Read(name, &bytes)) << name;
    return bytes;
}

struct SampleCase {
    const char* name;
    double shortest, longest; // seconds; the game's limits, or ours where it sets none
};

// Both limits are inclusive in the test below, so 0.0999 and 0.9999 stand for "under 0.1 s" and
// "under 1 s": at 22050 Hz a bonus_tick may have at most 2202 samples, where 0.1 s would be 2205.
const SampleCase kSamples[] = {
    {"launch_rocket", 0.2, 0.8},
    {"bonus_tick", 0.01, 0.0999},
    {"paket_explode", 0.5, 1.5},
    {"player_rocket_explode", 0.4, 1.2},
    {"enemy_missile_explode", 0.3, 1.0},
    {"rocket_tower_explode", 1.0, 2.5},
    {"low_ammo_warning", 0.1, 0.9999},
    {"missile", 0.8, 2.5},
    {"gameover", 1.5, 4.0},
    {"player_got_bonus_paket", 0.5, 1.5},
    {"player_used_bonus_paket", 0.5, 1.5},
    {"missile_split", 0.2, 0.8},
    {"ny_bonus_kommer_fram", 0.4, 1.2},
    {"player_missed_bonus", 0.3, 1.0},
    {"player_got_bonus", 0.4, 1.2},
    {"shield_got_hit", 0.3, 1.0},
    {"multiple_hit_bonus", 0.4, 1.2},
    {"rymdskepp_arrives", 0.8, 2.5},
    {"rymdskepp_explode", 0.6, 1.5},
    {"highscore", 1.5, 3.0},
    {"ufo_fire_missile", 0.15, 0.6},
    {"no_ammo", 0.05, 0.3},
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class DataSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(DataSample, DecodesAsMonoPcmWithinItsLength) {
    const SampleCase& c = GetParam();
    const std::vector<uint8_t> bytes = Member(std::string(c.name) + ".wav");
    ASSERT_FALSE(bytes.empty());
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL reads straight from the vector, so bytes must outlive the load; the 1 lets SDL close the
    // stream itself. The WAV is not converted on loading, so spec tells what the file really
    // holds.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1, &spec, &buffer,
                             &length),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.freq, 22050);
    const Sint16* pcm = (const Sint16*)buffer;
    // length is in bytes and a mono 16-bit sample takes two, which holds only if the format and
    // channel checks above have passed.
    const size_t count = length / 2;
    const double seconds = count / 22050.0;
    EXPECT_GE(seconds, c.shortest);
    EXPECT_LE(seconds, c.longest);
    int peak = 0;
    size_t clipped = 0;
    for (size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::abs((int)pcm[i]));
        // Widened to int before abs, since -32768 has no positive counterpart in 16 bits. Both
        // ends of the range, 32767 and -32768, count as clipped.
        clipped += std::abs((int)pcm[i]) >= 32767;
    }
    // Not clipped, no click at the end; how loud it is, is the role's (below).
    EXPECT_GT(peak, 0);
    EXPECT_EQ(clipped, 0u);
    ASSERT_GT(count, 0u);
    // 300 of 32768 is about -41 dBFS: a sample cut off while louder than this would end in an
    // audible step. The count check above has to come first, or count - 1 would wrap.
    EXPECT_LT(std::abs((int)pcm[count - 1]), 300);
    SDL_FreeWAV(buffer);
}

const double kRate = 22050;

// The sample as numbers of full scale (1.0).
std::vector<double> Samples(const std::string& name) {
    // The bytes are taken as 16-bit mono without a look at spec; DecodesAsMonoPcmWithinItsLength
    // is what holds the files to that form. On failure the result is empty and the test is already
    // marked failed, so callers need only stop.
    const std::vector<uint8_t> bytes = Member(name + ".wav");
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    std::vector<double> samples;
    if (bytes.empty() || SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1,
                                        &spec, &buffer, &length) == nullptr) {
        ADD_FAILURE() << name << ": " << SDL_GetError();
        return samples;
    }
    const Sint16* pcm = (const Sint16*)buffer;
    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
    for (size_t i = 0; i < length / 2; ++i)
        samples.push_back(pcm[i] / 32768.0);
    SDL_FreeWAV(buffer);
    return samples;
}

// LUFS of the loudest 400 ms, K-weighted (EBU R 128's momentary loudness), taken every 10 ms
// with the windows running into silence on both sides, as the generator levels them.
double LoudestWindow(const std::vector<double>& samples) {
    // Momentary mode measures the last 400 ms fed to the meter. A new meter holds silence, which
    // gives the windows that run in from before the sample; the zeros appended below give those
    // that run out after it.
    ebur128_state* meter = ebur128_init(1, (unsigned long)kRate, EBUR128_MODE_M);
    if (meter == nullptr)
        return -HUGE_VAL;
    std::vector<double> padded(samples);
    // 0.4 s is 8820 zeros, one whole window. With them a sound shorter than 400 ms is still
    // measured over a full window, its energy averaged with the silence around it.
    padded.resize(samples.size() + (size_t)(0.4 * kRate), 0.0);
    // 22050 / 100 cut to a whole number is 220 samples, a shade under 10 ms. The last step may be
    // shorter, which the min below allows for.
    const size_t hop = (size_t)(kRate / 100);
    double loudest = -HUGE_VAL;
    for (size_t at = 0; at < padded.size(); at += hop) {
        // Silence measures as minus infinity, so an empty or silent sample returns -HUGE_VAL and
        // fails a comparison that asks for a least loudness.
        double level = -HUGE_VAL;
        if (ebur128_add_frames_double(meter, &padded[at], std::min(hop, padded.size() - at)) ==
                EBUR128_SUCCESS &&
            ebur128_loudness_momentary(meter, &level) == EBUR128_SUCCESS)
            loudest = std::max(loudest, level);
    }
    ebur128_destroy(&meter);
    return loudest;
}

// The floor of 1e-10 keeps log10 away from zero: digital silence reads as -200 dB instead of minus
// infinity.
double Decibels(double level) { return 20 * std::log10(std::max(level, 1e-10)); }

// The caller must keep first + count within the samples, as nothing here checks it. A count of
// zero gives 0, which looks like silence, so callers rule it out first.
double Rms(const std::vector<double>& samples, size_t first, size_t count) {
    double sum = 0;
    for (size_t i = first; i < first + count; ++i)
        sum += samples[i] * samples[i];
    return count ? std::sqrt(sum / count) : 0;
}

// A second-order Butterworth section; passes of it are chained for steeper slopes.
std::vector<double> Filtered(std::vector<double> samples, bool highPass, double cutoff,
                             int passes) {
    // w is the cutoff as an angle per sample. Dividing the sine by the square root of 2 sets the
    // Butterworth damping, and all coefficients are scaled by a0 so that the loop needs no
    // division.
    const double w = 2 * 3.14159265358979 * cutoff / kRate, c = std::cos(w);
    const double alpha = std::sin(w) / std::sqrt(2.0), a0 = 1 + alpha;
    // The outer two feed-forward coefficients are equal, so b0 also serves as the third. It is
    // half of b1 for a low-pass and minus half of b1 for a high-pass.
    const double b1 = (highPass ? -(1 + c) : 1 - c) / a0, b0 = b1 / (highPass ? -2 : 2);
    const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    for (int p = 0; p < passes; ++p) {
        // The state starts from silence on each pass, and the samples are overwritten in place, so
        // the next pass filters the result of the last. Two passes fall by 24 dB per octave and
        // are 6 dB down at the cutoff itself.
        double z1 = 0, z2 = 0;
        for (double& v : samples) {
            const double y = b0 * v + z1;
            z1 = b1 * v - a1 * y + z2;
            z2 = b0 * v - a2 * y;
            v = y;
        }
    }
    return samples;
}

double Energy(const std::vector<double>& samples) {
    double sum = 0;
    for (double v : samples)
        sum += v * v;
    return sum;
}

// The words of a source line of the generator's, without its comment.
std::vector<std::string> Words(const std::string& line) {
    // A comment starts at a hash followed by a space; a hash joined to a word stays part of the
    // line. With no comment, find gives npos and substr keeps the whole line.
    std::istringstream in(line.substr(0, line.find("# ")));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Each role's loudness, from the generator's role table.
const std::map<std::string, double>& RoleLoudness() {
    // Read from the file once and kept for the later tests. A line such as "role click -24" makes
    // the entry click = -24; lines with another first word or another number of words are passed
    // over.
    static std::map<std::string, double> roles;
    if (roles.empty())
        for (const std::string& line :
             SplitLines(ReadWholeFile(std::string(ASSETS_SOURCE_DIR) + "/sounds/roles.txt"))) {
            const std::vector<std::string> w = Words(line);
            if (w.size() == 3 && w[0] == "role")
                roles[w[1]] = std::atof(w[2].c_str());
        }
    return roles;
}

// Each sound's role, from its recipe's "sound NAME ... role ROLE" line.
std::string RoleOf(const std::string& name) {
    for (const std::string& line :
         SplitLines(ReadWholeFile(std::string(ASSETS_SOURCE_DIR) + "/sounds/effects.txt"))) {
        const std::vector<std::string> w = Words(line);
        // The search for "role" starts after the name, so a sound that is itself called "role"
        // does not confuse it. In "sound no_ammo length 0.2 role click" the word at 4 matches and
        // the word at 5, click, is returned. The bound on i + 1 covers a line that ends in "role".
        for (size_t i = 2; w.size() > 2 && w[0] == "sound" && w[1] == name && i + 1 < w.size(); ++i)
            if (w[i] == "role")
                return w[i + 1];
    }
    // No role found: the empty name is not in the role table, so the caller's count check fails
    // and shows it.
    return "";
}

// -1 dBFS.
const double kPeakCeiling = 0.8913;

TEST_P(DataSample, IsAsLoudAsItsRoleWithoutPeakingAboveMinusOneDbfs) {
    const std::string name = GetParam().name;
    const std::vector<double> samples = Samples(name);
    ASSERT_FALSE(samples.empty());
    const std::string role = RoleOf(name);
    // Checked before at() below, which would throw for a role the table lacks.
    ASSERT_EQ(RoleLoudness().count(role), 1u) << "role '" << role << "'";
    // The tolerance is 2 LU either way: a role set to -24 accepts a loudest window from -26 to -22
    // LUFS.
    EXPECT_NEAR(LoudestWindow(samples), RoleLoudness().at(role), 2.0) << role;
    double peak = 0;
    for (double v : samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, kPeakCeiling) << Decibels(peak) << " dBFS";
}

TEST_P(DataSample, IsCentredOnSilence) {
    const std::vector<double> samples = Samples(GetParam().name);
    ASSERT_FALSE(samples.empty());
    double sum = 0;
    for (double v : samples)
        sum += v;
    // An offset shifts the whole waveform, uses up headroom and clicks at start and stop. 0.005 of
    // full scale is about 164 steps of 16 bits.
    EXPECT_LE(std::fabs(sum / samples.size()), 0.005) << "DC offset";
}

TEST_P(DataSample, DiesAwayBeforeItsEnd) {
    const std::vector<double> samples = Samples(GetParam().name);
    ASSERT_FALSE(samples.empty());
    // The last 20 ms, or the last tenth of a sound shorter than 0.2 s.
    const size_t last = samples.size() < 0.2 * kRate ? samples.size() / 10 : (size_t)(0.02 * kRate);
    // Without this a sample of fewer than ten values would measure no tail at all, and Rms would
    // report silence and pass.
    ASSERT_GT(last, 0u);
    // -50 dBFS is an RMS of about 0.0032, or 104 of 32768. The usual tail is 441 samples; a sound
    // of 0.1 s has 2205, so its last 220 are measured.
    EXPECT_LT(Decibels(Rms(samples, samples.size() - last, last)), -50.0) << "dBFS";
}

// Runs each DataSample test above once per row of kSamples. The sample's name becomes part of the
// test's name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sounds, DataSample, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                             return std::string(info.param.name);
                         });

const char* const kBlasts[] = {"paket_explode", "player_rocket_explode", "enemy_missile_explode",
                               "rocket_tower_explode", "rymdskepp_explode"};

TEST(DataSoundBalance, TheRepeatingWarningStandsWellBelowEveryBlast) {
    const double warning = LoudestWindow(Samples("low_ammo_warning"));
    for (const char* blast : kBlasts)
        EXPECT_LE(warning, LoudestWindow(Samples(blast)) - 8.0) << blast;
}

TEST(DataSoundBalance, BlastsKeepTheirWeightOnSmallSpeakers) {
    // Small speakers play little below 200 Hz: a blast needs its body above that, and the
    // biggest one must stay the loudest there.
    double tower = 0, loudestOther = -HUGE_VAL;
    for (const char* blast : kBlasts) {
        const std::vector<double> samples = Samples(blast);
        ASSERT_FALSE(samples.empty()) << blast;
        // High-passed at 200 Hz, then low-passed at 2 kHz, which leaves the band between. Energy
        // is a plain sum of squares over the same length in both, so the ratio is a share: 0.4
        // asks for at least 40 percent in the band.
        const double body = Energy(Filtered(Filtered(samples, true, 200, 2), false, 2000, 2));
        EXPECT_GE(body / Energy(samples), 0.4) << blast << ": share between 200 Hz and 2 kHz";
        const double small = LoudestWindow(Filtered(samples, true, 200, 2));
        if (std::string(blast) == "rocket_tower_explode")
            tower = small;
        else
            loudestOther = std::max(loudestOther, small);
    }
    EXPECT_GT(tower, loudestOther) << "rocket_tower_explode through a 200 Hz high-pass";
}

TEST(DataSoundBalance, ABusyMomentDoesNotClip) {
    // The warning and an incoming missile, four launches, nine blasts (some at the same
    // instant) and a multiple hit, at the sample volume the sound module sets (50 of 100).
    const struct {
        // Start times are in seconds from the beginning of the mix.
        const char* name;
        double start;
    } moment[] = {
        {"low_ammo_warning", 0},
        {"missile", 0},
        {"launch_rocket", 0},
        {"launch_rocket", 0.1},
        {"launch_rocket", 0.2},
        {"launch_rocket", 0.3},
        {"player_rocket_explode", 0.45},
        {"enemy_missile_explode", 0.45},
        {"player_rocket_explode", 0.55},
        {"enemy_missile_explode", 0.55},
        {"multiple_hit_bonus", 0.55},
        {"rocket_tower_explode", 0.6},
        {"player_rocket_explode", 0.65},
        {"enemy_missile_explode", 0.7},
        {"player_rocket_explode", 0.75},
        {"enemy_missile_explode", 0.8},
    };
    // A sample at the peak ceiling adds at most about 0.45 here. Two such peaks at one instant
    // stay below full scale at 0.89, while three could reach 1.34, so the outcome depends on how
    // the sounds really overlap.
    const double sampleVolume = 0.5;
    std::vector<double> mix((size_t)(4 * kRate), 0.0);
    for (const auto& sound : moment) {
        const std::vector<double> samples = Samples(sound.name);
        const size_t at = (size_t)(sound.start * kRate);
        // The mix is 4 s long. A sound that would run past it stops the test here, before the loop
        // writes beyond the vector.
        ASSERT_LE(at + samples.size(), mix.size()) << sound.name;
        for (size_t i = 0; i < samples.size(); ++i)
            mix[at + i] += sampleVolume * samples[i];
    }
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::fabs(v));
    // The sum is kept in floating point and not clamped, so an overload shows as a peak of 1.0 or
    // more, with its size in the message.
    EXPECT_LT(peak, 1.0) << Decibels(peak) << " dBFS";
}

// Little-endian reads that fail the test rather than read past the end.
class Reader {
public:
    // Keeps a reference, not a copy: the vector must outlive the reader, so don't build one from a
    // temporary.
    explicit Reader(const std::vector<uint8_t>& b) : m_b(b) {}
    bool Has(size_t n) const { return m_at + n <= m_b.size(); }
    // Past the end it returns 0 and sets m_bad, which stays set. Parsing can go on with zeros, and
    // the loops below look at Bad() to stop.
    uint32_t U8() { return Has(1) ? m_b[m_at++] : (m_bad = true, 0); }
    uint32_t U16() {
        // The low part is read in a statement of its own, because C++ does not fix which operand
        // of | is evaluated first.
        const uint32_t low = U8();
        return low | U8() << 8;
    }
    uint32_t U32() {
        const uint32_t low = U16();
        return low | U16() << 16;
    }
    std::string Text(size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += (char)U8();
        return s;
    }
    void Skip(size_t n) {
        if (!Has(n))
            m_bad = true;
        // Stops at the end when asked to go further, so At() alone cannot tell a truncated file
        // from a complete one; Bad() can.
        m_at = std::min(m_at + n, m_b.size());
    }
    size_t At() const { return m_at; }
    // Not checked here: a position past the end shows up as Bad() at the next read.
    void Seek(size_t at) { m_at = at; }
    bool Bad() const { return m_bad; }

private:
    const std::vector<uint8_t>& m_b;
    size_t m_at = 0;
    bool m_bad = false;
};

TEST(DataMusic, IsAWellFormedExtendedModule) {
    const std::vector<uint8_t> xm = Member("julsang.xm");
    Reader r(xm);
    EXPECT_EQ(r.Text(17), "Extended Module: ");
    // The song's name, and after the 0x1A byte the tracker's name, may hold anything.
    r.Skip(20);
    EXPECT_EQ(r.U8(), 0x1Au);
    r.Skip(20);
    EXPECT_EQ(r.U16(), 0x0104u);
    // The header size counts from its own field, so the position is noted before reading it. The
    // same goes for the pattern and instrument headers below.
    const size_t headerStart = r.At();
    const uint32_t headerSize = r.U32();
    const uint32_t songLength = r.U16(), restart = r.U16(), channels = r.U16();
    const uint32_t patterns = r.U16(), instruments = r.U16(), flags = r.U16();
    const uint32_t speed = r.U16(), bpm = r.U16();
    EXPECT_GE(songLength, 1u);
    EXPECT_LT(restart, songLength);
    EXPECT_TRUE(channels >= 2 && channels <= 32 && channels % 2 == 0) << channels;
    EXPECT_GE(instruments, 1u);
    EXPECT_EQ(flags & 1, 1u) << "linear frequencies";
    EXPECT_TRUE(speed >= 1 && speed <= 31 && bpm >= 32 && bpm <= 255);
    for (uint32_t i = 0; i < songLength; ++i)
        EXPECT_LT(r.U8(), patterns) << "order " << i;
    // Jumps by the stated size, since the order table takes more room than the songLength entries
    // just read.
    r.Seek(headerStart + headerSize);

    for (uint32_t p = 0; p < patterns && !r.Bad(); ++p) {
        const size_t start = r.At();
        const uint32_t length = r.U32();
        EXPECT_EQ(r.U8(), 0u);
        const uint32_t rows = r.U16(), packed = r.U16();
        r.Seek(start + length);
        // packed is the number of bytes of cell data after the pattern header. With a packed size
        // of 0 no cells are counted, so a pattern with rows must have its cells written out.
        const size_t end = r.At() + packed;
        // Every cell of every row, and nothing more.
        uint32_t cells = 0;
        while (r.At() < end && !r.Bad()) {
            uint32_t first = r.U8();
            uint32_t note = 0, instrument = 0;
            // With the top bit set the byte is a mask saying which of the five fields follow: 0x83
            // is followed by a note and an instrument, 3 bytes in all, and 0x80 alone is an empty
            // cell. With it clear the byte is the note itself and the other four fields follow.
            if (first & 0x80) {
                if (first & 0x01)
                    note = r.U8();
                if (first & 0x02)
                    instrument = r.U8();
                for (uint32_t bit : {0x04u, 0x08u, 0x10u})
                    if (first & bit)
                        r.U8();
            } else {
                note = first;
                instrument = r.U8();
                r.Skip(3);
            }
            // Notes run from 1 to 96, 97 is key off and 0 means no note. Instruments count from 1,
            // with 0 for none, so an index equal to the number of instruments is valid.
            EXPECT_LE(note, 97u);
            EXPECT_LE(instrument, instruments);
            ++cells;
        }
        EXPECT_EQ(r.At(), end) << "pattern " << p;
        EXPECT_EQ(cells, rows * channels) << "pattern " << p;
    }
    for (uint32_t i = 0; i < instruments && !r.Bad(); ++i) {
        const size_t start = r.At();
        const uint32_t size = r.U32();
        // The instrument's name of 22 bytes and its type byte.
        r.Skip(22 + 1);
        const uint32_t samples = r.U16();
        // The sample header size read next is there only when the instrument has samples, so a
        // count of zero must stop the test.
        ASSERT_GE(samples, 1u) << "instrument " << i;
        const uint32_t sampleHeader = r.U32();
        r.Seek(start + size);
        std::vector<uint32_t> lengths;
        for (uint32_t s = 0; s < samples; ++s) {
            const size_t at = r.At();
            const uint32_t length = r.U32(), loopStart = r.U32(), loopLength = r.U32();
            r.Skip(2);
            const uint32_t type = r.U8();
            EXPECT_LE(loopStart + loopLength, length);
            EXPECT_EQ(type & 0x10, 0x10u) << "16-bit samples";
            // Lengths are in bytes, so 16-bit data needs an even number.
            EXPECT_EQ(length % 2, 0u);
            // All sample headers of an instrument come before the first of its data, so the
            // lengths are kept until the headers are done.
            lengths.push_back(length);
            r.Seek(at + sampleHeader);
        }
        for (uint32_t length : lengths)
            r.Skip(length);
    }
    // Both checks are needed: a last sample cut short leaves the reader at the end, so only Bad()
    // shows it, while surplus bytes show only in the position.
    EXPECT_FALSE(r.Bad());
    EXPECT_EQ(r.At(), xm.size()) << "bytes after the last sample";
}

// The mixer on SDL's disk driver, writing as fast as it mixes into a file of our own.
class DataMixer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.Path().empty());
        m_output = m_dir.File("mix.raw");
        // Set before SDL starts, as SDL looks these up when it picks the driver and opens the
        // device. A delay of 0 takes out the wait between buffers.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
        m_open = true;
    }

    void TearDown() override {
        // Also runs when SetUp stopped halfway; m_open then keeps Close from closing a mixer that
        // was not opened.
        Close();
        SDL_Quit();
    }

    void Close() {
        if (m_open)
            Mix_CloseAudio();
        m_open = false;
    }

    // What was mixed, as 16-bit stereo frames folded to mono.
    std::vector<int> Mixed() {
        // The device must be closed first, so that the file is complete before it is read.
        // TearDown's later Close then does nothing.
        Close();
        const std::vector<uint8_t> raw = ReadFileBytes(m_output);
        std::vector<int> mono;
        for (size_t i = 0; i + 4 <= raw.size(); i += 4)
            mono.push_back(
                ((int16_t)(raw[i] | raw[i + 1] << 8) + (int16_t)(raw[i + 2] | raw[i + 3] << 8)) /
                2);
        return mono;
    }

    TempDir m_dir;
    std::string m_output;
    bool m_open = false;
};

TEST_F(DataMixer, PlaysTheMusicTwiceThroughWithoutAGap) {
    const std::vector<uint8_t> xm = Member("julsang.xm");
    // Loading needs the mixer that SetUp opened. xm is declared first and so outlives the stream
    // that reads from it.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(xm.data(), (int)xm.size()), 1);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    const double duration = Mix_MusicDuration(music);
    EXPECT_GE(duration, 60.0);
    EXPECT_LE(duration, 120.0);

    ASSERT_EQ(Mix_PlayMusic(music, 2), 0) << Mix_GetError();
    // The disk driver mixes faster than real time; wait for the end, boundedly.
    const Uint32 start = SDL_GetTicks();
    // Unsigned subtraction keeps the limit right even if the tick counter wraps.
    while (Mix_PlayingMusic() && SDL_GetTicks() - start < 60000)
        SDL_Delay(5);
    EXPECT_FALSE(Mix_PlayingMusic()) << "still playing after a minute";
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    const std::vector<int> mono = Mixed();

    // Loudness in windows of 50 ms: sound from the start to the end of the second pass.
    const size_t window = 22050 / 20;
    std::vector<double> rms;
    for (size_t i = 0; i + window <= mono.size(); i += window) {
        double sum = 0;
        for (size_t k = 0; k < window; ++k)
            sum += (double)mono[i + k] * mono[i + k];
        rms.push_back(std::sqrt(sum / window));
    }
    // The device writes silence from its opening until the music starts.
    size_t first = rms.size(), last = 0;
    // Finds the first and last window with an RMS above 30, about -61 dBFS. If none is, first
    // keeps its starting value and the check below fails.
    for (size_t i = 0; i < rms.size(); ++i)
        if (rms[i] > 30) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, rms.size()) << "nothing heard";
    const double heard = (last + 1 - first) * 0.05;
    // The device's silence before and after is left out. A module of 90 s should be heard for 177
    // to 183 s, so a missing second pass fails clearly.
    EXPECT_NEAR(heard, 2 * duration, 3.0) << "two passes";
    int quietRun = 0, longestQuiet = 0;
    size_t quietEnd = 0;
    for (size_t i = first; i < last; ++i) {
        quietRun = rms[i] < 30 ? quietRun + 1 : 0;
        // Strictly greater, so the earliest of equally long silences is the one reported. Six
        // windows, 300 ms, are allowed; the time in the message counts from the first sound.
        if (quietRun > longestQuiet) {
            longestQuiet = quietRun;
            quietEnd = i;
        }
    }
    EXPECT_LE(longestQuiet, 6) << "a silence of " << longestQuiet * 50 << " ms ending at "
                               << (quietEnd + 1 - first) * 0.05 << " s";
    size_t clipped = 0;
    for (int v : mono)
        clipped += std::abs(v) >= 32700;
    // Fewer than one frame in a thousand may reach 32700: about 3969 frames in 180 s. Being an
    // average, a mono value gets there only when both channels are near full scale.
    EXPECT_LT(clipped, mono.size() / 1000) << "clipping";
    double total = 0;
    for (size_t i = first; i <= last; ++i)
        total += rms[i];
    // The mean of the window levels from first to last sound, quiet ones included; 1000 is about
    // -30 dBFS.
    EXPECT_GT(total / (last + 1 - first), 1000.0) << "too quiet";
}

TEST_F(DataMixer, LoadsEverySample) {
    for (const SampleCase& c : kSamples) {
        const std::vector<uint8_t> bytes = Member(std::string(c.name) + ".wav");
        // The mixer converts a sample to the open device's format as it loads, so this needs the
        // fixture's device even though nothing is played.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1);
        EXPECT_NE(chunk, nullptr) << c.name << ": " << Mix_GetError();
        if (chunk)
            Mix_FreeChunk(chunk);
    }
}

} // namespace
