// A read-only file over bytes in memory with the engine's read semantics: a short read stores
// what was there and fails, and the file stays failed afterwards.
#pragma once

#include "file_interface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Serves a caller's byte array through the engine's file interface, so a reader can run without a
// disk. Read, Skip and Rewind share one position and stop moving it once a read has failed. The
// bytes are not copied and must outlive the object.
class CMemoryFile : public IFile {
public:
    CMemoryFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    void Close() override {}
    bool IsEOF() override { return m_position >= m_size; }
    int Tell() override { return m_failed ? -1 : int(m_position); }
    bool IsValid() override { return true; }
    bool Open(const std::string& path, int mode) override {
        (void)path;
        return mode == FILE_READ;
    }
    bool Read(void* buffer, int bytes) override {
        if (m_failed || bytes < 0) {
            m_failed = true;
            return false;
        }
        // Skip can move past the end, where the plain subtraction would wrap to a huge count.
        const size_t left = m_position < m_size ? m_size - m_position : 0;
        const size_t n = std::min(left, size_t(bytes));
        if (n)
            std::memcpy(buffer, m_data + m_position, n);
        m_position += n;
        // With 3 bytes left, reading 4 stores 3 and fails; reading 0 succeeds even at the end.
        m_failed = n < size_t(bytes);
        return !m_failed;
    }
    bool ReadFloat(float* out) override { return (void)out, false; }
    bool ReadInt(int* out) override { return (void)out, false; }
    bool ReadLine(char* buffer, int size) override { return (void)buffer, (void)size, false; }
    bool ReadWord(char* buffer, int size) override { return (void)buffer, (void)size, false; }
    void Rewind() override {
        if (!m_failed)
            m_position = 0;
    }
    void Skip(int bytes) override {
        // A negative count moves back through unsigned wraparound: from 10, -4 gives 6.
        if (!m_failed)
            m_position += size_t(bytes);
    }
    void SetSize(int bytes) override { (void)bytes; }
    void SetBaseOffset(int offset) override { (void)offset; }
    int GetSize() override { return int(m_size); }
    bool Write(const void* buffer, int bytes) override {
        (void)buffer;
        (void)bytes;
        return false;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_failed = false;
};
