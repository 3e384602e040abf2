// The engine log on a real "log.txt": emptied at start, one flushed LF line per call, switched
// off as a whole, long lines cut.
#include "log.h"

#include "support/descriptors.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LogFile : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir, whose path it needs when it is constructed. It makes the relative name
    // "log.txt" in the tests refer to the temporary directory.
    ScopedWorkingDir cwd{dir.Path()};

    std::string Contents() { return ReadWholeFile(dir / "log.txt"); }
};

TEST_F(LogFile, StartEmptiesTheFileAndEachLineIsOnDiskAtOnce) {
    WriteWholeFile(dir / "log.txt", "a line of the previous run\n");
    CLog log(new CLogFile("log.txt"));
    EXPECT_EQ(Contents(), "");

    log.Log("CEngine::Init_SoundAPI %s", "chime.dll");
    // The file is read while the log is still open, so the line is found just because each call
    // flushes it.
    EXPECT_EQ(Contents(), "CEngine::Init_SoundAPI chime.dll\n");
    log.Log("Client Rect Size %d*%d", 800, 600);
    EXPECT_EQ(Contents(), "CEngine::Init_SoundAPI chime.dll\nClient Rect Size 800*600\n");
}

TEST_F(LogFile, SecondRunHoldsOnlyItsOwnLines) {
    {
        // The inner scope destroys the first log before the second one opens the same name, as
        // with two runs of the program.
        CLog first(new CLogFile("log.txt"));
        first.Log("first run");
    }
    CLog second(new CLogFile("log.txt"));
    second.Log("second run");
    EXPECT_EQ(Contents(), "second run\n");
}

TEST_F(LogFile, DisabledLogDropsLinesButKeepsEarlierOnes) {
    CLog log(new CLogFile("log.txt"));
    log.Log("before");
    log.SetEnabled(false);
    log.Log("while off");
    // Switching back on does not empty the file again; the next line is appended after "before".
    log.SetEnabled(true);
    log.Log("after");
    EXPECT_EQ(Contents(), "before\nafter\n");
}

TEST_F(LogFile, TellsWhetherItIsEnabled) {
    CLog log(new CLogFile("log.txt"));
    ILog* seen = &log;
    EXPECT_TRUE(seen->IsEnabled());
    seen->SetEnabled(false);
    EXPECT_FALSE(seen->IsEnabled());
    seen->SetEnabled(true);
    EXPECT_TRUE(seen->IsEnabled());
}

TEST_F(LogFile, DisabledFromTheStartStillEmptiesTheFile) {
    WriteWholeFile(dir / "log.txt", "old\n");
    CLog log(new CLogFile("log.txt"));
    // The file was already emptied when CLogFile was constructed, so switching off afterwards
    // cannot keep the old text.
    log.SetEnabled(false);
    log.Log("dropped");
    EXPECT_TRUE(fs::exists(dir / "log.txt"));
    EXPECT_EQ(Contents(), "");
}

TEST_F(LogFile, LongLineIsCutAt1023Characters) {
    CLog log(new CLogFile("log.txt"));
    const std::string longText(5000, 'q');
    log.Log("%s", longText.c_str());
    log.Log("next");
    // The limit covers the text without its line end: 1023 characters, then LF. The remaining 3977
    // are dropped and not carried into the next line.
    EXPECT_EQ(Contents(), std::string(1023, 'q') + "\nnext\n");
}

TEST_F(LogFile, DataTextAsArgumentStaysLiteral) {
    CLog log(new CLogFile("log.txt"));
    // The argument must not be used as a format again, or its %s, %n and %d would read arguments
    // that do not exist.
    log.Log("%s", "member%s%n%d.tga");
    EXPECT_EQ(Contents(), "member%s%n%d.tga\n");
}

TEST_F(LogFile, UnopenableFileDropsLinesWithoutFailingTheCaller) {
    // A directory of that name makes opening the file for writing fail.
    fs::create_directory(dir / "log.txt");
    CLog log(new CLogFile("log.txt"));
    log.Log("nowhere to go");
    EXPECT_TRUE(fs::is_directory(dir / "log.txt"));
}

TEST_F(LogFile, ALinkAtTheNameIsNeitherEmptiedNorWritten) {
    TempDir outside;
    WriteWholeFile(outside / "target", "theirs");
    fs::create_symlink(outside / "target", dir / "log.txt");
    ::testing::internal::CaptureStderr();
    {
        CLog log(new CLogFile("log.txt"));
        log.Log("not for them");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Tarnwick: log.txt is a link, so the log is not written\n");
    // The unchanged text rules out both harms, emptying at the start and writing a line later.
    EXPECT_EQ(ReadWholeFile(outside / "target"), "theirs");
    EXPECT_TRUE(fs::is_symlink(dir / "log.txt"));
}

TEST_F(LogFile, FileIsOpenedCloseOnExec) {
    CLog log(new CLogFile("log.txt"));
    const std::vector<OpenDescriptor> open = DescriptorsOn(dir / "log.txt");
    // Exactly one descriptor may be open on the file, and close-on-exec keeps it from passing to a
    // program started by this process.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0].closeOnExec);
}

TEST_F(LogFile, LatinOneBytesPassUnchanged) {
    CLog log(new CLogFile("log.txt"));
    // B4 alone is not valid UTF-8, so a conversion would change or drop it.
    log.Log("CInputObject::Init Acquire FAILED (object wasn\xB4t initialized)");
    EXPECT_EQ(Contents(), "CInputObject::Init Acquire FAILED (object wasn\xB4t initialized)\n");
}

} // namespace
