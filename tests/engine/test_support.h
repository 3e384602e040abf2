// Shared by the engine's tests: the tests' temporary folders and whole-file helpers, and an
// engine log that keeps its lines.
#pragma once

#include "engine_globals.h"
#include "log.h"
#include "support/line_sink.h"
#include "support/temp_dir.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Installs an engine log that keeps its lines for the life of the object.
class CapturedLog {
public:
    CapturedLog() : m_log(new CLineSink(&m_lines)), m_previous(g_log) { g_log = &m_log; }
    ~CapturedLog() { g_log = m_previous; }

    const std::vector<std::string>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }
    bool Has(const std::string& line) const {
        for (const std::string& l : m_lines) {
            if (l == line)
                return true;
        }
        return false;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : m_lines)
            n += l == line ? 1 : 0;
        return n;
    }

private:
    std::vector<std::string> m_lines;
    CLog m_log;
    ILog* m_previous;
};
