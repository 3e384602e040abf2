// A sink for the engine's own log that keeps every line it writes, in order.
#pragma once

#include "log.h"

#include <string>
#include <vector>

class CLineSink : public ILogSink {
public:
    explicit CLineSink(std::vector<std::string>* lines) : m_lines(lines) {}
    void WriteLine(const char* text) override { m_lines->push_back(text); }

private:
    std::vector<std::string>* m_lines;
};
