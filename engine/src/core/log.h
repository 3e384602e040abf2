// The engine log and its line sink, the text file "log.txt".
#pragma once

#include "log_interface.h"

#include <fstream>
#include <memory>
#include <ostream>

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
    ~CLogFile() override;
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;
    void Open();
    void WriteLine(const char* text) override;

private:
    char m_fileName[1024];
    // Opened close-on-exec, so the browser started at exit does not inherit the log.
    std::unique_ptr<std::filebuf> m_buffer;
    std::ostream m_stream;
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
