// Windows-form paths on a real directory: NativePath, the directory search, the working
// directory and reading files.
#include "platform/win32.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds a small tree with names in mixed case and makes it the working directory, so the tests
// can use relative Windows paths in any spelling. The tree is made anew for each test, so files
// added by one are not seen by another.
class FilesTest : public ::testing::Test {
protected:
    FilesTest() : cwd_(dir_.Path()) {
        dir_.Write("Data/Gfx.BND", std::string(1000, 'g'));
        dir_.Write("exact.txt", "e");
        dir_.Write("sub/Inner/file.TXT", "deep");
        dir_.Write("plugins/Easel.dil", "easel");
        dir_.Write("plugins/second.DIL", "second plug-in");
        dir_.Write("plugins/readme.txt", "not a plug-in");
        dir_.Write("plugins/Makefile", "no extension");
        // A directory whose name matches *.dil, to show that a search reports it and that opening
        // it as a file fails.
        dir_.MakeDir("plugins/folder.dil");
    }

    // Every name a search reports, in order, with a trailing slash for directories.
    std::vector<std::string> Search(const std::string& pattern) {
        // Runs a search from start to end and closes it. No match gives an empty list, and then
        // there is no handle to close.
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do {
            std::string name = data.cFileName;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                name += "/";
            names.push_back(name);
        } while (FindNextFileA(find, &data));
        EXPECT_FALSE(FindNextFileA(find, &data)) << "a finished search stays finished";
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    // Must stay above cwd_: members are built in this order and destroyed in reverse. cwd_ needs
    // the path of dir_, and it has to go before the directory does.
    TempDir dir_;
    ScopedWorkingDir cwd_;
};

TEST_F(FilesTest, NativePathFindsEachComponentIgnoringCase) {
    // Windows spelling on the left, expected native path on the right. Backslashes become slashes
    // and a doubled separator becomes one, while a leading "./" and a trailing slash are kept.
    const std::pair<std::string, std::string> cases[] = {
        {".\\data\\gfx.bnd", "./Data/Gfx.BND"},
        {"DATA/GFX.bnd", "Data/Gfx.BND"},
        {"data\\\\gfx.bnd", "Data/Gfx.BND"},
        {"exact.txt", "exact.txt"},
        {"EXACT.TXT", "exact.txt"},
        {"SUB\\inner\\File.txt", "sub/Inner/file.TXT"},
        {".\\", "./"},
        {".\\Plugins\\", "./plugins/"},
        {"", ""},
        // What does not exist is kept as written, from the first missing component on.
        {"data\\Missing.bnd", "Data/Missing.bnd"},
        {"Missing\\GFX.BND", "Missing/GFX.BND"},
        {"sub\\..\\EXACT.TXT", "sub/../exact.txt"},
    };
    for (const auto& [windows, native] : cases)
        EXPECT_EQ(platform::NativePath(windows), native) << "for \"" << windows << "\"";
    EXPECT_EQ(platform::NativePath(dir_.Path() + "\\DATA\\gfx.bnd"), dir_.Path() + "/Data/Gfx.BND");
}

TEST_F(FilesTest, NativePathPrefersTheExactNameAndElseTheFirstInByteOrder) {
    // Two names that differ in case alone. CASE.TXT equals neither, so byte order decides: 'C' is
    // 0x43 and 'c' is 0x63, which puts Case.txt first.
    dir_.Write("twins/Case.txt", "upper");
    dir_.Write("twins/case.txt", "lower");
    EXPECT_EQ(platform::NativePath("twins\\case.txt"), "twins/case.txt");
    EXPECT_EQ(platform::NativePath("twins\\Case.txt"), "twins/Case.txt");
    EXPECT_EQ(platform::NativePath("twins\\CASE.TXT"), "twins/Case.txt");
}

TEST_F(FilesTest, SearchMatchesWildcardsIgnoringCaseAndReportsDirectories) {
    // As on Windows, *.* and makefile.* also match a name without a dot. The results come sorted
    // without regard to case, folder.dil before Makefile, and "." and ".." are not among them. A
    // search stays in its own directory, so *.bnd does not find the file in Data.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {".\\plugins\\*.dil", {"Easel.dil", "folder.dil/", "second.DIL"}},
        {"PLUGINS\\*.DIL", {"Easel.dil", "folder.dil/", "second.DIL"}},
        {"plugins\\?asel.dil", {"Easel.dil"}},
        {"plugins\\s*", {"second.DIL"}},
        {"plugins\\*", {"Easel.dil", "folder.dil/", "Makefile", "readme.txt", "second.DIL"}},
        {"plugins\\*.*", {"Easel.dil", "folder.dil/", "Makefile", "readme.txt", "second.DIL"}},
        {"plugins\\makefile.*", {"Makefile"}},
        {"*.bnd", {}},
        {"data\\*.bnd", {"Gfx.BND"}},
        {"plugins\\*.xyz", {}},
        {"nowhere\\*.dil", {}},
        {"*.txt", {"exact.txt"}},
    };
    for (const auto& [pattern, names] : cases)
        EXPECT_EQ(Search(pattern), names) << "for \"" << pattern << "\"";
}

TEST_F(FilesTest, SearchWithoutWildcardFindsThatOneEntryUnderItsRealName) {
    // The reported name is the one on disk, not the one asked for. A pattern ending in a separator
    // has no last component to look for and finds nothing, although the directory exists.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {".\\gfx.bnd", {}},
        {".\\data\\gfx.bnd", {"Gfx.BND"}},
        {"PLUGINS", {"plugins/"}},
        {"plugins\\FOLDER.DIL", {"folder.dil/"}},
        {"sub\\inner\\file.txt", {"file.TXT"}},
        {"plugins\\", {}},
        {"missing.txt", {}},
    };
    for (const auto& [pattern, names] : cases)
        EXPECT_EQ(Search(pattern), names) << "for \"" << pattern << "\"";
}

