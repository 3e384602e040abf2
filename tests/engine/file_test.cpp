// Files, the directory file system and the manager on real files in a fresh folder.
#include "file.h"
#include "file_system.h"
#include "file_system_manager.h"

#include "bnd_writer.h"
#include "platform/win32.h"
#include "support/descriptors.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

// Checks CFile, CFileSystem and CFileSystemManager against real files, links, pipes and folders
// made in a fresh working folder. The tests go from single reads and writes, through the opening
// modes and what each may touch, up to folder lookup and the manager's choice between loose files
// and archive members. Names are relative, so they rely on the working directory the fixture sets.
// The captured log belongs to the tested behaviour, and some tests clear it after mounting to
// compare only the lines that follow.
class Files : public ::testing::Test {
protected:
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    CapturedLog log;
};

TEST_F(Files, ShortReadStoresWhatWasThereAndFails) {
    WriteWholeFile(dir / "two.bin", std::string("\x11\x22", 2));
    CFile file;
    ASSERT_TRUE(file.Open("two.bin", FILE_READ));
    uint8_t buffer[4] = {0, 0, 0, 0};
    // Two of the four bytes exist: both are stored, the rest of the buffer is left alone, and the
    // call fails.
    EXPECT_FALSE(file.Read(buffer, 4));
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[1], 0x22);
    EXPECT_EQ(buffer[2], 0);
    // A failed stream stays failed.
    EXPECT_EQ(file.Tell(), -1);
    // Rewind doesn't clear the failure, so a file that came up short has to be opened again to be
    // read.
    file.Rewind();
    EXPECT_FALSE(file.Read(buffer, 1));
}

TEST_F(Files, SizeIsMeasuredWithoutMovingThePosition) {
    WriteWholeFile(dir / "data.bin", std::string(37, 'x'));
    CFile file;
    ASSERT_TRUE(file.Open("data.bin", FILE_READ));
    // Measuring has to put the position back, or the read below would not start at the first byte.
    EXPECT_EQ(file.GetSize(), 37);
    EXPECT_EQ(file.Tell(), 0);
    char c = 0;
    EXPECT_TRUE(file.Read(&c, 1));
    EXPECT_EQ(file.Tell(), 1);
}

TEST_F(Files, SizeOfAFailedStreamIsMinusOneAndStays) {
    CFile file;
    EXPECT_FALSE(file.Open("missing.bin", FILE_READ));
    EXPECT_EQ(file.GetSize(), -1);
    // Asking a second time shows that the failed query leaves nothing behind that changes the
    // answer.
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_EQ(file.Tell(), -1);
}

TEST_F(Files, NegativeReadCountFails) {
    WriteWholeFile(dir / "data.bin", "abcdef");
    CFile file;
    ASSERT_TRUE(file.Open("data.bin", FILE_READ));
    char buffer[8] = {};
    // Unlike a short read, a negative count leaves the stream usable: the next read gets all six
    // bytes from the start.
    EXPECT_FALSE(file.Read(buffer, -1));
    EXPECT_TRUE(file.Read(buffer, 6));
    EXPECT_STREQ(buffer, "abcdef");
}

TEST_F(Files, WriteToAFullDiskReportsFailure) {
    // A file size limit of two bytes stands in for a full disk: the write fails with EFBIG.
    struct rlimit kept;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
    // SIGXFSZ ends the process by default. Only with the signal ignored does the write return an
    // error that can be tested.
    void (*keptHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = kept;
    // Only the soft limit is lowered, so it can be raised again below without special rights.
    small.rlim_cur = 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int mode : {FILE_WRITE, FILE_WRITE_NEW}) {
        // FILE_WRITE_NEW refuses a name that exists, so the file of the previous round has to go
        // first.
        fs::remove(dir / "out.bin");
        CFile file;
        EXPECT_TRUE(file.Open("out.bin", mode)) << "mode " << mode;
        const char bytes[4] = {1, 2, 3, 4};
        // Four bytes against a limit of two must fail in Write itself, not later at Close, when
        // the caller could no longer be told.
        EXPECT_FALSE(file.Write(bytes, 4)) << "mode " << mode;
        EXPECT_FALSE(file.Write(bytes, 4)) << "mode " << mode;
    }
    // The limit and the signal handler hold for the whole process, so both are put back for the
    // tests that follow.
    setrlimit(RLIMIT_FSIZE, &kept);
    signal(SIGXFSZ, keptHandler);
}

