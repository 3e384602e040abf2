// A file object over a binary file stream; an archive member is one on its archive that ends
// at the member's end.
#pragma once

#include "file_interface.h"

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <streambuf>

// Reads a file only up to a fixed end, so that a member's reads stop at its last byte; positions
// stay those of the whole file.
class CBoundedFileBuf : public std::streambuf {
public:
    CBoundedFileBuf(std::filebuf* file, int64_t end);

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    int64_t Position() const;

    std::filebuf* m_file;
    int64_t m_end;
    int64_t m_bufferStart; // file position of eback()
    char m_buffer[4096];
};

class CFile : public IFile {
public:
    CFile();
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    void Close() override;
    bool IsEOF() override { return m_stream.eof(); }
    int Tell() override;
    bool IsValid() override { return true; }
    bool Open(const std::string& path, int mode) override;
    bool Read(void* buffer, int bytes) override;
    bool ReadFloat(float* out) override;
    // No number: *out is left as it was.
    bool ReadInt(int* out) override;
    bool ReadLine(char* buffer, int size) override;
    bool ReadWord(char* buffer, int size) override;
    void Rewind() override;
    void Skip(int bytes) override;
    void SetSize(int bytes) override;
    void SetBaseOffset(int offset) override { m_baseOffset = offset; }
    int GetSize() override;
    // False as well when the flush after the write fails.
    bool Write(const void* buffer, int bytes) override;

    // Reads end at this position of the file (an archive member's end); call after Open.
    void LimitTo(int64_t end);

private:
    // Opened close-on-exec; none until Open succeeds.
    std::unique_ptr<std::filebuf> m_file;
    CBoundedFileBuf* m_bounded;
    std::iostream m_stream;
    bool m_sizeFixed;
    bool m_syncWrites; // opened as FILE_WRITE_NEW
    int32_t m_size;
    int32_t m_baseOffset;
};
