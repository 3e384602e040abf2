// Message boxes, opening web pages, the record file that stands in for both under tests, and
// the report of unsupported calls.
#include "platform_internal.h"

#include "keymap.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

const char* RecordFile() {
    const char* path = std::getenv("TARNWICK_RECORD");
    return (path && *path) ? path : nullptr;
}

// A recorded field stays on its line: line breaks and tabs are written as escapes.
std::string RecordField(const char* text) {
    std::string out;
    for (const char* s = text ? text : ""; *s; ++s) {
        switch (*s) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out.push_back(*s);
        }
    }
    return out;
}

// One line appended with one write, so lines from several processes never interleave.
bool AppendRecord(const std::string& line) {
    const char* path = RecordFile();
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "platform: cannot open the record file %s: %s\n", path,
                     std::strerror(errno));
        return false;
    }
    std::string text = line + "\n";
    bool ok = write(fd, text.data(), text.size()) == (ssize_t)text.size();
    close(fd);
    return ok;
}

// A message box is shown only when someone can answer it: a display exists and the program was
// started from a terminal, or TARNWICK_INTERACTIVE says so (1 shows, 0 never shows).
bool CanAskSomeone() {
    const char* interactive = std::getenv("TARNWICK_INTERACTIVE");
    if (interactive && std::strcmp(interactive, "0") == 0)
        return false;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    if (!hasDisplay)
        return false;
    if (interactive && std::strcmp(interactive, "1") == 0)
        return true;
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// The program to run from the search path, or empty.
std::string FindInPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty())
            dir = ".";
        std::string candidate = dir + "/" + name;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Closes every descriptor above the standard streams but keep, which close-on-exec covers: the
// libraries the program uses (SDL's audio output, for one) open files of their own without it.
// Async-signal-safe, for a forked child: limit is the descriptor limit, taken before the fork.
void CloseInheritedDescriptors(int keep, int limit) {
    const unsigned above = keep < 3 ? 3u : (unsigned)keep + 1;
    if ((keep <= 3 || close_range(3, (unsigned)keep - 1, 0) == 0) &&
        close_range(above, ~0u, 0) == 0)
        return;
    for (int fd = 3; fd < limit; ++fd) {
        if (fd != keep)
            close(fd);
    }
}

// Starts the program detached (its own session, not our child), so it outlives us and leaves
// no zombie. True when the program really started: a failed exec reports back over a pipe that
// a successful one closes.
bool SpawnDetached(const std::string& program, const char* argument) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const char* argv[] = {program.c_str(), argument, nullptr};
    struct rlimit files;
    const int limit = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536
                          ? (int)files.rlim_cur
                          : 65536;
    pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on: the parent has other threads.
        close(pipeFds[0]);
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            CloseInheritedDescriptors(pipeFds[1], limit);
            execve(program.c_str(), const_cast<char* const*>(argv), environ);
            int err = errno;
            ssize_t ignored = write(pipeFds[1], &err, sizeof err);
            (void)ignored;
            _exit(127);
        }
        if (grandchild < 0) {
            int err = errno;
            ssize_t ignored = write(pipeFds[1], &err, sizeof err);
            (void)ignored;
        }
        _exit(0);
    }
    close(pipeFds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t got;
    do {
        got = read(pipeFds[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(pipeFds[0]);
    if (got == (ssize_t)sizeof err) {
        std::fprintf(stderr, "ShellExecuteA: %s did not start: %s\n", program.c_str(),
                     std::strerror(err));
        return false;
    }
    return true;
}

} // namespace

void Unsupported(const char* call, const char* detail) {
    std::fprintf(stderr, "platform: %s: not supported: %s\n", call, detail);
}

bool IsRecording() { return RecordFile() != nullptr; }

} // namespace platform

using namespace platform;

extern "C" {

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const char* shownCaption = caption ? caption : "Error";
    const char* shownText = text ? text : "";
    std::fprintf(stderr, "%s: %s\n", Utf8FromLatin1(shownCaption).c_str(),
                 Utf8FromLatin1(shownText).c_str());
    if ((type & 0x0F) != MB_OK)
        Unsupported("MessageBoxA", "buttons other than OK; answered as OK");
    if (IsRecording()) {
        AppendRecord("messagebox\t" + RecordField(shownCaption) + "\t" + RecordField(shownText));
        return IDOK;
    }
    if (!CanAskSomeone())
        return IDOK;
    Uint32 icon = SDL_MESSAGEBOX_ERROR;
    if ((type & 0xF0) == MB_ICONWARNING)
        icon = SDL_MESSAGEBOX_WARNING;
    else if ((type & 0xF0) == MB_ICONINFORMATION)
        icon = SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = IsLiveWindow(owner) ? owner->sdl : nullptr;
    if (SDL_ShowSimpleMessageBox(icon, Utf8FromLatin1(shownCaption).c_str(),
                                 Utf8FromLatin1(shownText).c_str(), parent) != 0)
        std::fprintf(stderr, "MessageBoxA: could not show the box: %s\n", SDL_GetError());
    return IDOK;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR, int) {
    const intptr_t kStarted = 42;
    const intptr_t kFileNotFound = 2;
    const intptr_t kNoAssociation = 31;
    if (operation && strcasecmp(operation, "open") != 0) {
        Unsupported("ShellExecuteA", "operations other than \"open\"");
        return (HINSTANCE)kNoAssociation;
    }
    if (parameters && *parameters) {
        Unsupported("ShellExecuteA", "parameters");
        return (HINSTANCE)kNoAssociation;
    }
    if (!file || !*file)
        return (HINSTANCE)kFileNotFound;
    // Only web pages are opened: anything else (a file, a program, an option) would make the
    // opener do what the address's author chose.
    if (std::strncmp(file, "http://", 7) != 0 && std::strncmp(file, "https://", 8) != 0) {
        std::fprintf(stderr, "ShellExecuteA: not a web address, not opened: %s\n", file);
        return (HINSTANCE)kNoAssociation;
    }
    if (IsRecording()) {
        if (!AppendRecord("shell\topen\t" + RecordField(file)))
            return (HINSTANCE)kNoAssociation;
        return (HINSTANCE)kStarted;
    }
    std::string opener = FindInPath("xdg-open");
    if (opener.empty()) {
        std::fprintf(stderr, "ShellExecuteA: xdg-open is not installed; cannot open %s\n", file);
        return (HINSTANCE)kFileNotFound;
    }
    if (!SpawnDetached(opener, file))
        return (HINSTANCE)kNoAssociation;
    return (HINSTANCE)kStarted;
}

} // extern "C"
