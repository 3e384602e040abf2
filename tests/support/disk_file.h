// A file on disk behind the engine's file interface, for file-system fakes over real files.
#pragma once

#include "file_interface.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// A stream file with the engine's semantics: a short read stores what was there and fails, a
// write flushes and reports whether the stream stayed good.
class CDiskFile : public IFile {
public:
    // failWrites: every write fails, as on a full disk.
    explicit CDiskFile(bool failWrites = false) : m_failWrites(failWrites) {}

    void Close() override {
        if (m_stream.good())
            m_stream.close();
    }
    bool IsEOF() override { return m_stream.eof(); }
    int Tell() override { return m_stream.good() ? int(m_stream.tellg()) : -1; }
    bool IsValid() override { return true; }
    // Returns false without touching the stream for an unknown mode, and for FILE_WRITE_NEW when
    // the path is already taken. FILE_WRITE and FILE_WRITE_TRUNCATE both empty an existing file.
    bool Open(const std::string& path, int mode) override {
        std::ios::openmode how = std::ios::binary;
        if (mode == FILE_READ)
            how |= std::ios::in;
        else if (mode == FILE_WRITE || mode == FILE_WRITE_TRUNCATE)
            how |= std::ios::out | std::ios::trunc;
        else if (mode == FILE_APPEND)
            how |= std::ios::out | std::ios::app;
        else if (mode == FILE_WRITE_NEW && !std::filesystem::exists(SymlinkStatus(path)))
            how |= std::ios::out | std::ios::trunc;
        else
            return false;
        m_stream.open(path, how);
        return m_stream.good();
    }
    bool Read(void* buffer, int bytes) override {
        // Asking for more bytes than remain sets the eof and fail bits, hence false; a read ending
        // exactly at the last byte succeeds.
        m_stream.read(static_cast<char*>(buffer), bytes);
        return m_stream.good();
    }
    bool ReadFloat(float* out) override { return bool(m_stream >> *out); }
    bool ReadInt(int* out) override { return bool(m_stream >> *out); }
    bool ReadLine(char* buffer, int size) override {
        // size includes the terminating null. A last line without a newline is stored, yet the
        // result is false because reaching the end sets the eof bit.
        m_stream.getline(buffer, size);
        return m_stream.good();
    }
    bool ReadWord(char* buffer, int size) override {
        std::string word;
        m_stream >> word;
        // The stream has moved past the whole word even when the buffer holds only part of it:
        // with size 4, "hello" is stored as "hel" and the next read starts after "hello".
        std::snprintf(buffer, size_t(size), "%s", word.c_str());
        return m_stream.good();
    }
    void Rewind() override { m_stream.seekg(m_base); }
    void Skip(int bytes) override { m_stream.seekg(bytes, std::ios::cur); }
    void SetSize(int bytes) override {
        m_size = bytes;
        m_sizeFixed = true;
    }
    void SetBaseOffset(int offset) override { m_base = offset; }
    int GetSize() override {
        // The first answer is kept, -1 for a bad stream included, so later writes do not change
        // it; SetSize() still replaces it.
        if (!m_sizeFixed) {
            if (!m_stream.good()) {
                m_size = -1;
            } else {
                std::streampos here = m_stream.tellg();
                m_stream.seekg(0, std::ios::end);
                m_size = int(m_stream.tellg());
                m_stream.seekg(here);
            }
            m_sizeFixed = true;
        }
        return m_size;
    }
    bool Write(const void* buffer, int bytes) override {
        // With failWrites set the file stays as it was, since nothing reaches the stream.
        if (!m_stream.good() || m_failWrites)
            return false;
        m_stream.write(static_cast<const char*>(buffer), bytes);
        bool good = m_stream.good();
        m_stream.flush();
        return good;
    }

private:
    // Looks at a link itself rather than its target, so a dangling link counts as existing for
    // FILE_WRITE_NEW. The error code keeps a failed lookup from throwing.
    static std::filesystem::file_status SymlinkStatus(const std::string& path) {
        std::error_code error;
        return std::filesystem::symlink_status(path, error);
    }

    std::fstream m_stream;
    bool m_failWrites;
    bool m_sizeFixed = false;
    int m_size = 0;
    // Used by Rewind() alone; Tell(), Skip() and GetSize() work with positions in the whole file.
    int m_base = 0;
};
