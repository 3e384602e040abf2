// The real program run by a test, and the tests' bounded polls and tool runs.
#include "support/program_process.h"

#include "support/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

CProgramProcess::~CProgramProcess() { Kill(); }

bool CProgramProcess::Start(const std::string& program, const fs::path& dir,
                            const Options& options) {
    // Every case would fail only after its waits, each for the same reason; one line says it.
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no DISPLAY: run it through ctest or tests/with_display.sh\n");
        std::exit(1);
    }
    const std::string record = (dir / "record.txt").string();
    const std::string errors = (dir / "stderr.txt").string();
    const std::string audio = (dir / "audio.raw").string();
    m_status = -1;
    m_pid = fork();
    if (m_pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        if (options.captureOutput) {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
        }
        // The program starts as from a shell, with the standard streams only: whatever it
        // hands on to programs it starts is then its own.
        if (close_range(3, ~0u, 0) != 0) {
            for (int fd = 3; fd < 4096; ++fd)
                close(fd);
        }
        if (options.record)
            setenv("TARNWICK_RECORD", record.c_str(), 1);
        else
            unsetenv("TARNWICK_RECORD");
        for (const auto& variable : options.environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        setenv("SDL_AUDIODRIVER", options.audioDriver.c_str(), 1);
        if (options.audioDriver == "disk")
            setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
        if (!std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "x11", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return m_pid > 0;
}

bool CProgramProcess::Running() {
    if (m_pid <= 0)
        return false;
    int raw = 0;
    const pid_t ended = waitpid(m_pid, &raw, WNOHANG);
    if (ended == 0)
        return true;
    if (ended == m_pid)
        m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    m_pid = -1;
    return false;
}

bool CProgramProcess::WaitExit(double seconds, int* status) {
    const bool ended = PollFor(seconds, [&] { return !Running(); });
    *status = m_status;
    return ended;
}

void CProgramProcess::Stop(double graceSeconds) {
    if (!Running())
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    if (!WaitExit(graceSeconds, &status))
        Kill();
}

void CProgramProcess::Kill() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

bool PollFor(double seconds, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

int RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Spawned rather than forked: a test with threads of its own (SDL's) must not allocate in
    // a forked child.
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int WaitForLogLine(const std::filesystem::path& log,
                   const std::function<bool(const std::string&)>& test, double seconds,
                   CProgramProcess* program, size_t from) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Asked before the log is read, so a line written just before the end is still seen.
        const bool running = !program || program->Running();
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(log));
        for (size_t i = from; i < lines.size(); ++i) {
            if (test(lines[i]))
                return int(i);
        }
        if (!running || std::chrono::steady_clock::now() >= end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
