// The real program run by a test: started in a working directory of the test's with its message
// boxes recorded there, watched with bounded polls, and never left running after the test.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CProgramProcess {
public:
    struct Options {
        // SDL's audio driver; "disk" writes the output to audio.raw in the working directory.
        std::string audioDriver = "dummy";
        // Standard output and error go to stderr.txt in the working directory.
        bool captureOutput = true;
        // False: TARNWICK_RECORD is left unset, so web addresses go to the real opener.
        bool record = true;
        // Further variables for the program, name and value.
        std::vector<std::pair<std::string, std::string>> environment;
    };

    CProgramProcess() = default;
    // Kills the program if it still runs.
    ~CProgramProcess();
    CProgramProcess(const CProgramProcess&) = delete;
    CProgramProcess& operator=(const CProgramProcess&) = delete;

    // Starts program in dir with TARNWICK_RECORD at dir/record.txt and SDL_VIDEODRIVER x11 unless
    // the environment names one; false when no process could be made. Without a DISPLAY the test
    // ends at once, saying so.
    bool Start(const std::string& program, const std::filesystem::path& dir,
               const Options& options);
    bool Start(const std::string& program, const std::filesystem::path& dir) {
        return Start(program, dir, Options());
    }

    // False once the program has ended (its status is then kept) or when it never started.
    bool Running();
    // True when the program has ended within the time; its status in *status: the exit code, or
    // 128 + the signal that ended it.
    bool WaitExit(double seconds, int* status);
    // SIGTERM, then SIGKILL when it has not ended after graceSeconds.
    void Stop(double graceSeconds);
    void Kill();

    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// Tries the condition, with a short pause between tries, until it holds or the time has passed;
// whether it held.
bool PollFor(double seconds, const std::function<bool()>& condition);

// Polls a log file until a line at index from or later passes the test; that line's index, or
// -1 when none came within the time or before the program (when given) ended.
int WaitForLogLine(const std::filesystem::path& log,
                   const std::function<bool(const std::string&)>& test, double seconds,
                   CProgramProcess* program = nullptr, size_t from = 0);

// Runs a command such as xdotool to its end; its exit status, -1 when it could not run or was
// ended by a signal.
int RunTool(std::vector<std::string> args);
