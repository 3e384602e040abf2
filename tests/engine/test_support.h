// Shared by the engine's tests: a fresh temporary folder per test (optionally the working
// directory while the test runs), whole-file helpers, and an engine log that keeps its lines.
#pragma once

#include "engine_globals.h"
#include "log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

inline void WriteWholeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A folder of its own for every test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tarnwick-engine-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// The working directory is the temporary folder while the object lives.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const fs::path& path) : m_previous(fs::current_path()) {
        fs::current_path(path);
    }
    ~ScopedWorkingDir() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

// The log sink the tests read: every line the engine writes, in order.
class CLineSink : public ILogSink {
public:
    explicit CLineSink(std::vector<std::string>* lines) : m_lines(lines) {}
    void WriteLine(const char* text) override { m_lines->push_back(text); }

private:
    std::vector<std::string>* m_lines;
};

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
