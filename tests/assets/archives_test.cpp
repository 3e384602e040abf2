// The two archives of the run folder: exactly the files the game asks for, readable through
// the engine's archive file system, and carrying the check values the game is built with.
#include "asset_files.h"

#include "archive_checks.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace {

// Runs one set of tests over each row of a table of archives, then a few tests that stand outside
// it. A row ties an archive's file name to its expected members and its compiled-in check value.
// The tests either mount the archive, and compare names, log lines and contents with the
// inventory, or read its raw bytes for the check value.
struct ArchiveCase {
    const char* file;
    const std::vector<std::string>& (*members)();
    uint32_t check;
};

const ArchiveCase kArchives[] = {
    {"gfx.bnd", GfxMembers, GFX_ARCHIVE_CHECK},
    {"sounds.bnd", SoundMembers, SOUNDS_ARCHIVE_CHECK},
};

// Lets the test library show the file name in its messages instead of the bytes of the struct.
void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.file; }

class DataArchive : public ::testing::TestWithParam<ArchiveCase> {
protected:
    std::string Path() const { return std::string(RUN_DIR) + "/" + GetParam().file; }
};

TEST_P(DataArchive, HoldsExactlyTheInventoryInPackingOrder) {
    MountedArchive archive(Path());
    EXPECT_EQ(archive.Names(), GetParam().members());
}

TEST_P(DataArchive, NamesAreLowerCaseWithoutFolders) {
    MountedArchive archive(Path());
    std::set<std::string> seen;
    for (const std::string& name : archive.Names()) {
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        for (char c : name)
            EXPECT_FALSE(std::isupper((unsigned char)c) || c == '/' || c == '\\') << name;
        // Lookups are exact, so only the lower-case spelling the code uses may match.
        std::string upper = name;
        // Relies on each name holding a letter, if only in its extension: 10000.tga becomes
        // 10000.TGA. A name without letters would stay the same and be found.
        for (char& c : upper)
            c = (char)std::toupper((unsigned char)c);
        EXPECT_FALSE(archive.Has(upper)) << upper;
    }
}

TEST_P(DataArchive, MountLogsThePathThenEveryMember) {
    MountedArchive archive(Path());
    std::vector<std::string> expected = {"CFileSystemZip Added, path: " + Path()};
    for (const std::string& name : GetParam().members())
        expected.push_back(name);
    // Whole lists are compared, so an extra line or a changed order fails as well as a lacking
    // one.
    EXPECT_EQ(archive.LogLines(), expected);
}

TEST_P(DataArchive, MembersReadBackAsTheGeneratedFiles) {
    MountedArchive archive(Path());
    for (const std::string& name : GetParam().members()) {
        std::vector<uint8_t> member;
        ASSERT_TRUE(archive.Read(name, &member)) << name;
        EXPECT_FALSE(member.empty()) << name;
        EXPECT_EQ(member, ReadFileBytes(std::string(ASSETS_OUT_DIR) + "/" + name)) << name;
    }
}

TEST_P(DataArchive, CheckValueCompiledIntoTheGameMatchesTheFile) {
    const std::vector<uint8_t> bytes = ReadFileBytes(Path());
    // With no bytes the check value would be 0xFFFFFFFF, and the comparison below would only hide
    // the real cause.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(FileCheckValue(bytes), GetParam().check);
}

INSTANTIATE_TEST_SUITE_P(
    RunFolder, DataArchive, ::testing::ValuesIn(kArchives),
    [](const ::testing::TestParamInfo<ArchiveCase>& info) {
        // Test names may not contain a dot, so the name is cut there: gfx.bnd gives gfx.
        return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
    });

TEST(DataCheckValue, IsTheComplementOfTheStandardCrc) {
    // The game's register without its final complement: known answers.
    EXPECT_EQ(FileCheckValue({}), 0xFFFFFFFFu);
    const std::string text = "123456789";
    // The usual CRC-32 of these nine digits is 0xCBF43926, so the uncomplemented register is
    // 0x340BC6D9.
    EXPECT_EQ(FileCheckValue(std::vector<uint8_t>(text.begin(), text.end())),
              0xCBF43926u ^ 0xFFFFFFFFu);
}

TEST(DataArchives, ShareNoMemberName) {
    std::set<std::string> gfx(GfxMembers().begin(), GfxMembers().end());
    for (const std::string& name : SoundMembers())
        EXPECT_EQ(gfx.count(name), 0u) << name;
    // The counts have to change together with the inventories.
    EXPECT_EQ(GfxMembers().size(), 46u);
    EXPECT_EQ(SoundMembers().size(), 23u);
}

} // namespace
