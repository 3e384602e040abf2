// What the end-of-game screens look like on the 800 x 600 screen, told from a screenshot, and
// the files "hs.dat" and "hsdefault.dat" as the tests read and write them.
#pragma once

#include "game_settings.h"
#include "program_run.h"
#include "screen_looks.h"
#include "screen_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// "hs.dat": five records of 64 bytes.
constexpr int kRecordBytes = 64;

// Where each screen draws on the 800 x 600 screen.
const Box kTableLevels = {640, 66, 704, 270}; // the "(n)" column, right edge at 700
// The holly at both ends of the game-over picture, green as no text of the other screens is,
// and its lettering on its red band, brightest while the picture holds.
const Box kGameOverHolly[2] = {{140, 130, 180, 170}, {620, 130, 660, 170}};
const Box kGameOverLetters = {190, 112, 610, 188};
const Box kEntryTitle = {150, 64, 650, 100};
const Box kLogoOnly = {150, 12, 650, 52}; // the title layer's logo, above the name entry's title
const Box kEntryNameLeft = {150, 144, 398, 188}; // the left half of a centred name

inline Box TableRow(int i) {
    const int top = HIGHSCORE_ROW_TOP + HIGHSCORE_ROW_SPACING * i;
    return {HIGHSCORE_NAME_X, top + 6, 704, top + 44};
}

// The table's rows: its level column between the title layer's logo and banner.
inline bool HasTableRows(const CFrame& f) {
    return !IsIntro(f) && f.Spread(kTableLevels) > 10.0 && f.Spread(kBanner) > 10.0;
}

inline int GreenPixels(const CFrame& f, const Box& box) {
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x)
            count += f.G(x, y) > f.R(x, y) + 25 && f.G(x, y) > f.B(x, y) + 10;
    }
    return count;
}

inline int RedPixels(const CFrame& f, const Box& box) {
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x)
            count += f.R(x, y) > 90 && f.G(x, y) < 70 && f.B(x, y) < 80;
    }
    return count;
}

// The holly at both ends of the picture and the dark red band between them: the missiles' green
// trails on the play field have no band, and the font's orange is too light for it.
inline bool IsGameOver(const CFrame& f) {
    return GreenPixels(f, kGameOverHolly[0]) > 20 && GreenPixels(f, kGameOverHolly[1]) > 20 &&
           RedPixels(f, kGameOverLetters) > 2000;
}

// The name entry's title without the title layer's logo above it.
inline bool IsNameEntry(const CFrame& f) {
    return !IsGameOver(f) && f.Spread(kLogoOnly) < 8.0 && f.Spread(kEntryTitle) > 15.0;
}

// The check value of a text, bit by bit, independent of the game's table.
inline uint32_t Check(const std::string& text) {
    uint32_t v = CHECK_VALUE_START;
    for (char c : text) {
        v ^= uint8_t(c);
        for (int k = 0; k < 8; ++k)
            v = (v & 1) ? (v >> 1) ^ 0xEDB88320u : v >> 1;
        v = ~v;
    }
    return ~v;
}

inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// One record of "hs.dat" as the file holds it.
struct StoredEntry {
    std::string name;           // up to the first NUL of the 19-byte field
    bool nameFieldClean = true; // NULs from the name's end to the field's end
    uint32_t nameCheck, score, scoreCheck, level;
    uint8_t uploaded;
    int32_t onlineId;
};

inline StoredEntry Entry(const std::vector<uint8_t>& file, int i) {
    const size_t at = size_t(i) * kRecordBytes;
    StoredEntry e;
    const char* name = reinterpret_cast<const char*>(&file[at]);
    e.name.assign(name, strnlen(name, 19));
    for (size_t k = e.name.size(); k < 19; ++k)
        e.nameFieldClean = e.nameFieldClean && file[at + k] == 0;
    e.nameCheck = U32(file, at + 40);
    e.score = U32(file, at + 44);
    e.scoreCheck = U32(file, at + 48);
    e.level = U32(file, at + 52);
    e.uploaded = file[at + 56];
    e.onlineId = int32_t(U32(file, at + 60));
    return e;
}

// A new entry of the list stored whole: its name, score and level, both check values computed
// from the file's own bytes, not yet uploaded and without an online id.
inline void ExpectNewEntry(const std::vector<uint8_t>& file, int i, const std::string& name,
                           uint32_t score, uint32_t level) {
    ASSERT_EQ(file.size(), size_t(5 * kRecordBytes));
    const StoredEntry e = Entry(file, i);
    EXPECT_EQ(e.name, name) << "entry " << i;
    EXPECT_TRUE(e.nameFieldClean) << "entry " << i;
    EXPECT_EQ(e.score, score) << "entry " << i;
    EXPECT_EQ(e.level, level) << "entry " << i;
    EXPECT_EQ(e.nameCheck, Check(e.name)) << "entry " << i;
    EXPECT_EQ(e.scoreCheck, Check(std::to_string(int32_t(e.score)))) << "entry " << i;
    EXPECT_EQ(e.uploaded, 0) << "entry " << i;
    EXPECT_EQ(e.onlineId, -1) << "entry " << i;
}

