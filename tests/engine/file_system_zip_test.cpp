// The archive walk and member files, on archives written by our packer and on hand-made ones.
#include "file_system_zip.h"

#include "archive_bytes.h"
#include "bnd_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Mounts small archives in a fresh temporary folder and compares the entry list, the log lines and
// the members' bytes with what was put in. Well-formed archives come from WriteArchive, while
// RawArchive joins RawMember records whose signature, method, extra field or declared size a test
// can set by hand. The fixture turns the outcome into plain values, so a test mostly mounts, lists
// names and reads members back. Mounting has to come before any lookup, and a file returned by
// OpenFile belongs to the test, which deletes it.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class Archive : public ::testing::Test {
protected:
    TempDir dir;
    // Members are built in the order declared and destroyed in reverse, so dir has to stand before
    // cwd, which takes its path, and archive is gone before the folder is.
    ScopedWorkingDir cwd{dir.Path()};
    CapturedLog log;
    CFileSystemZip archive;

    // A true result says little about the contents, since Mount also returns true for junk, cut
    // and absent archives. Tests must check the entries as well.
    void MountRaw(const std::string& bytes) {
        WriteWholeFile(dir / "test.bnd", bytes);
        EXPECT_TRUE(archive.Mount("test.bnd"));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ArchiveEntry* entry : archive.Entries())
            names.push_back(entry->name);
        return names;
    }

    // Failures come back as text, so one comparison covers them: "(none)" when the name can't be
    // opened, "(short)" when the read fails. A negative size counts as 0, because cast to size_t
    // it would ask for a huge string.
    std::string ReadMember(const std::string& name) {
        IFile* file = archive.OpenFile(name, FILE_READ);
        if (!file)
            return "(none)";
        std::string data((size_t)std::max(file->GetSize(), 0), '\0');
        const bool ok = file->Read(data.data(), (int)data.size());
        delete file;
        return ok ? data : "(short)";
    }
};

TEST_F(Archive, PackedMembersListInOrderAndReadBack) {
    ASSERT_TRUE(WriteArchive("gfx.bnd", {{"mousecursor.tga", Bytes("cursor pixels")},
                                         {"xmasfont.tga", Bytes("font")},
                                         {"sub\\paket1.tga", Bytes("package")}}));
    EXPECT_TRUE(archive.Mount("gfx.bnd"));
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"mousecursor.tga", "xmasfont.tga", "sub\\paket1.tga"}));
    // The log holds one line for the archive, then one for each listed member in archive order,
    // and nothing else.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"CFileSystemZip Added, path: gfx.bnd", "mousecursor.tga",
                                        "xmasfont.tga", "sub\\paket1.tga"}));
    EXPECT_EQ(ReadMember("mousecursor.tga"), "cursor pixels");
    EXPECT_EQ(ReadMember("xmasfont.tga"), "font");
    EXPECT_EQ(ReadMember("sub\\paket1.tga"), "package");
    EXPECT_FALSE(archive.IsDirectory());
}

