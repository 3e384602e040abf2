// An archive as a file system: a run of zip local headers, each followed by its stored member.
#pragma once

#include "file_interface.h"

#include <cstdint>
#include <string>
#include <vector>

struct ArchiveEntry {
    int32_t size;
    char name[256]; // at most 254 characters
    int32_t offset; // of the member's data in the archive
};

class CFileSystemZip : public IFileSystem {
public:
    CFileSystemZip();
    ~CFileSystemZip() override;
    CFileSystemZip(const CFileSystemZip&) = delete;
    CFileSystemZip& operator=(const CFileSystemZip&) = delete;

    // Exact, case-sensitive member names.
    bool FileExists(const std::string& name) override;
    bool IsDirectory() override { return false; }
    // Read only; the member's file ends at the member's end.
    IFile* OpenFile(const std::string& name, int mode) override;
    // Reads the member list once; always true.
    bool Mount(const std::string& path) override;
    void Unmount() override;

    bool IsSignature() const;
    const std::vector<ArchiveEntry*>& Entries() const { return m_entries; }

private:
    struct LocalHeader {
        uint32_t signature;
        uint16_t version;
        uint16_t flags;
        uint16_t method;
        uint16_t time;
        uint16_t date;
        uint32_t crc;
        uint32_t compressedSize;
        uint32_t uncompressedSize;
        uint16_t nameLength;
        uint16_t extraLength;
        char name[255];
    };

    const ArchiveEntry* FindEntry(const std::string& name, size_t from, size_t* at) const;

    std::string m_path;
    std::vector<ArchiveEntry*> m_entries;
    LocalHeader m_header;
};
