// The local high-score list: defaults, the 64-byte record, check values, insertion, the upload
// and show queries, and "hs.dat" files that are missing, short, long, unterminated, unopenable
// or unwritable.
#include "highscore.h"

#include "check_value.h"
#include "game_fakes.h"
#include "game_globals.h"
#include "game_settings.h"
#include "support/temp_dir.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The failure tests look these texts up in the log, so rewording either message in the class makes
// them fail.
const char* const kSaveFailed = "CHighscore::File_Save FAILED couldn't save high score list";
const char* const kLoadFailed = "CHighscore::File_Load FAILED couldn't load high score list";

// The check step computed bit by bit, independent of the table.
uint32_t BitwiseStep(uint8_t byte, uint32_t value) {
    // The byte is folded into the low bits, then eight right shifts follow, each XORing in the
    // reflected CRC-32 polynomial when the bit shifted out was 1. The complement is part of every
    // step, whereas plain CRC-32 complements only around the whole text, so a stock CRC-32 gives
    // other results for longer texts.
    uint32_t v = value ^ byte;
    for (int k = 0; k < 8; ++k)
        v = (v & 1) ? (v >> 1) ^ 0xEDB88320u : v >> 1;
    return ~v;
}

// The last complement cancels the one made by the final step. With no characters no step runs, and
// the result is simply ~start.
uint32_t BitwiseString(const std::string& text, uint32_t start) {
    uint32_t v = start;
    for (char c : text)
        v = BitwiseStep(uint8_t(c), v);
    return ~v;
}

// Low byte first: 0x04030201 is stored as 01 02 03 04. Nothing is appended, so the vector must
// already hold at + 4 bytes.
void PutU32(std::vector<uint8_t>* bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        (*bytes)[at + i] = uint8_t(v >> (8 * i));
}

// The 64 bytes a record with these values must have.
std::vector<uint8_t> Record(const std::string& name, const std::string& onlineName,
                            uint32_t nameCheck, uint32_t score, uint32_t scoreCheck, uint32_t level,
                            uint8_t uploaded, int32_t onlineId) {
    // Starting from zeros pads short names and leaves the reserved bytes 57 to 59 at 0. The
    // minimums below keep a long name inside its own field; a name of 19 or more characters fills
    // it with no terminator.
    std::vector<uint8_t> r(64, 0);
    std::memcpy(r.data(), name.data(), std::min<size_t>(name.size(), 19));
    std::memcpy(r.data() + 19, onlineName.data(), std::min<size_t>(onlineName.size(), 21));
    PutU32(&r, 40, nameCheck);
    PutU32(&r, 44, score);
    PutU32(&r, 48, scoreCheck);
    PutU32(&r, 52, level);
    r[56] = uploaded;
    PutU32(&r, 60, uint32_t(onlineId));
    return r;
}

// The score's check runs over its decimal text, "10000" for 10000, not over its four bytes. With
// uploaded at 1 and online id -1, a default is neither offered for upload nor counted as ranked.
std::vector<uint8_t> DefaultRecord(const std::string& name, uint32_t score) {
    return Record(name, "", BitwiseString(name, CHECK_VALUE_START), score,
                  BitwiseString(std::to_string(score), CHECK_VALUE_START), 0, 1, -1);
}

std::vector<uint8_t> DefaultFile() {
    std::vector<uint8_t> file;
    // Highest score first. The positions expected by the insertion tests follow from these five
    // values.
    const std::pair<const char*, uint32_t> defaults[] = {
        {"Velnia", 10000}, {"Jastu", 7500}, {"Orvik", 5000}, {"Pemm", 2500}, {"Holly", 1000}};
    for (const auto& d : defaults) {
        std::vector<uint8_t> r = DefaultRecord(d.first, d.second);
        file.insert(file.end(), r.begin(), r.end());
    }
    return file;
}