TEST_F(Archive, LookupIsExactAndCaseSensitive) {
    ASSERT_TRUE(WriteArchive("gfx.bnd", {{"Intro.tga", Bytes("i")}, {"sub\\a.tga", Bytes("a")}}));
    archive.Mount("gfx.bnd");
    // The false rows differ from a stored name in one way each: letter case, one character less or
    // more, the other slash, a missing folder, or no name. FileExists and OpenFile must give the
    // same answer for each row.
    const struct {
        const char* name;
        bool found;
    } cases[] = {{"Intro.tga", true},  {"intro.tga", false},  {"INTRO.TGA", false},
                 {"Intro.tg", false},  {"Intro.tgaa", false}, {"sub\\a.tga", true},
                 {"sub/a.tga", false}, {"a.tga", false},      {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(archive.FileExists(c.name), c.found);
        IFile* file = archive.OpenFile(c.name, FILE_READ);
        EXPECT_EQ(file != nullptr, c.found);
        delete file;
    }
}

TEST_F(Archive, MemberFileReportsItsSizeAndArchivePositions) {
    ASSERT_TRUE(
        WriteArchive("gfx.bnd", {{"a.bin", Bytes("AAAA")}, {"b.bin", Bytes("0123456789")}}));
    archive.Mount("gfx.bnd");
    ASSERT_EQ(archive.Entries().size(), 2u);
    const int offset = archive.Entries()[1]->offset;
    // The first member takes 30 header bytes, 5 for its name and 4 of data, so the second header
    // starts at 39. Its own 30 + 5 bytes put the data at 74.
    EXPECT_EQ(offset, 30 + 5 + 4 + 30 + 5);

    IFile* file = archive.OpenFile("b.bin", FILE_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 10);
    // Tell counts from the start of the archive, not of the member: 74 here, then 78 after Skip(4)
    // and 79 after reading the '4'.
    EXPECT_EQ(file->Tell(), offset);
    file->Skip(4);
    char c = 0;
    EXPECT_TRUE(file->Read(&c, 1));
    EXPECT_EQ(c, '4');
    EXPECT_EQ(file->Tell(), offset + 5);
    // Rewind goes back to the member's first byte, not to the start of the archive.
    file->Rewind();
    EXPECT_TRUE(file->Read(&c, 1));
    EXPECT_EQ(c, '0');
    delete file;
}

TEST_F(Archive, ReadsStopAtTheMembersEnd) {
    ASSERT_TRUE(WriteArchive("gfx.bnd", {{"a.txt", Bytes("12 34")}, {"b.txt", Bytes("56789")}}));
    archive.Mount("gfx.bnd");

    IFile* file = archive.OpenFile("a.txt", FILE_READ);
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    // Sixteen bytes are asked for and five exist: the read fails but still stores the five, and
    // the zeroed buffer ends them as a string.
    EXPECT_FALSE(file->Read(buffer, 16));
    EXPECT_STREQ(buffer, "12 34");
    EXPECT_TRUE(file->IsEOF());
    delete file;

    // Formatted reads end there too: the next member's digits never join the number.
    file = archive.OpenFile("a.txt", FILE_READ);
    int value = 0;
    EXPECT_TRUE(file->ReadInt(&value));
    EXPECT_EQ(value, 12);
    file->ReadInt(&value);
    EXPECT_EQ(value, 34);
    char line[16];
    // The second number ends on the member's last byte, so Rewind has to work from the end of the
    // member too.
    file->Rewind();
    // The text has no newline before the member ends, so ReadLine returns false although the whole
    // line is stored.
    EXPECT_FALSE(file->ReadLine(line, sizeof(line)));
    EXPECT_STREQ(line, "12 34");
    delete file;
}

TEST_F(Archive, WritingModesAreRefused) {
    ASSERT_TRUE(WriteArchive("gfx.bnd", {{"a.txt", Bytes("x")}}));
    archive.Mount("gfx.bnd");
    for (int mode : {(int)FILE_WRITE, (int)FILE_APPEND, (int)FILE_WRITE_TRUNCATE, 9})
        EXPECT_EQ(archive.OpenFile("a.txt", mode), nullptr) << mode;
}

TEST_F(Archive, EitherSignatureMountsAlike) {
    // The signature is judged for each member on its own, so all four pairings are tried, mixed
    // ones included.
    for (uint32_t first : {0x04034B50u, 0x04034C51u}) {
        for (uint32_t second : {0x04034B50u, 0x04034C51u}) {
            SCOPED_TRACE(::testing::Message() << std::hex << first << " " << second);
            CFileSystemZip other;
            RawMember a{"one.txt", "first"};
            a.signature = first;
            RawMember b{"two.txt", "second"};
            b.signature = second;
            WriteWholeFile(dir / "sig.zip", RawArchive({a, b}));
            other.Mount("sig.zip");
            ASSERT_EQ(other.Entries().size(), 2u);
            IFile* file = other.OpenFile("two.txt", FILE_READ);
            ASSERT_NE(file, nullptr);
            char buffer[7] = {};
            EXPECT_TRUE(file->Read(buffer, 6));
            EXPECT_STREQ(buffer, "second");
            delete file;
        }
    }
}

TEST_F(Archive, OtherSignatureEndsTheList) {
    RawMember a{"one.txt", "first"};
    RawMember b{"two.txt", "second"};
    b.signature = 0x02014B50u; // a central directory record
    // The walk stops at the first record with a foreign signature and keeps what it had listed up
    // to there.
    MountRaw(RawArchive({a, b}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"one.txt"}));

    // With no valid signature at the very start, the mount still succeeds and the list is empty.
    CFileSystemZip none;
    WriteWholeFile(dir / "junk.bnd", "not an archive at all");
    EXPECT_TRUE(none.Mount("junk.bnd"));
    EXPECT_TRUE(none.Entries().empty());
}

