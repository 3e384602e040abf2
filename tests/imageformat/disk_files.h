// Test-local engine services over real files: a file-system manager rooted in one folder, a
// memory service that counts its blocks (and can refuse one), and an engine handing both out.
#pragma once

#include "file_interface.h"
#include "memory_interface.h"
#include "support/disk_file.h"
#include "support/line_log.h"
#include "support/service_engine.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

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

// A fresh folder whose files, memory and log reach the code under test through one engine.
struct CDiskServices {
    TempDir dir;
    CDiskFileSystem files{dir.Path()};
    CCountingMemory memory;
    CLineLog log;
    CServiceEngine engine{&files, &log, &memory};
};
