// The engine log and its file sink.
#include "log.h"

#include "platform/win32.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Formats log lines and appends them to a file through a sink. CLogFile opens its file on
// construction, first emptying it and then reopening it for append; CLog formats each line into a
// fixed buffer and hands it to the sink it owns.
CLogFile::CLogFile(const char* fileName) : m_stream(nullptr) {
    std::strncpy(m_fileName, fileName, sizeof(m_fileName) - 1);
    // strncpy writes no terminator when the name fills the space it is given.
    m_fileName[sizeof(m_fileName) - 1] = '\0';
    Open();
}

CLogFile::~CLogFile() { m_stream.rdbuf(nullptr); }

void CLogFile::Open() {
    // Detached first because the reset below frees the buffer the stream points at.
    m_stream.rdbuf(nullptr);
    // A link planted at the log's name would have the log empty and fill the file it points to.
    m_buffer.reset(platform::OpenFileBuffer(m_fileName, std::ios::out | std::ios::trunc,
                                            platform::OpenRule::NoLink));
    if (!m_buffer && errno == ELOOP)
        std::fprintf(stderr, "Tarnwick: %s is a link, so the log is not written\n", m_fileName);
    else
        m_buffer.reset(platform::OpenFileBuffer(m_fileName, std::ios::out | std::ios::app,
                                                platform::OpenRule::NoLink));
    // A null buffer sets badbit, so WriteLine then drops each line.
    m_stream.rdbuf(m_buffer.get());
}

void CLogFile::WriteLine(const char* text) {
    if (!m_stream.good())
        return;
    m_stream << text << "\n";
    m_stream.flush();
}

CLog::CLog(ILogSink* sink) : m_enabled(true), m_sink(sink) {}

CLog::~CLog() { delete m_sink; }

void CLog::Log(const char* format, ...) {
    if (!m_enabled || !m_sink)
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    m_sink->WriteLine(line);
}
