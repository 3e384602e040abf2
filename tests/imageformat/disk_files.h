// Test-local engine services over real files: a file-system manager rooted in one folder, a
// memory service that counts its blocks (and can refuse one).
#pragma once

#include "file_interface.h"
#include "memory_interface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

// A stream file with the engine's semantics: a short read stores what was there and fails, and
// a failed stream stays failed.
class CDiskFile : public IFile {
public:
    void Close() override {
        if (m_stream.good())
            m_stream.close();
    }
    bool IsEOF() override { return m_stream.eof(); }
    int Tell() override { return m_stream.good() ? int(m_stream.tellg()) : -1; }
    bool IsValid() override { return true; }
    bool Open(const std::string& path, int mode) override {
        std::ios::openmode how = std::ios::binary;
        if (mode == FILE_READ)
            how |= std::ios::in;
        else if (mode == FILE_WRITE || mode == FILE_WRITE_TRUNCATE)
            how |= std::ios::out | std::ios::trunc;
        else if (mode == FILE_APPEND)
            how |= std::ios::out | std::ios::app;
        else
            return false;
        m_stream.open(path, how);
        return m_stream.good();
    }
    bool Read(void* buffer, int bytes) override {
        m_stream.read(static_cast<char*>(buffer), bytes);
        return m_stream.good();
    }
    bool ReadFloat(float* out) override { return bool(m_stream >> *out); }
    bool ReadInt(int* out) override { return bool(m_stream >> *out); }
    bool ReadLine(char* buffer, int size) override {
        std::string line;
        std::getline(m_stream, line);
        std::snprintf(buffer, size_t(size), "%s", line.c_str());
        return m_stream.good();
    }
    bool ReadWord(char* buffer, int size) override {
        std::string word;
        m_stream >> word;
        std::snprintf(buffer, size_t(size), "%s", word.c_str());
        return m_stream.good();
    }
    void Rewind() override { m_stream.seekg(0); }
    void Skip(int bytes) override { m_stream.seekg(bytes, std::ios::cur); }
    void SetSize(int bytes) override { (void)bytes; }
    void SetBaseOffset(int offset) override { (void)offset; }
    int GetSize() override {
        const auto at = m_stream.tellg();
        m_stream.seekg(0, std::ios::end);
        const int size = int(m_stream.tellg());
        m_stream.seekg(at);
        return size;
    }
    bool Write(const void* buffer, int bytes) override {
        m_stream.write(static_cast<const char*>(buffer), bytes);
        m_stream.flush();
        return m_stream.good();
    }

private:
    std::fstream m_stream;
};

// Files of one folder; counts opens and closes so tests see that every file is closed.
class CDiskFileSystem : public IFileSystemManager {
public:
    explicit CDiskFileSystem(std::string root) : m_root(std::move(root)) {}

    void CloseFile(IFile** file) override {
        if (file && *file) {
            delete *file;
            *file = nullptr;
            ++closes;
        }
    }
    bool FileExists(const std::string& name) override {
        return std::filesystem::is_regular_file(m_root + "/" + name);
    }
    IFile* OpenFile(const std::string& name, int mode) override {
        auto* file = new CDiskFile;
        if (!file->Open(m_root + "/" + name, mode)) {
            delete file;
            return nullptr;
        }
        ++opens;
        return file;
    }
    void MountFileSystem(const std::string& path) override { (void)path; }

    int opens = 0;
    int closes = 0;

private:
    std::string m_root;
};

// Heap blocks that start as 0xA5 bytes, so memory a reader forgot to fill is visible.
class CCountingMemory : public IMemoryService {
public:
    ~CCountingMemory() override {
        for (void* block : live)
            std::free(block);
    }
    void* Alloc(void** out, int bytes) override {
        ++allocs;
        lastBytes = bytes;
        void* block = nullptr;
        if (!refuse && bytes >= 0)
            block = std::malloc(bytes > 0 ? size_t(bytes) : 1);
        if (block) {
            std::memset(block, 0xA5, size_t(bytes));
            live.insert(block);
        }
        *out = block;
        return block;
    }
    void Free(void** block) override {
        if (block && *block) {
            live.erase(*block);
            std::free(*block);
            *block = nullptr;
        }
    }
    void CreateList(IPointerList** out) override { *out = nullptr; }
    void ReleaseList(IPointerList** list) override { *list = nullptr; }

    bool refuse = false;
    int allocs = 0;
    int lastBytes = -1;
    std::set<void*> live;
};
