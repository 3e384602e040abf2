// The tests' engine log that keeps its lines.
#include "support/line_log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

void CLineLog::Log(const char* format, ...) {
    if (!enabled)
        return;
    va_list args;
    va_start(args, format);
    // Formatting uses up a va_list, so the measuring pass gets a copy and args stays fresh for the
    // second.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(size_t(size > 0 ? size : 0), '\0');
    // The extra byte is the string's own terminator. A formatting error in the first pass leaves
    // an empty line.
    std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    lines.push_back(line);
}

bool CLineLog::Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int CLineLog::Count(const std::string& line) const {
    return int(std::count(lines.begin(), lines.end(), line));
}