// A FIFO or a device at a file's name is refused at once in every mode, never waited on.
TEST_F(Files, OnlyRegularFilesOpen) {
    // Opening a FIFO normally waits for the other end. Nobody opens it here, so a plain open for
    // reading would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink("/dev/null", dir / "null");
    for (const char* name : {"fifo", "zero", "null"}) {
        for (int mode : {FILE_READ, FILE_WRITE, FILE_APPEND, FILE_WRITE_TRUNCATE}) {
            CFile file;
            EXPECT_FALSE(file.Open(name, mode)) << name << " mode " << mode;
        }
        // The Win32-style call has to keep the same rule as CFile.
        EXPECT_EQ(CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << name;
    }
}

TEST_F(Files, WriteModes) {
    struct Case {
        int mode;
        const char* before; // nullptr: no file
        bool opens;
        const char* after;
    };
    // A null "after" means that no file may appear. FILE_WRITE_TRUNCATE starts from "old text" so
    // that shortening shows: eight bytes become three. FILE_WRITE_NEW must leave an existing "old"
    // as it was.
    const Case cases[] = {
        {FILE_READ, nullptr, false, nullptr},
        {FILE_WRITE, "old", true, "new"},
        {FILE_WRITE, nullptr, true, "new"},
        {FILE_APPEND, "old", true, "oldnew"},
        {FILE_APPEND, nullptr, true, "new"},
        {FILE_WRITE_TRUNCATE, "old text", true, "new"},
        {FILE_WRITE_TRUNCATE, nullptr, true, "new"},
        {FILE_WRITE_NEW, "old", false, "old"},
        {FILE_WRITE_NEW, nullptr, true, "new"},
        {5, nullptr, false, nullptr},
        {-1, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << c.mode << " before " << (c.before ? c.before : "(none)"));
        fs::remove(dir / "out.bin");
        if (c.before)
            WriteWholeFile(dir / "out.bin", c.before);
        CFile file;
        EXPECT_EQ(file.Open("out.bin", c.mode), c.opens);
        if (c.opens) {
            EXPECT_TRUE(file.Write("new", 3));
            // The file is closed before it is read back, so that nothing written is still held in
            // a buffer.
            file.Close();
        } else {
            // Writing to a file that didn't open must fail, and the checks below show that it
            // neither creates nor changes anything.
            EXPECT_FALSE(file.Write("new", 3));
        }
        if (c.after)
            EXPECT_EQ(ReadWholeFile(dir / "out.bin"), c.after);
        else
            EXPECT_FALSE(fs::exists(dir / "out.bin"));
    }
}

// A temporary file planted by someone else, or a link at its name, is never written through.
TEST_F(Files, ANewFileIsNeverMadeThroughALink) {
    TempDir outside;
    WriteWholeFile(outside / "target", "theirs");
    // Following the first link would overwrite a file, and following the dangling one would create
    // its target. Both are checked after each case.
    const struct {
        const char* what;
        fs::path linkTo;
    } cases[] = {{"a link to a file", outside / "target"},
                 {"a dangling link", outside / "missing"},
                 {"a link to a folder", outside.Path()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This removes the link left by the previous case, not what it points to.
        fs::remove(dir / "hs.dat.tmp");
        fs::create_symlink(c.linkTo, dir / "hs.dat.tmp");
        CFile file;
        EXPECT_FALSE(file.Open("hs.dat.tmp", FILE_WRITE_NEW));
        EXPECT_FALSE(file.Write("new", 3));
        EXPECT_EQ(ReadWholeFile(outside / "target"), "theirs");
        EXPECT_FALSE(fs::exists(outside / "missing"));
    }
}

TEST_F(Files, AFolderOpensInNoMode) {
    fs::create_directory(dir / "hs.dat");
    // POSIX lets a folder be opened for reading and fails only at the read, so Open has to refuse
    // it by itself.
    for (int mode : {FILE_READ, FILE_WRITE, FILE_APPEND, FILE_WRITE_TRUNCATE, FILE_WRITE_NEW}) {
        CFile file;
        EXPECT_FALSE(file.Open("hs.dat", mode)) << "mode " << mode;
        uint8_t byte = 0;
        EXPECT_FALSE(file.Read(&byte, 1)) << "mode " << mode;
    }
    CFileSystemManager manager;
    manager.MountFileSystem("");
    // Clearing drops the mount line, which leaves just the manager's own failure line to compare.
    log.Clear();
    EXPECT_EQ(manager.OpenFile("hs.dat", FILE_READ), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CFileSystemManager::OpenFile FAILED, file: "
                                                     "hs.dat"}));
}

