// The archive check on real files: check values of whole files, files that cannot be read
// whole, and the two archives of the working directory against their expected values.
#include "archive_check.h"

#include "bnd_writer.h"
#include "crc32.h"
#include "game_fakes.h"
#include "game_settings.h"
#include "support/temp_dir.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// An archive our packer writes, with content that belongs to no delivered archive.
void WriteStrangerArchive(const fs::path& path) {
    std::vector<BndMember> members = {{"stranger.txt", {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'}}};
    ASSERT_TRUE(WriteArchive(path.string(), members));
}

} // namespace

TEST(FileCrc32, IsTheComplementOfTheStandardCrcOfTheWholeFile) {
    TempWorkDir dir;
    std::vector<uint8_t> large(300000);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = uint8_t(i * 7 + (i >> 9));
    const std::vector<std::vector<uint8_t>> contents = {
        {}, {0x00}, {0xFF}, {'1', '2', '3', '4', '5', '6', '7', '8', '9'}, large};
    for (const auto& bytes : contents) {
        WriteFileBytes("file.bin", bytes);
        EXPECT_EQ(FileCrc32(".\\file.bin"), ~Crc32(bytes.data(), bytes.size()))
            << bytes.size() << " bytes";
    }
}

TEST(FileCrc32, EdgeValues) {
    TempWorkDir dir;
    WriteFileBytes("empty.bnd", {});
    EXPECT_EQ(FileCrc32(".\\empty.bnd"), 0xFFFFFFFFu);
    // T[0xFF] XOR 0x00FFFFFF.
    WriteFileBytes("zero.bnd", {0x00});
    EXPECT_EQ(FileCrc32(".\\zero.bnd"), 0x2D02EF8Du ^ 0x00FFFFFFu);
    // The standard check value of "123456789" is 0xCBF43926.
    WriteFileBytes("digits.bnd", {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
    EXPECT_EQ(FileCrc32(".\\digits.bnd"), ~0xCBF43926u);
}

TEST(FileCrc32, GivesNoValueForWhatCannotBeReadWhole) {
    TempWorkDir dir;
    fs::create_directory("folder.bnd");
    EXPECT_EQ(FileCrc32(".\\missing.bnd"), 0xFFFFFFFFu);
    EXPECT_EQ(FileCrc32(".\\folder.bnd"), 0xFFFFFFFFu);
}

TEST(FileCrc32, AShortReadGivesNoValue) {
    // Kernel attribute files claim a page but deliver a few bytes: a real short read.
    const char* path = "/sys/devices/system/cpu/online";
    ASSERT_GT(fs::file_size(path), ReadFileBytes(path).size()) << path << " must read short";
    EXPECT_EQ(FileCrc32(path), 0xFFFFFFFFu);
}

TEST(DiskFileExists, SeesFilesAndFoldersOnDiskOnly) {
    TempWorkDir dir;
    WriteFileBytes("gfx.bnd", {1, 2, 3});
    fs::create_directory("sounds.bnd");
    EXPECT_TRUE(DiskFileExists(".\\gfx.bnd"));
    EXPECT_TRUE(DiskFileExists(".\\sounds.bnd"));
    EXPECT_FALSE(DiskFileExists(".\\music.bnd"));
}

TEST(CheckDataArchives, PassesWithoutArchives) {
    TempWorkDir dir;
    EXPECT_TRUE(CheckDataArchives());
}

TEST(CheckDataArchives, FailsOnAnyArchiveThatDoesNotMatch) {
    struct Case {
        const char* name;
        int kind; // 0 a stranger archive, 1 an empty file, 2 a folder
    };
    const Case cases[] = {{"gfx.bnd", 0},    {"sounds.bnd", 0}, {"gfx.bnd", 1},
                          {"sounds.bnd", 1}, {"gfx.bnd", 2},    {"sounds.bnd", 2}};
    for (const Case& c : cases) {
        TempWorkDir dir;
        if (c.kind == 0)
            WriteStrangerArchive(c.name);
        else if (c.kind == 1)
            WriteFileBytes(c.name, {});
        else
            fs::create_directory(c.name);
        const char* failed = nullptr;
        EXPECT_FALSE(CheckDataArchives(&failed)) << c.name << " kind " << c.kind;
        EXPECT_STREQ(failed, c.name) << "kind " << c.kind;
    }
    // Both damaged: the graphics archive, checked first, is the one named.
    TempWorkDir dir;
    WriteStrangerArchive("gfx.bnd");
    WriteStrangerArchive("sounds.bnd");
    const char* failed = nullptr;
    EXPECT_FALSE(CheckDataArchives(&failed));
    EXPECT_STREQ(failed, "gfx.bnd");
}

TEST(CheckDataArchives, PassesWithTheDeliveredArchives) {
    fs::path run = RUN_DIR;
    for (int present = 1; present <= 3; ++present) {
        TempWorkDir dir;
        if (present & 1)
            fs::copy_file(run / "gfx.bnd", "gfx.bnd");
        if (present & 2)
            fs::copy_file(run / "sounds.bnd", "sounds.bnd");
        EXPECT_TRUE(CheckDataArchives()) << "archives " << present;
    }
    // Each archive is checked against its own value: swapped names fail.
    TempWorkDir dir;
    fs::copy_file(run / "gfx.bnd", "sounds.bnd");
    fs::copy_file(run / "sounds.bnd", "gfx.bnd");
    EXPECT_FALSE(CheckDataArchives());
}