// Lists are compared as written records, so padding or member layout in the struct cannot affect
// the result.
std::vector<uint8_t> ListBytes(const CHighscore& list) {
    std::vector<uint8_t> bytes(HIGHSCORE_FILE_SIZE);
    for (int i = 0; i < HIGHSCORE_COUNT; ++i)
        WriteHighscoreRecord(list.entries[i], bytes.data() + i * HIGHSCORE_RECORD_SIZE);
    return bytes;
}

// A list file of five players' records, each field distinct.
std::vector<uint8_t> PlayerFile() {
    std::vector<uint8_t> file;
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        std::string name = "Player" + std::to_string(i);
        // Scores fall from 90000 to 86000. Odd records are uploaded with ids 501 and 503, even
        // ones still wait with id -1. The check values are not computed from name and score, so a
        // load that recomputed them or refused mismatches would break the byte comparisons.
        std::vector<uint8_t> r =
            Record(name, "Online" + std::to_string(i), 0x1000u + i, 90000u - 1000u * i, 0x2000u + i,
                   10u + i, uint8_t(i & 1), i & 1 ? 500 + i : -1);
        r[57] = uint8_t(0xA0 + i); // reserved bytes are carried as loaded
        file.insert(file.end(), r.begin(), r.end());
    }
    return file;
}

// Each test gets a fresh fixture and starts without an "hs.dat". The two globals point at members
// of this object, so they must not be used once the test is over.
class HighscoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting comes first so that it cannot undo the two assignments after it.
        ResetGameGlobals();
        g_fileSystem = &files;
        g_log = &log;
    }
    void TearDown() override { ResetGameGlobals(); }

    TempWorkDir dir;
    CDiskFileSystemManager files;
    CLineLog log;
    CHighscore list;
};

} // namespace

TEST(CheckValue, MatchesTheBitwiseSteps) {
    // The last text has bytes above 0x7F, which are negative where char is signed; a table lookup
    // that forgot to convert them to unsigned would go wrong here.
    const std::string texts[] = {"", "0", "Velnia", "Holly", "-1294967296", "\xC4\xC5\xD6"};
    const uint32_t starts[] = {CHECK_VALUE_START, 0u, 0xFFFFFFFFu};
    for (uint32_t start : starts) {
        for (const std::string& text : texts)
            EXPECT_EQ(CheckValue_String(text.c_str(), start), BitwiseString(text, start))
                << text << " from " << start;
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(CheckValue_Step(uint8_t(b), start), BitwiseStep(uint8_t(b), start));
    }
    EXPECT_EQ(CheckValue_String("", CHECK_VALUE_START), ~CHECK_VALUE_START);
}

