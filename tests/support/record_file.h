// The platform's record file for one test: message boxes and opened web pages are written to a
// file of the test's own while the object lives, and the variable is put back afterwards.
#pragma once

#include "support/temp_dir.h"
#include "support/whole_file.h"

#include <cstdlib>
#include <string>
#include <vector>

class CRecordFile {
public:
    CRecordFile() : m_path(m_dir.File("record.txt")) {
        const char* old = std::getenv("TARNWICK_RECORD");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv("TARNWICK_RECORD", m_path.c_str(), 1);
    }
    ~CRecordFile() {
        if (m_hadOld)
            setenv("TARNWICK_RECORD", m_old.c_str(), 1);
        else
            unsetenv("TARNWICK_RECORD");
    }
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // Everything recorded so far; empty when nothing was.
    std::string Text() const { return ReadWholeFile(m_path); }
    std::vector<std::string> Lines() const { return SplitLines(Text()); }

private:
    TempDir m_dir;
    std::string m_path;
    bool m_hadOld = false;
    std::string m_old;
};
