// Message boxes and opened web pages: the record file that tests read, the terminal line, and
// a real detached start of the opener with the address as one argument.
#include "platform/win32.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that does not exist yields an empty string, so a comparison with "" holds both for an
    // absent record and for an empty one.
    s << in.rdbuf();
    return s.str();
}

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the change, because setenv may invalidate the pointer
        // from getenv. The flag keeps a variable that was empty apart from one that was not set.
        saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        // Newest first, because one name can be set twice. If PATH goes from A to B to C, the
        // saved values are A and B; restoring B and then A ends at A, while the other order would
        // leave B.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->existed)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        std::string value;
        bool existed;
    };
    std::vector<Saved> saved_;
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest() : record_(dir_.Path() + "/record.txt") {
        env_.Set("TARNWICK_RECORD", record_.c_str());
        // Removes a value inherited from the caller's shell, which could otherwise change how
        // message boxes behave.
        env_.Set("TARNWICK_INTERACTIVE", nullptr);
    }

    // The order of these members matters. record_ is built from dir_, and destruction runs
    // backwards, so the environment is restored before the directory it points into is removed.
    TempDir dir_;
    std::string record_;
    Environment env_;
};

TEST_F(ShellTest, MessageBoxesAreRecordedAsLinesAndWrittenToTheTerminal) {
    ASSERT_TRUE(platform::IsRecording());
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Couldn't load dll", "prism.dll", MB_OK), IDOK);
    EXPECT_EQ(
        MessageBoxA(nullptr, "CEngine::Init_InputSystem CInput FAILED", "Input Error!", MB_OK),
        IDOK);
    std::string err = testing::internal::GetCapturedStderr();
    // A record line is the kind, the title and the text with tabs between them, so the title comes
    // first although the call takes the text first.
    EXPECT_EQ(ReadAll(record_),
              "messagebox\tprism.dll\tCouldn't load dll\n"
              "messagebox\tInput Error!\tCEngine::Init_InputSystem CInput FAILED\n");
    EXPECT_EQ(err, "prism.dll: Couldn't load dll\n"
                   "Input Error!: CEngine::Init_InputSystem CInput FAILED\n");
}

TEST_F(ShellTest, RecordedTextKeepsItsBytesAndStaysOnOneLine) {
    testing::internal::CaptureStderr();
    MessageBoxA(nullptr, "two\nlines\tand a tab", "V\xC4LJ", MB_OK);
    MessageBoxA(nullptr, nullptr, nullptr, MB_OK);
    std::string err = testing::internal::GetCapturedStderr();
    // Newline and tab inside the text become the two characters \n and \t, which keeps one box on
    // one line and real tabs as separators. The byte 0xC4 stays as it was passed. A null title is
    // recorded as "Error" and a null text as an empty field.
    EXPECT_EQ(ReadAll(record_), "messagebox\tV\xC4LJ\ttwo\\nlines\\tand a tab\n"
                                "messagebox\tError\t\n");
    // The terminal gets UTF-8.
    EXPECT_NE(err.find("V\xC3\x84LJ: two\nlines\tand a tab\n"), std::string::npos) << err;
}

TEST_F(ShellTest, OpenedAddressesAreRecordedInsteadOfOpened) {
    env_.Set("PATH", dir_.Path().c_str()); // no opener could run even if one were tried
    const char* url = "http://example.invalid/reg/hslist.php?a=1&b=two words";
    EXPECT_GT((intptr_t)ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWMAXIMIZED),
              32);
    // A null operation counts as "open" and is recorded under that name.
    EXPECT_GT((intptr_t)ShellExecuteA(nullptr, nullptr, "http://second.invalid/", nullptr, nullptr,
                                      SW_SHOWNORMAL),
              32);
    EXPECT_EQ(ReadAll(record_),
              std::string("shell\topen\t") + url + "\nshell\topen\thttp://second.invalid/\n");
}

TEST_F(ShellTest, OnlyWebAddressesAreOpened) {
    env_.Set("PATH", dir_.Path().c_str());
    const char* refused[] = {"file:///etc/passwd",
                             "/usr/bin/xterm",
                             "--help",
                             "ftp://files.invalid/",
                             "javascript:alert(1)",
                             "http:/one-slash.invalid/",
                             " http://leading-blank.invalid/",
                             "HTTP://upper.invalid/",
                             "%s%n%x"};
    for (const char* address : refused) {
        testing::internal::CaptureStderr();
        EXPECT_LE((intptr_t)ShellExecuteA(nullptr, "open", address, nullptr, nullptr, 3), 32)
            << address;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("ShellExecuteA: not a web address, not opened: ") + address + "\n");
    }
    EXPECT_EQ(ReadAll(record_), "") << "a refused address was passed on";
    for (const char* address : {"http://", "https://secure.invalid/list?x=1"}) {
        EXPECT_GT((intptr_t)ShellExecuteA(nullptr, "open", address, nullptr, nullptr, 3), 32)
            << address;
    }
    EXPECT_EQ(ReadAll(record_),
              "shell\topen\thttp://\nshell\topen\thttps://secure.invalid/list?x=1\n");
}

TEST_F(ShellTest, OtherOperationsAreRefusedLoudly) {
    testing::internal::CaptureStderr();
    EXPECT_LE((intptr_t)ShellExecuteA(nullptr, "print", "file.txt", nullptr, nullptr, 1), 32);
    EXPECT_LE((intptr_t)ShellExecuteA(nullptr, "open", "prog", "--flag", nullptr, 1), 32);
    // A null address is refused as well; it is checked by its result and by the empty record, not
    // by its message.
    EXPECT_LE((intptr_t)ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, 1), 32);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ShellExecuteA: not supported: operations other than \"open\""),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("ShellExecuteA: not supported: parameters"), std::string::npos) << err;
    EXPECT_EQ(ReadAll(record_), "");
}

