// The most memory a process has held so far, read from /proc.
#pragma once

#include <fstream>
#include <string>

// VmHWM of the process ("self" or a pid), in kB; 0 once it is gone.
inline long PeakMemoryKb(const std::string& process = "self") {
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}