TEST_F(FilesTest, SearchGivesTheSizeInBothHalves) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("data\\gfx.bnd", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 1000u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(find);

    // A sparse file past 4 GiB costs no disk space.
    std::string big = dir_.Path() + "/big.bin";
    int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift because 5 << 30 does not fit in an int. ftruncate extends
    // the file without writing any data.
    ASSERT_EQ(ftruncate(fd, (off_t)5 << 30), 0);
    close(fd);
    find = FindFirstFileA("BIG.BIN", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // 5 GiB is one times 4 GiB, the high half, plus 1 GiB, which is 1 << 30 in the low half.
    EXPECT_EQ(data.nFileSizeHigh, 1u);
    EXPECT_EQ(data.nFileSizeLow, 1u << 30);
    FindClose(find);
}

TEST_F(FilesTest, ClosedOrFailedSearchHandlesAreRefused) {
    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA("nothing*", &data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    HANDLE find = FindFirstFileA("*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The first close succeeds and ends the handle's life; closing it again or searching on with
    // it must return false.
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find));
    EXPECT_FALSE(FindNextFileA(find, &data));
}

TEST_F(FilesTest, CurrentDirectoryFollowsWindowsBufferRules) {
    std::string cwd = std::filesystem::current_path().string();
    char buffer[4096];
    // On success the result is the length without the terminator, so it differs by one from the
    // size reported for a buffer that is too small.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), cwd.size());
    EXPECT_EQ(std::string(buffer), cwd);

    // Too small: the size needed with its terminator, and the buffer untouched.
    char small[4] = {'x', 'x', 'x', 0};
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), cwd.size() + 1);
    EXPECT_STREQ(small, "xxx");
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), cwd.size() + 1);
    // A size equal to the length lacks room for the terminator and counts as too small; one more
    // is exactly enough.
    EXPECT_EQ(GetCurrentDirectoryA((DWORD)cwd.size(), buffer), cwd.size() + 1);
    EXPECT_EQ(GetCurrentDirectoryA((DWORD)cwd.size() + 1, buffer), cwd.size());
}

TEST_F(FilesTest, ReadsAWholeFileThroughAWindowsPath) {
    std::string bytes;
    // Since 7 is odd, i * 7 runs through all 256 byte values, zeros and line ends included, so any
    // translation or early stop while reading would show.
    for (int i = 0; i < 1000; ++i)
        bytes.push_back((char)(i * 7));
    dir_.Write("Data/Sounds.bnd", bytes);
    HANDLE file = CreateFileA(".\\data\\SOUNDS.BND", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts at 99 so that the zero expected below proves the high half was written.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 1000u);
    EXPECT_EQ(high, 0u);
    // Larger than the file: asking for 1200 bytes must succeed and report the 1000 that exist.
    std::string read(1200, '\0');
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, read.data(), 1200, &got, nullptr));
    EXPECT_EQ(got, 1000u);
    EXPECT_EQ(read.substr(0, 1000), bytes);
    // At the end: success with nothing read.
    EXPECT_TRUE(ReadFile(file, read.data(), 10, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(CloseHandle(file));
    // Once closed, the handle is refused by each call: a second close, the size query and a read.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(ReadFile(file, read.data(), 10, &got, nullptr));
}

TEST_F(FilesTest, AnEmptyFileHasSizeZero) {
    dir_.Write("empty.bnd", "");
    HANDLE file = CreateFileA("EMPTY.bnd", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 0u);
    char c;
    // Starts non-zero, so the check below shows that ReadFile sets the count even when there is
    // nothing to read.
    DWORD got = 5;
    EXPECT_TRUE(ReadFile(file, &c, 1, &got, nullptr));
    EXPECT_EQ(got, 0u);
    CloseHandle(file);
}

TEST_F(FilesTest, OpeningFailsForWhatIsNotAnExistingFile) {
    // One missing name, two directories that do exist, the first in another case, and an empty
    // name.
    const char* names[] = {"missing.bnd", "data", "plugins\\folder.dil", ""};
    for (const char* name : names)
        EXPECT_EQ(CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << name;
}

TEST_F(FilesTest, OpeningInAnyOtherWayIsReportedAsUnsupported) {
    struct Case {
        DWORD access;
        DWORD disposition;
        DWORD flags;
    };
    // Each case departs from the supported call, reading an existing file without special flags,
    // in one argument. The value 0x40000000 appears twice with different meanings: write access in
    // the first field, overlapped mode in the last.
    const Case cases[] = {
        {0x40000000u, OPEN_EXISTING, 0}, // GENERIC_WRITE
        {GENERIC_READ | 0x40000000u, OPEN_EXISTING, 0},
        {GENERIC_READ, 2, 0},                       // CREATE_ALWAYS
        {GENERIC_READ, 4, 0},                       // OPEN_ALWAYS
        {GENERIC_READ, OPEN_EXISTING, 0x40000000u}, // overlapped
    };
    for (const Case& c : cases) {
        // The refusal is reported on standard error, so that has to be captured around the call.
        testing::internal::CaptureStderr();
        HANDLE file =
            CreateFileA("exact.txt", c.access, 0, nullptr, c.disposition, c.flags, nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(file, INVALID_HANDLE_VALUE);
        EXPECT_NE(err.find("CreateFileA: not supported"), std::string::npos) << err;
    }
    // The file still holds its single byte, so none of the refused calls emptied or extended it.
    EXPECT_EQ(std::filesystem::file_size(dir_.Path() + "/exact.txt"), 1u) << "nothing written";
}

} // namespace