// "hsdefault.dat" as it holds a name: its length plus one, the name and its NUL.
inline std::vector<uint8_t> DefaultName(const std::string& name) {
    const std::string file =
        std::string(1, char(name.size() + 1)) + std::string(3, '\0') + name + std::string(1, '\0');
    return std::vector<uint8_t>(file.begin(), file.end());
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits for a frame that passes the test.
inline bool WaitForFrame(CProgramRun* run, double seconds,
                         const std::function<bool(const CFrame&)>& test, CFrame* found) {
    return PollFor(seconds, [&] { return run->Grab(found) && test(*found); });
}

// The frames of a game-over screen until the screen that follows it shows, and the one of them
// in which the picture is brightest.
struct GameOverWatch {
    std::vector<CFrame> frames;
    size_t brightest = 0;
};

inline GameOverWatch Watch(std::vector<CFrame> frames) {
    GameOverWatch w;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (IsGameOver(frames[i]) &&
            frames[i].Mean(kGameOverLetters) > frames[w.brightest].Mean(kGameOverLetters))
            w.brightest = i;
    }
    w.frames = std::move(frames);
    return w;
}

// The first and last columns of the box in which a pixel stands out from the clear colour.
inline std::pair<int, int> LitColumns(const CFrame& f, const Box& box) {
    const int grey[3] = {f.R(20, 590), f.G(20, 590), f.B(20, 590)};
    int first = box.x1, last = box.x0 - 1;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const int d = std::abs(f.R(x, y) - grey[0]) + std::abs(f.G(x, y) - grey[1]) +
                          std::abs(f.B(x, y) - grey[2]);
            if (d > 60) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// The lit columns of the name entry's title line.
const Box kEntryTitleLine = {100, 64, 700, 100};

// Expects the default entries from index first on, moved down by the entries above them.
inline void ExpectDefaults(const std::vector<uint8_t>& file, int first) {
    const std::pair<const char*, uint32_t> defaults[] = {
        {"Velnia", 10000}, {"Jastu", 7500}, {"Orvik", 5000}, {"Pemm", 2500}, {"Holly", 1000}};
    for (int i = first; i < 5; ++i) {
        const StoredEntry e = Entry(file, i);
        EXPECT_EQ(e.name, defaults[i - first].first) << "entry " << i;
        EXPECT_EQ(e.score, defaults[i - first].second) << "entry " << i;
        EXPECT_EQ(e.level, 0u) << "entry " << i;
        EXPECT_EQ(e.uploaded, 1) << "entry " << i;
        EXPECT_EQ(e.onlineId, -1) << "entry " << i;
        EXPECT_EQ(e.nameCheck, Check(e.name)) << "entry " << i;
        EXPECT_EQ(e.scoreCheck, Check(std::to_string(e.score))) << "entry " << i;
    }
}

// Which table rows change over a burst of frames.
inline std::vector<int> BlinkingRows(const std::vector<CFrame>& burst) {
    std::vector<int> rows;
    for (int i = 0; i < 5; ++i) {
        for (const CFrame& f : burst) {
            if (f.Difference(burst.front(), TableRow(i)) > 4.0) {
                rows.push_back(i);
                break;
            }
        }
    }
    return rows;
}

inline std::vector<CFrame> Burst(CProgramRun* run, double seconds) {
    std::vector<CFrame> frames;
    const double end = run->Seconds() + seconds;
    CFrame f;
    while (run->Seconds() < end) {
        if (run->Grab(&f))
            frames.push_back(f);
    }
    return frames;
}

// Types the text and waits until the name line has changed and then stayed the same for a second,
// so that a program slowed by a loaded machine has drawn the last character; the settled frame.
inline CFrame TypeName(CProgramRun* run, const CFrame& before, const std::string& utf8) {
    EXPECT_TRUE(CProgramRun::Xdo({"type", "--delay", "60", utf8}));
    CFrame typed;
    EXPECT_TRUE(WaitForFrame(
        run, 5.0, [&](const CFrame& f) { return f.Difference(before, kEntryNameLeft) > 0.3; },
        &typed))
        << "the typed name did not show";
    double since = typed.seconds;
    EXPECT_TRUE(PollFor(10.0, [&] {
        CFrame again;
        if (!run->Grab(&again))
            return false;
        if (again.Difference(typed, kEntryNameLeft) > 0.1) {
            typed = again;
            since = again.seconds;
        }
        return again.seconds - since > 1.0;
    })) << "the name line did not settle";
    return typed;
}

// A record as "hs.dat" holds it, uploaded and without an online id.
inline std::vector<uint8_t> RawRecord(const std::string& name, const std::string& online,
                                      uint32_t score, uint32_t level, uint32_t nameCheck,
                                      uint32_t scoreCheck) {
    std::vector<uint8_t> r(kRecordBytes, 0);
    std::memcpy(r.data(), name.data(), std::min<size_t>(name.size(), 19));
    std::memcpy(r.data() + 19, online.data(), std::min<size_t>(online.size(), 21));
    const uint32_t fields[4] = {nameCheck, score, scoreCheck, level};
    for (int k = 0; k < 4; ++k) {
        for (int b = 0; b < 4; ++b)
            r[size_t(40 + 4 * k + b)] = uint8_t(fields[k] >> (8 * b));
    }
    r[56] = 1;
    for (int b = 0; b < 4; ++b)
        r[size_t(60 + b)] = 0xFF;
    return r;
}

// "hsdefault.dat" with the count and then the bytes, whatever they are.
inline std::vector<uint8_t> CountedName(int32_t count, const std::string& bytes) {
    std::string file(4, '\0');
    for (int b = 0; b < 4; ++b)
        file[size_t(b)] = char(uint8_t(uint32_t(count) >> (8 * b)));
    file += bytes;
    return std::vector<uint8_t>(file.begin(), file.end());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