// A program started later (the browser) must not inherit any file the engine has open.
TEST_F(Files, EveryModeOpensCloseOnExec) {
    WriteWholeFile(dir / "data.bin", "abc");
    // FILE_WRITE_NEW is not in this list, as it would refuse the data.bin that already exists.
    for (int mode : {FILE_READ, FILE_WRITE, FILE_APPEND, FILE_WRITE_TRUNCATE}) {
        CFile file;
        ASSERT_TRUE(file.Open("data.bin", mode)) << "mode " << mode;
        const std::vector<OpenDescriptor> open = DescriptorsOn(dir / "data.bin");
        // Exactly one descriptor may be open on the file, and after Close none.
        ASSERT_EQ(open.size(), 1u) << "mode " << mode;
        EXPECT_TRUE(open[0].closeOnExec) << "mode " << mode;
        file.Close();
        EXPECT_TRUE(DescriptorsOn(dir / "data.bin").empty()) << "mode " << mode;
    }
}

TEST_F(Files, FormattedReads) {
    WriteWholeFile(dir / "text.txt", "  42 3.5 word longerword\nsecond line\nthird\n");
    CFile file;
    ASSERT_TRUE(file.Open("text.txt", FILE_READ));
    int i = 0;
    float f = 0;
    char word[6];
    EXPECT_TRUE(file.ReadInt(&i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(file.ReadFloat(&f));
    EXPECT_FLOAT_EQ(f, 3.5f);
    EXPECT_TRUE(file.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "word");
    // At most size - 1 characters, the rest stays for the next read.
    EXPECT_TRUE(file.ReadWord(word, sizeof(word)));
    // The buffer of 6 holds five characters and the terminator, so "longerword" arrives as "longe"
    // and "rword".
    EXPECT_STREQ(word, "longe");
    EXPECT_TRUE(file.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "rword");
    char line[32];
    // ReadWord stops before the newline, so the first ReadLine gets the empty rest of that line.
    EXPECT_TRUE(file.ReadLine(line, sizeof(line)));
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(file.ReadLine(line, sizeof(line)));
    EXPECT_STREQ(line, "second line");
    char small[4];
    // Three characters fit beside the terminator. ReadLine stores them and returns false because
    // the line is longer.
    EXPECT_FALSE(file.ReadLine(small, sizeof(small)));
    EXPECT_STREQ(small, "thi");
}

TEST_F(Files, ReadIntWithoutANumberLeavesTheValue) {
    WriteWholeFile(dir / "text.txt", "abc");
    CFile file;
    ASSERT_TRUE(file.Open("text.txt", FILE_READ));
    int value = 1234;
    EXPECT_FALSE(file.ReadInt(&value));
    // The old value stands, so a default set by the caller outlives a failed parse.
    EXPECT_EQ(value, 1234);
}

TEST_F(Files, SkipAndRewindMoveFromTheBase) {
    WriteWholeFile(dir / "data.bin", "0123456789");
    CFile file;
    ASSERT_TRUE(file.Open("data.bin", FILE_READ));
    file.SetBaseOffset(3);
    // Rewind goes to the base, 3, and Skip(2) moves on to 5. The second Rewind lands on 3 again,
    // not on 0.
    file.Rewind();
    file.Skip(2);
    char c = 0;
    EXPECT_TRUE(file.Read(&c, 1));
    EXPECT_EQ(c, '5');
    file.Rewind();
    EXPECT_TRUE(file.Read(&c, 1));
    EXPECT_EQ(c, '3');
}

TEST_F(Files, DirectoryMountLinesAndRoots) {
    fs::create_directory(dir / "Data");
    CFileSystem working;
    EXPECT_TRUE(working.Mount(""));
    // An empty path becomes the working directory, and a named one gets a closing backslash. The
    // failure line shows the path as it was given.
    EXPECT_EQ(working.Root(), ".\\");
    CFileSystem data;
    EXPECT_TRUE(data.Mount("Data"));
    EXPECT_EQ(data.Root(), "Data\\");
    CFileSystem missing;
    EXPECT_FALSE(missing.Mount("nowhere"));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CFileSystem Added, path: .\\",
                                                     "CFileSystem Added, path: Data\\",
                                                     "CFileSystem::Mount FAILED, path nowhere "
                                                     "doesn't exist"}));
}

