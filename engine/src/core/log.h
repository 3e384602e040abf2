// The engine log and its line sink, the text file "log.txt".
#pragma once

#include "log_interface.h"

#include <fstream>

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void WriteLine(const char* text) = 0;
};

// Emptied when made; then every line is appended and flushed at once, so the file is complete
// even after a crash. Once the stream has failed, lines are dropped.
class CLogFile : public ILogSink {
public:
    explicit CLogFile(const char* fileName);
    void Open();
    void WriteLine(const char* text) override;

private:
    char m_fileName[1024];
    std::ofstream m_stream;
};

class CLog : public ILog {
public:
    // Owns the sink.
    explicit CLog(ILogSink* sink);
    ~CLog() override;
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    // A line longer than 1023 characters is cut there.
    void Log(const char* format, ...) override;
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    bool IsEnabled() const override { return m_enabled; }

private:
    bool m_enabled;
    ILogSink* m_sink;
};