TEST_F(Archive, ExtraFieldsAreSteppedOver) {
    RawMember a{"a.txt", "alpha"};
    a.extra = std::string(9, '\x7F');
    RawMember b{"b.txt", "beta"};
    // A length of 300 doesn't fit in one byte, so both bytes of the length field must be used. A
    // wrong step would misplace this member's data.
    b.extra = std::string(300, 'E');
    MountRaw(RawArchive({a, b}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(ReadMember("a.txt"), "alpha");
    EXPECT_EQ(ReadMember("b.txt"), "beta");
}

TEST_F(Archive, DuplicateNamesOpenTheFirst) {
    // Both entries stay in the list, and the lookup settles on the earlier one.
    MountRaw(RawArchive({{"same.txt", "first"}, {"same.txt", "second"}}));
    EXPECT_EQ(archive.Entries().size(), 2u);
    EXPECT_EQ(ReadMember("same.txt"), "first");
}

TEST_F(Archive, CompressedMemberIsSkippedAndLaterMembersList) {
    RawMember packed{"packed.tga", std::string(40, '\x9C')};
    // Method 8 is deflate in the ZIP format. Such a member gets a log line and no entry, but its
    // 40 bytes must still be stepped over to reach after.txt.
    packed.method = 8;
    MountRaw(RawArchive({{"before.txt", "b"}, packed, {"after.txt", "after"}}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"before.txt", "after.txt"}));
    EXPECT_TRUE(log.Has("CFileSystemZip::Mount FAILED compressed member skipped: packed.tga"));
    EXPECT_FALSE(archive.FileExists("packed.tga"));
    EXPECT_EQ(ReadMember("after.txt"), "after");
}

TEST_F(Archive, OverlongNameGivesNoEntryButTheWalkGoesOn) {
    RawMember longName{std::string(300, 'n'), "data"};
    // The longest name that gets an entry has 254 characters. Names of 255 and 300 are dropped,
    // yet their name and data bytes are passed so that the next header is found.
    RawMember edge{std::string(254, 'e'), "edge"};
    RawMember at255{std::string(255, 'f'), "gone"};
    MountRaw(RawArchive({longName, edge, at255, {"last.txt", "last"}}));
    EXPECT_EQ(Names(), (std::vector<std::string>{std::string(254, 'e'), "last.txt"}));
    EXPECT_EQ(ReadMember(std::string(254, 'e')), "edge");
    EXPECT_EQ(ReadMember("last.txt"), "last");
}

TEST_F(Archive, TruncatedArchiveKeepsTheMembersBeforeTheCut) {
    const std::string whole = RawArchive({{"one.txt", "11111"}, {"two.txt", "22222"}});
    const size_t secondAt = 30 + 7 + 5;
    // The second member starts at 42. The cuts fall inside its signature (44), one byte short of
    // its full header (71), inside its name (75) and one byte before the end of its data.
    const size_t cuts[] = {secondAt + 2, secondAt + 29, secondAt + 33, whole.size() - 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        CFileSystemZip other;
        WriteWholeFile(dir / "cut.bnd", whole.substr(0, cut));
        other.Mount("cut.bnd");
        ASSERT_EQ(other.Entries().size(), 1u);
        EXPECT_STREQ(other.Entries()[0]->name, "one.txt");
    }
}

TEST_F(Archive, SizesBeyondTheArchiveEndTheWalk) {
    // The sizes run from just too large for this file to values that turn negative in a 32-bit
    // int: 0xFFFFFFF0 would be -16 and could send the walk backwards. The last member, "x", must
    // not be reached.
    for (int64_t size : {int64_t(1000), int64_t(0x7FFFFFFF), int64_t(0x80000000),
                         int64_t(0xFFFFFFF0), int64_t(0xFFFFFFFF)}) {
        SCOPED_TRACE(size);
        RawMember liar{"liar.txt", "short"};
        liar.declaredSize = size;
        CFileSystemZip other;
        WriteWholeFile(dir / "liar.bnd", RawArchive({{"good.txt", "good"}, liar, {"x", "y"}}));
        EXPECT_TRUE(other.Mount("liar.bnd"));
        ASSERT_EQ(other.Entries().size(), 1u);
        EXPECT_STREQ(other.Entries()[0]->name, "good.txt");
    }
}

TEST_F(Archive, EmptyMemberAndEmptyArchive) {
    MountRaw(RawArchive({{"empty.txt", ""}, {"next.txt", "n"}}));
    ASSERT_EQ(archive.Entries().size(), 2u);
    // An empty member is still listed, and the next header follows directly after its name.
    EXPECT_EQ(archive.Entries()[0]->size, 0);
    EXPECT_EQ(ReadMember("next.txt"), "n");

    CFileSystemZip empty;
    WriteWholeFile(dir / "empty.bnd", "");
    EXPECT_TRUE(empty.Mount("empty.bnd"));
    EXPECT_TRUE(empty.Entries().empty());
}

TEST_F(Archive, MissingArchiveMountsWithNoMembers) {
    // Mount itself doesn't report a missing file. CFileSystemManager::MountFileSystem does that,
    // with its own log line.
    EXPECT_TRUE(archive.Mount("absent.bnd"));
    EXPECT_TRUE(archive.Entries().empty());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CFileSystemZip Added, path: absent.bnd"}));
}

TEST_F(Archive, UnmountForgetsEveryMember) {
    MountRaw(RawArchive({{"a", "1"}, {"b", "2"}}));
    archive.Unmount();
    EXPECT_TRUE(archive.Entries().empty());
    EXPECT_FALSE(archive.FileExists("a"));
}

TEST_F(Archive, MemberNamesReachTheLogAsText) {
    // The name must be logged as data, not as a format string: %s and %n would use arguments that
    // were never passed.
    MountRaw(RawArchive({{"%s%n%d.tga", "x"}}));
    EXPECT_TRUE(log.Has("%s%n%d.tga"));
}

TEST_F(Archive, SeveralMembersOpenAtOnce) {
    ASSERT_TRUE(WriteArchive("gfx.bnd", {{"a", Bytes("AAA")}, {"b", Bytes("BBB")}}));
    archive.Mount("gfx.bnd");
    IFile* a = archive.OpenFile("a", FILE_READ);
    IFile* b = archive.OpenFile("b", FILE_READ);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    char ca[4] = {}, cb[4] = {};
    // Reading in the opposite order to opening shows that each file keeps its own position in the
    // shared archive.
    EXPECT_TRUE(b->Read(cb, 3));
    EXPECT_TRUE(a->Read(ca, 3));
    EXPECT_STREQ(ca, "AAA");
    EXPECT_STREQ(cb, "BBB");
    delete a;
    delete b;
}

} // namespace
