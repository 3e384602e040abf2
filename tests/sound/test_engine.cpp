// The sound tests' engine: log lines kept in memory, files read from a real directory.
#include "sound/test_engine.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace soundtest {
namespace {

// A file read from disk; only what the sound plug-in needs does anything.
class TestFile : public IFile {
public:
    // Opening happens here, not in Open(), so a missing or unreadable file shows up in good()
    // right after construction. reportedSize counts only when sizeGiven is true; otherwise
    // GetSize() measures the file.
    TestFile(const std::string& path, int reportedSize, bool sizeGiven)
        : m_stream(path, std::ios::binary), m_size(reportedSize), m_sizeGiven(sizeGiven) {}

    bool good() const { return (bool)m_stream; }

    void Close() override { m_stream.close(); }
    // Turns true after a read has asked for bytes past the end. Reading exactly the last bytes
    // leaves it false.
    bool IsEOF() override { return m_stream.eof(); }
    int Tell() override { return m_stream ? (int)m_stream.tellg() : -1; }
    bool IsValid() override { return true; }
    bool Open(const std::string&, int) override { return false; }
    bool Read(void* buffer, int bytes) override {
        // A short read still leaves the bytes it got in the buffer, but sets the stream's fail
        // state, so the call returns false and Tell() gives -1 from then on.
        m_stream.read(static_cast<char*>(buffer), bytes);
        return m_stream.gcount() == bytes && (bool)m_stream;
    }
    bool ReadFloat(float*) override { return false; }
    bool ReadInt(int*) override { return false; }
    bool ReadLine(char*, int) override { return false; }
    bool ReadWord(char*, int) override { return false; }
    void Rewind() override { m_stream.seekg(0); }
    void Skip(int bytes) override { m_stream.seekg(bytes, std::ios::cur); }
    void SetSize(int bytes) override {
        m_size = bytes;
        m_sizeGiven = true;
    }
    void SetBaseOffset(int) override {}
    int GetSize() override {
        // The size is measured once, by seeking to the end and back to the caller's position; a
        // size given by the constructor or SetSize() is returned without touching the stream.
        if (!m_sizeGiven) {
            std::streampos here = m_stream.tellg();
            m_stream.seekg(0, std::ios::end);
            m_size = (int)m_stream.tellg();
            m_stream.seekg(here);
            m_sizeGiven = true;
        }
        return m_size;
    }
    bool Write(const void*, int) override { return false; }

private:
    std::ifstream m_stream;
    int m_size;
    bool m_sizeGiven;
};

} // namespace

void TestLog::Log(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    // Lines longer than 2047 characters are cut to fit, always with a terminating null.
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    lines.push_back(line);
}

void TestFileSystem::CloseFile(IFile** file) {
    // Nulling the caller's pointer makes a second close do nothing, so openFiles drops once for
    // each file.
    if (*file != nullptr) {
        delete *file;
        *file = nullptr;
        --openFiles;
    }
}

bool TestFileSystem::FileExists(const std::string& name) {
    return std::filesystem::exists(m_root + "/" + name);
}

IFile* TestFileSystem::OpenFile(const std::string& name, int mode) {
    // Recorded before any check, so refused and failed opens are listed too.
    opened.push_back(name);
    if (mode != FILE_READ || refuseOpen.count(name) ||
        !std::filesystem::is_regular_file(m_root + "/" + name)) {
        return nullptr;
    }
    auto size = reportedSize.find(name);
    TestFile* file =
        new TestFile(m_root + "/" + name, size == reportedSize.end() ? 0 : size->second,
                     size != reportedSize.end());
    if (!file->good()) {
        delete file;
        return nullptr;
    }
    ++openFiles;
    return file;
}

} // namespace soundtest