TEST_F(Files, LooseLookupIgnoresLetterCaseAndOpenAgrees) {
    WriteWholeFile(dir / "hs.dat", "loose");
    fs::create_directory(dir / "Sub");
    WriteWholeFile(dir / "Sub" / "Inner.TXT", "inner");
    CFileSystem working;
    ASSERT_TRUE(working.Mount(""));
    // Letter case is ignored in folder names as well as file names, unlike the exact lookup in
    // archives. FileExists and OpenFile must agree on every spelling.
    const char* names[] = {"hs.dat", "HS.DAT", "Hs.Dat", "sub\\inner.txt", "SUB\\INNER.TXT"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(working.FileExists(name));
        IFile* file = working.OpenFile(name, FILE_READ);
        ASSERT_NE(file, nullptr);
        EXPECT_GT(file->GetSize(), 0);
        delete file;
    }
    EXPECT_FALSE(working.FileExists("hs.da"));
    EXPECT_EQ(working.OpenFile("hs.da", FILE_READ), nullptr);
}

TEST_F(Files, WildcardPatternFindsAnyFittingFile) {
    WriteWholeFile(dir / "boom.wav", "RIFF");
    CFileSystemManager manager;
    manager.MountFileSystem("");
    EXPECT_TRUE(manager.FileExists("*.wav"));
    EXPECT_FALSE(manager.FileExists("*.ogg"));
}

TEST_F(Files, ManagerOpenCreatesWritableFilesInTheWorkingDirectory) {
    CFileSystemManager manager;
    manager.MountFileSystem("");
    IFile* file = manager.OpenFile("language.dat", FILE_WRITE_TRUNCATE);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(fs::exists(dir / "language.dat"));
    EXPECT_EQ(fs::file_size(dir / "language.dat"), 0u);
    // CloseFile takes the pointer's address and sets it to null, which makes the second call below
    // harmless.
    manager.CloseFile(&file);
    EXPECT_EQ(file, nullptr);
    manager.CloseFile(&file);
}

TEST_F(Files, ManagerFailuresLogOneLine) {
    CFileSystemManager manager;
    manager.MountFileSystem("");
    log.Clear();
    EXPECT_EQ(manager.OpenFile("absent.tga", FILE_READ), nullptr);
    // An unknown mode ends in the same log line as a missing file.
    EXPECT_EQ(manager.OpenFile("anything", 7), nullptr);
    manager.MountFileSystem("gfx.bnd");
    manager.MountFileSystem("nodir");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "CFileSystemManager::OpenFile FAILED, file: absent.tga",
                  "CFileSystemManager::OpenFile FAILED, file: anything",
                  "CFileSystemManager::MountFileSystem (CFileSystemZip) FAILED, file gfx.bnd "
                  "doesn't exist",
                  "CFileSystem::Mount FAILED, path nodir doesn't exist"}));
    // A mount that fails is not kept, so only the working directory remains.
    EXPECT_EQ(manager.FileSystems().size(), 1u);
}

TEST_F(Files, LooseFileOverridesArchiveMember) {
    ASSERT_TRUE(WriteArchive((dir / "gfx.bnd").string(),
                             {{"hs.dat", {'a', 'r', 'c'}}, {"only.txt", {'z'}}}));
    WriteWholeFile(dir / "hs.dat", "loose!");
    CFileSystemManager manager;
    manager.MountFileSystem("");
    manager.MountFileSystem("gfx.bnd");
    ASSERT_EQ(manager.FileSystems().size(), 2u);

    IFile* file = manager.OpenFile("hs.dat", FILE_READ);
    ASSERT_NE(file, nullptr);
    // The loose file has 6 bytes and the archive's member of the same name 3, so the size already
    // tells which one was opened.
    EXPECT_EQ(file->GetSize(), 6);
    char buffer[7] = {};
    EXPECT_TRUE(file->Read(buffer, 6));
    EXPECT_STREQ(buffer, "loose!");
    manager.CloseFile(&file);

    // The folder has no such file, so the search goes on to the archive.
    file = manager.OpenFile("only.txt", FILE_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 1);
    manager.CloseFile(&file);
}

TEST_F(Files, DirectoryNamedLikeAnArchiveIsMountedAsOne) {
    fs::create_directory(dir / "maps.zip");
    WriteWholeFile(dir / "maps.zip" / "level.txt", "1");
    CFileSystemManager manager;
    manager.MountFileSystem("");
    // The name alone decides the kind: a folder called maps.zip is mounted as an archive, and the
    // file inside it can't be found.
    manager.MountFileSystem("maps.zip");
    ASSERT_EQ(manager.FileSystems().size(), 2u);
    EXPECT_FALSE(manager.FileSystems()[1]->IsDirectory());
    EXPECT_FALSE(manager.FileExists("level.txt"));
    EXPECT_TRUE(log.Has("CFileSystemZip Added, path: maps.zip"));
}

} // namespace