TEST(CheckValue, NumbersAreTheirSignedDecimalText) {
    struct Case {
        int32_t number;
        const char* text;
    };
    // 3000000000 does not fit an int32_t and becomes 3000000000 - 4294967296 = -1294967296.
    // INT32_MIN is listed because it has no positive counterpart, so a conversion that negates
    // first would overflow.
    const Case cases[] = {{0, "0"},
                          {7, "7"},
                          {10000, "10000"},
                          {-5, "-5"},
                          {int32_t(3000000000u), "-1294967296"},
                          {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckValue_Int(c.number, CHECK_VALUE_START),
                  CheckValue_String(c.text, CHECK_VALUE_START))
            << c.text;
}

TEST(HighscoreRecord, IsSixtyFourBytesFieldByField) {
    HighscoreEntry entry{};
    // Both names fill their fields exactly and the literal's NUL is left out, so a writer that
    // forces a terminator is caught.
    std::memcpy(entry.name, "ABCDEFGHIJKLMNOPQRS", 19);
    std::memcpy(entry.onlineName, "abcdefghijklmnopqrstu", 21);
    entry.nameCheck = 0x04030201u;
    entry.score = 0x08070605u;
    entry.scoreCheck = 0x0C0B0A09u;
    // From nameCheck to the reserved bytes the values count up from 0x01 to 0x14 in file order, so
    // a swapped field or a wrong byte order shows at once. The id -2 follows as FE FF FF FF.
    entry.level = 0x100F0E0Du;
    entry.uploaded = 0x11;
    entry.reserved[0] = 0x12;
    entry.reserved[1] = 0x13;
    entry.reserved[2] = 0x14;
    entry.onlineId = -2;

    std::vector<uint8_t> expected = {
        'A',  'B',  'C',  'D',  'E',  'F',  'G',  'H',  'I',  'J',  'K',  'L',  'M',
        'N',  'O',  'P',  'Q',  'R',  'S',  'a',  'b',  'c',  'd',  'e',  'f',  'g',
        'h',  'i',  'j',  'k',  'l',  'm',  'n',  'o',  'p',  'q',  'r',  's',  't',
        'u',  0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
        0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0xFE, 0xFF, 0xFF, 0xFF};
    std::vector<uint8_t> bytes(64);
    WriteHighscoreRecord(entry, bytes.data());
    EXPECT_EQ(bytes, expected);

    HighscoreEntry back{};
    ReadHighscoreRecord(bytes.data(), &back);
    std::vector<uint8_t> again(64);
    WriteHighscoreRecord(back, again.data());
    EXPECT_EQ(again, expected);
    EXPECT_EQ(back.onlineId, -2);
    EXPECT_EQ(back.level, 0x100F0E0Du);
}

TEST_F(HighscoreTest, DefaultsAreFiveUploadedScoresWithTheirChecks) {
    list.SetDefaults();
    EXPECT_EQ(ListBytes(list), DefaultFile());
    EXPECT_EQ(list.GetCount(), 5);
    // One less than the 19-byte name field, which leaves room for the terminator.
    EXPECT_EQ(list.GetMaxNameLength(), 18);
    EXPECT_STREQ(list.entries[0].GetName().text, "Velnia");
    EXPECT_STREQ(list.entries[4].GetName().text, "Holly");
}

// A missing file is a normal start: Init succeeds, nothing is logged and no file is made. A
// lastIndex of -1 means that no entry has been inserted.
TEST_F(HighscoreTest, WithoutAFileTheDefaultsStayInMemoryOnly) {
    EXPECT_TRUE(list.Init("hs.dat"));
    EXPECT_EQ(list.fileName, "hs.dat");
    EXPECT_EQ(list.lastIndex, -1);
    EXPECT_EQ(ListBytes(list), DefaultFile());
    EXPECT_FALSE(fs::exists("hs.dat"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(HighscoreTest, ScoresEnterByStrictlyGreaterScore) {
    struct Case {
        uint32_t score;
        int position;
        const char* dropped; // the default that leaves the list
    };
    // A tie ranks below the entry already there: 2500 goes to 4, under the default 2500 at 3,
    // while 2501 takes 3. A tie with the last score, 1000, does not enter at all. 0xFFFFFFFF must
    // come first, which fails if scores are compared as signed numbers.
    const Case cases[] = {{0, -1, nullptr},    {1000, -1, nullptr},      {1001, 4, "Holly"},
                          {2500, 4, "Holly"},  {2501, 3, "Holly"},       {10000, 1, "Holly"},
                          {10001, 0, "Holly"}, {0xFFFFFFFFu, 0, "Holly"}};
    for (const Case& c : cases) {
        CHighscore fresh;
        fresh.Init("hs.dat");
        EXPECT_EQ(fresh.FindPosition(c.score), c.position) << c.score;
        EXPECT_EQ(fresh.Insert(c.score, 3, "New"), c.position >= 0) << c.score;
        if (c.position < 0) {
            EXPECT_EQ(ListBytes(fresh), DefaultFile()) << c.score;
            EXPECT_EQ(fresh.lastIndex, -1);
            EXPECT_FALSE(fs::exists("hs.dat")) << "nothing is written for " << c.score;
            continue;
        }
        EXPECT_EQ(fresh.lastIndex, c.position);
        EXPECT_EQ(fresh.entries[c.position].score, c.score);
        for (const HighscoreEntry& e : fresh.entries)
            EXPECT_STRNE(e.GetName().text, c.dropped) << c.score;
        EXPECT_EQ(ReadFileBytes("hs.dat"), ListBytes(fresh));
        // The next case has to load the defaults again, not the list just saved.
        fs::remove("hs.dat");
    }
}

TEST_F(HighscoreTest, InsertionMovesWholeRecordsDown) {
    WriteFileBytes("hs.dat", PlayerFile());
    list.Init("hs.dat");
    std::vector<uint8_t> before = ListBytes(list);
    // 95000 beats the top score of 90000, so the new record takes index 0 and the other four kept
    // records each move down by 64 bytes.
    ASSERT_TRUE(list.Insert(95000, 12, "Winner"));

    std::vector<uint8_t> after = ReadFileBytes("hs.dat");
    ASSERT_EQ(after.size(), 320u);
    // Records 0..3 are now at 1..4, every byte of them; record 4 is gone.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 256, after.begin() + 64));
    const HighscoreEntry& made = list.entries[0];
    EXPECT_STREQ(made.GetName().text, "Winner");
    EXPECT_EQ(made.score, 95000u);
    EXPECT_EQ(made.level, 12u);
    EXPECT_EQ(made.uploaded, 0);
    EXPECT_EQ(made.onlineId, -1);
    EXPECT_EQ(made.nameCheck, BitwiseString("Winner", CHECK_VALUE_START));
    EXPECT_EQ(made.scoreCheck, BitwiseString("95000", CHECK_VALUE_START));
    EXPECT_EQ(list.lastIndex, 0);
    // The name field holds the name and zeros only.
    for (int i = 6; i < 19; ++i)
        EXPECT_EQ(made.name[i], 0);
    list.ResetLastIndex();
    EXPECT_EQ(list.lastIndex, -1);
}

TEST_F(HighscoreTest, InsertKeepsAtMostEighteenCharactersAndTerminates) {
    struct Case {
        std::string given;
        std::string kept;
    };
    // The last name is built with an explicit length so that it really contains a NUL; only the
    // part before it is kept.
    const Case cases[] = {{"", ""},
                          {"Al", "Al"},
                          {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR"},
                          {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQR"},
                          {std::string("Ab\0cd", 5), "Ab"}};
    // The score rises by one per case because a tie would rank below the previous entry, and the
    // checks below read index 0.
    uint32_t score = 20000;
    list.Init("hs.dat");
    for (const Case& c : cases) {
        ASSERT_TRUE(list.Insert(score++, 1, c.given));
        const HighscoreEntry& e = list.entries[0];
        EXPECT_EQ(e.name[18], '\0');
        EXPECT_EQ(std::string(e.name), c.kept);
        // The check covers the name as kept, not as given; otherwise a shortened name would not
        // match its own check value.
        EXPECT_EQ(e.nameCheck, BitwiseString(c.kept, CHECK_VALUE_START));
    }
}

TEST_F(HighscoreTest, UploadAndShowQueries) {
    list.Init("hs.dat");
    EXPECT_EQ(list.GetEntryToUpload(), nullptr);
    EXPECT_EQ(list.GetBestRankedEntry(), nullptr);

    // 6000 lands at index 2, between 7500 and 5000. The defaults above it do not hold back its
    // upload, because their online id is -1.
    ASSERT_TRUE(list.Insert(6000, 4, "Me"));
    // This points into the list itself, so writing through it changes the entry. It names a slot,
    // not a record: after a later Insert another record may stand there.
    HighscoreEntry* first = list.GetEntryToUpload();
    ASSERT_EQ(first, &list.entries[2]);
    EXPECT_EQ(list.GetBestRankedEntry(), nullptr);

    // The online screen writes back what the server gave it.
    first->uploaded = 1;
    first->onlineId = 77;
    list.Save();
    EXPECT_EQ(list.GetEntryToUpload(), nullptr);
    EXPECT_EQ(list.GetBestRankedEntry(), &list.entries[2]);

    // A lower score is not offered while a better one is online; a higher one is.
    ASSERT_TRUE(list.Insert(3000, 4, "Me"));
    EXPECT_EQ(list.GetEntryToUpload(), nullptr);
    // The list is now 10000, 8000, 7500, 6000, 5000. The 3000 has dropped out, and 8000 is offered
    // because it stands above the 6000 that is online.
    ASSERT_TRUE(list.Insert(8000, 5, "Me"));
    EXPECT_EQ(list.GetEntryToUpload(), &list.entries[1]);
    // The uploaded entry moved down with its online id.
    EXPECT_EQ(list.GetBestRankedEntry(), &list.entries[3]);
    EXPECT_EQ(list.entries[3].onlineId, 77);
    EXPECT_EQ(list.entries[3].score, 6000u);

    // What was saved is what loads.
    CHighscore reloaded;
    reloaded.Init("hs.dat");
    EXPECT_EQ(ListBytes(reloaded), ListBytes(list));
}

TEST_F(HighscoreTest, LoadsTheFirstThreeHundredTwentyBytesOfAFile) {
    std::vector<uint8_t> file = PlayerFile();
    WriteFileBytes("hs.dat", file);
    list.Init("hs.dat");
    EXPECT_EQ(ListBytes(list), file);

    std::vector<uint8_t> longer = file;
    // The extra 180 bytes have a filler value, so any of them reaching the list would show.
    longer.resize(500, 0xEE);
    WriteFileBytes("hs.dat", longer);
    CHighscore fromLong;
    fromLong.Init("hs.dat");
    EXPECT_EQ(ListBytes(fromLong), file);
    EXPECT_EQ(fs::file_size("hs.dat"), 500u) << "loading writes nothing";
}

TEST_F(HighscoreTest, AShortFileKeepsTheDefaultOfEveryRecordItDoesNotSupply) {
    const size_t sizes[] = {0, 1, 63, 64, 100, 128, 319};
    std::vector<uint8_t> players = PlayerFile();
    std::vector<uint8_t> defaults = DefaultFile();
    for (size_t size : sizes) {
        WriteFileBytes("hs.dat", std::vector<uint8_t>(players.begin(), players.begin() + size));
        CHighscore fresh;
        fresh.Init("hs.dat");
        // Integer division rounds down to whole records: 63 gives 0, 100 gives 64 and 319 gives
        // 256. A partly present record is dropped and its default stays.
        size_t whole = size / 64 * 64;
        std::vector<uint8_t> expected(players.begin(), players.begin() + whole);
        expected.insert(expected.end(), defaults.begin() + whole, defaults.end());
        EXPECT_EQ(ListBytes(fresh), expected) << size << " bytes";
        // From 64 bytes on, the first player record is loaded, and it does wait for upload, so the
        // query is checked only for smaller files.
        if (size < 64) {
            EXPECT_EQ(fresh.GetEntryToUpload(), nullptr) << "no record of zeros waits, " << size;
        }
    }
}

TEST_F(HighscoreTest, UnterminatedNamesEndAtTheirField) {
    std::vector<uint8_t> file = DefaultFile();
    std::memset(file.data(), 'N', 19);      // name without a NUL
    std::memset(file.data() + 19, 'o', 21); // onlineName without a NUL
    file[40] = 'X';                         // and no NUL after it either
    WriteFileBytes("hs.dat", file);
    list.Init("hs.dat");
    // Read back, a full field gives 19 characters, one more than Insert would store. Running on
    // would bring in the 'o's and then the 'X', which is the first byte of nameCheck.
    EXPECT_EQ(std::string(list.entries[0].GetName().text), std::string(19, 'N'));
    EXPECT_EQ(std::string(list.entries[0].GetOnlineName().text), std::string(21, 'o'));
    // Carried as loaded: saving writes the same bytes back.
    list.Save();
    EXPECT_EQ(ReadFileBytes("hs.dat"), file);
}

TEST_F(HighscoreTest, AnUnopenableFileGivesTheDefaults) {
    WriteFileBytes("hs.dat", PlayerFile());
    // The file exists but opening it fails. Unlike a missing file, this must be logged.
    files.unopenable.push_back("hs.dat");
    list.Init("hs.dat");
    EXPECT_TRUE(log.Has(kLoadFailed));
    EXPECT_EQ(ListBytes(list), DefaultFile());
    EXPECT_EQ(list.GetEntryToUpload(), nullptr);
}

TEST_F(HighscoreTest, AFileThatCannotBeReadIsLoggedAndGivesTheDefaults) {
    // A directory under the list's name exists but has no bytes to read as a file.
    fs::create_directory("hs.dat");
    list.Init("hs.dat");
    EXPECT_TRUE(log.Has(kLoadFailed));
    EXPECT_EQ(ListBytes(list), DefaultFile());
    EXPECT_EQ(list.GetEntryToUpload(), nullptr);
}

// Root reads any file, so the refusal is met as the user nobody in a child process.
TEST_F(HighscoreTest, AFileWithoutReadPermissionIsLoggedAndGivesTheDefaults) {
    WriteFileBytes("hs.dat", PlayerFile());
    fs::permissions("hs.dat", fs::perms::none);
    // The directory stays open to other users, so the child is refused by the file's own mode and
    // not by the path to it.
    fs::permissions(".", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // Dropping root cannot be undone in the process that does it, so a child does it and the test
    // process keeps its rights. The child works on a copy of memory and can report only through
    // its exit code.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since setgid is no longer permitted once the root user id is given
        // up. Without root nothing needs dropping: the file's mode refuses its owner too.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        if (std::FILE* probe = std::fopen("hs.dat", "rb")) {
            std::fclose(probe);
            _exit(4); // privileges could not be dropped
        }
        CLineLog childLog;
        g_log = &childLog;
        CHighscore childList;
        childList.Init("hs.dat");
        // _exit skips destructors and exit handlers, so the child neither cleans up the fixture
        // nor runs the rest of the test program a second time.
        _exit(childLog.Has(kLoadFailed) && ListBytes(childList) == DefaultFile() ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this comes before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not logged or not the defaults, 3: no user nobody, "
                                         "4: the file was read without permission";
}

TEST_F(HighscoreTest, SavingLeavesOnlyTheListFile) {
    list.Init("hs.dat");
    ASSERT_TRUE(list.Insert(5555, 2, "Kim"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"hs.dat"});
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(HighscoreTest, AFailedSaveKeepsTheOldListFile) {
    struct Case {
        const char* what;
        void (*arrange)(CDiskFileSystemManager*);
        bool keepsOld; // false: the old list was never a file
    };
    const Case cases[] = {
        {"the temporary file cannot be made",
         [](CDiskFileSystemManager*) { fs::create_directory("hs.dat.tmp"); }, true},
        {"the write fails", [](CDiskFileSystemManager* f) { f->failWrites = true; }, true},
        {"the list cannot be replaced",
         [](CDiskFileSystemManager*) {
             // The list file has to go first, because a directory cannot be created over it. A
             // regular file then cannot take the directory's place.
             fs::remove("hs.dat");
             fs::create_directory("hs.dat");
         },
         false},
    };
    for (const Case& c : cases) {
        // Every case works in a directory of its own, so the obstacles set up by one do not reach
        // the next.
        TempWorkDir caseDir;
        CDiskFileSystemManager caseFiles;
        CLineLog caseLog;
        g_fileSystem = &caseFiles;
        g_log = &caseLog;
        std::vector<uint8_t> old = PlayerFile();
        WriteFileBytes("hs.dat", old);
        CHighscore kept;
        kept.Init("hs.dat");
        // The obstacle is set up only after Init, so the load succeeds and the save inside Insert
        // is what fails.
        c.arrange(&caseFiles);

        // Insert still returns true: its result says that the score entered the list, not that the
        // list was saved.
        ASSERT_TRUE(kept.Insert(99999, 9, "Late")) << c.what;
        EXPECT_TRUE(caseLog.Has(kSaveFailed)) << c.what;
        EXPECT_STREQ(kept.entries[0].GetName().text, "Late") << "memory keeps the change";
        if (c.keepsOld) {
            EXPECT_EQ(ReadFileBytes("hs.dat"), old) << c.what;
        }
        // This asks for a regular file because the first case leaves a directory of that name on
        // purpose.
        EXPECT_FALSE(fs::is_regular_file("hs.dat.tmp")) << c.what;
    }
}