TEST_F(ShellTest, WithoutRecordingOrSomeoneToAskTheBoxOnlyGoesToTheTerminal) {
    env_.Set("TARNWICK_RECORD", nullptr);
    env_.Set("TARNWICK_INTERACTIVE", "0");
    ASSERT_FALSE(platform::IsRecording());
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Game requires Windows version 4 or greater!", "Error!", MB_OK),
              IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error!: Game requires Windows version 4 or greater!\n");
    // Uses stat and not ReadAll, which could not tell a missing file from an empty one.
    struct stat st;
    EXPECT_NE(stat(record_.c_str(), &st), 0) << "nothing recorded";
}

// A stand-in opener that writes down its arguments and where it runs.
class OpenerTest : public ShellTest {
protected:
    OpenerTest() {
        // The ShellTest constructor has already run and switched recording on. It is switched off
        // again so that ShellExecuteA really starts the opener.
        env_.Set("TARNWICK_RECORD", nullptr);
        // The script writes the argument count, the first argument and its own /proc stat line to
        // a temporary name and then renames the file. The rename makes the report appear complete,
        // so a poller that sees it never reads half of it.
        std::string script =
            dir_.Write("bin/xdg-open",
                       "#!/bin/sh\n"
                       "out=\"$(dirname \"$0\")/../opened\"\n"
                       "{ echo \"$#\"; echo \"$1\"; cat /proc/$$/stat; echo; } > \"$out.tmp\"\n"
                       "mv \"$out.tmp\" \"$out\"\n");
        // A file written through a stream has no execute permission.
        chmod(script.c_str(), 0755);
        env_.Set("PATH", (dir_.Path() + "/bin:/usr/bin:/bin").c_str());
    }

    // The opener's report, waited for with a bounded poll.
    std::string WaitForReport() {
        // The opener runs on its own after ShellExecuteA returns, so its report can come later.
        // After ten seconds without one the result is an empty string and the test does not hang.
        std::string path = dir_.Path() + "/opened";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        struct stat st;
        while (stat(path.c_str(), &st) != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadAll(path);
    }
};

TEST_F(OpenerTest, TheAddressReachesTheOpenerAsOneArgumentInItsOwnSession) {
    // If a shell ever parsed this address, the semicolon and the $(...) would create the files
    // pwned and pwned2. The start is made with the temporary directory as the working directory,
    // which is where the two checks below look for them.
    std::string url = "http://example.invalid/a b;touch pwned$(touch pwned2)'\"&c=1";
    {
        ScopedWorkingDir cwd(dir_.Path());
        EXPECT_GT((intptr_t)ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, 3), 32);
    }
    std::istringstream report(WaitForReport());
    std::string count, argument, stat;
    std::getline(report, count);
    std::getline(report, argument);
    std::getline(report, stat);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() + "/pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() + "/pwned2"));
    // /proc/<pid>/stat: pid (name) state ppid pgrp session ...
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string state;
    long ppid = 0, pgrp = 0, session = 0;
    // The fields start two characters after the last ')', because the process name in parentheses
    // may itself hold blanks or brackets. For "812 (sh) S 1 812 812" the state is S, the parent 1,
    // and the group and the session are 812.
    fields >> state >> ppid >> pgrp >> session;
    EXPECT_NE(ppid, (long)getpid()) << "the opener is not our child";
    EXPECT_NE(session, (long)getsid(0)) << "the opener runs in a session of its own";
}

// Descriptors a library opened without close-on-exec stay behind in the program, not in the
// opener: the stand-in lists what it inherited.
TEST_F(OpenerTest, TheOpenerInheritsOnlyTheStandardStreams) {
    const std::string report = dir_.Path() + "/opened";
    env_.Set("PATH", FIXTURE_OPENER_DIR);
    env_.Set("TARNWICK_OPENER_REPORT", report.c_str());
    // None of these descriptors is opened with close-on-exec, so a plain fork and exec would pass
    // them all on. Number 200 lies far above the others, to catch a start that closes just the
    // first few.
    const int file = open(dir_.Write("held", "x").c_str(), O_RDONLY);
    int pipeFds[2];
    ASSERT_GE(file, 0);
    ASSERT_EQ(pipe(pipeFds), 0);
    const int high = dup2(file, 200);
    ASSERT_EQ(high, 200);
    EXPECT_GT(
        (intptr_t)ShellExecuteA(nullptr, "open", "http://example.invalid/", nullptr, nullptr, 3),
        32);
    std::istringstream lines(WaitForReport());
    // Closed only once the report is in, so that all four were still open when the opener started.
    for (int fd : {file, pipeFds[0], pipeFds[1], high})
        close(fd);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "1");
    std::getline(lines, line);
    EXPECT_EQ(line, "http://example.invalid/");
    int inherited = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(std::atoi(line.c_str()), 2) << "inherited: " << line;
        ++inherited;
    }
    // Without this count an empty list would pass the loop above unnoticed.
    EXPECT_GT(inherited, 0) << "the report lists no descriptor at all";
}

TEST_F(OpenerTest, AMissingOpenerIsAFailure) {
    // PATH names a directory that does not exist, so no opener can be found. The failure has to be
    // known before ShellExecuteA returns, because its result must already show it.
    env_.Set("PATH", (dir_.Path() + "/nothing-here").c_str());
    testing::internal::CaptureStderr();
    EXPECT_LE(
        (intptr_t)ShellExecuteA(nullptr, "open", "http://example.invalid/", nullptr, nullptr, 3),
        32);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("xdg-open"), std::string::npos);
}

} // namespace
