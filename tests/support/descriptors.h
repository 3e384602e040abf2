// The process's own open descriptors as /proc shows them, for tests of what a started program
// would inherit.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

struct OpenDescriptor {
    int fd;
    std::string target; // the file, socket or pipe it refers to
    bool closeOnExec;
};

// Every descriptor open now, the listing's own excepted.
inline std::vector<OpenDescriptor> OpenDescriptors() {
    std::vector<OpenDescriptor> found;
    std::vector<int> fds;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
        fds.push_back(std::stoi(entry.path().filename().string()));
    for (int fd : fds) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags < 0)
            continue; // the listing's own, closed again
        std::error_code ignored;
        const std::filesystem::path target =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ignored);
        found.push_back({fd, target.string(), (flags & FD_CLOEXEC) != 0});
    }
    return found;
}

// The descriptors open on this file.
inline std::vector<OpenDescriptor> DescriptorsOn(const std::filesystem::path& file) {
    const std::string wanted = std::filesystem::weakly_canonical(file).string();
    std::vector<OpenDescriptor> on;
    for (const OpenDescriptor& d : OpenDescriptors()) {
        if (d.target == wanted)
            on.push_back(d);
    }
    return on;
}
