// Any bytes as an archive: the walk must end, every member it lists must lie inside the file,
// and every member must read back exactly its own bytes and no more.
#include "file_system_zip.h"

#include "engine_globals.h"
#include "support/fuzz_scratch.h"
#include "support/line_log.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CQuietLog log;
    g_log = &log;
    const std::string path = FuzzScratch::Get().Write("archive.bnd", data, size);

    CFileSystemZip archive;
    archive.Mount(path);
    for (const ArchiveEntry* entry : archive.Entries()) {
        if (entry->size < 0 || entry->offset < 0 ||
            (size_t)entry->offset + (size_t)entry->size > size)
            std::abort();
        if (!archive.FileExists(entry->name))
            std::abort();
        IFile* file = archive.OpenFile(entry->name, FILE_READ);
        if (!file)
            std::abort();
        // The first member of this name is the one opened.
        const ArchiveEntry* first = entry;
        for (const ArchiveEntry* other : archive.Entries()) {
            if (std::strcmp(other->name, entry->name) == 0) {
                first = other;
                break;
            }
        }
        if (file->GetSize() != first->size)
            std::abort();
        std::vector<uint8_t> bytes((size_t)first->size + 16, 0xEE);
        const bool whole = file->Read(bytes.data(), first->size + 16);
        if (whole)
            std::abort();
        if (std::memcmp(bytes.data(), data + first->offset, (size_t)first->size) != 0)
            std::abort();
        for (size_t i = (size_t)first->size; i < bytes.size(); ++i) {
            if (bytes[i] != 0xEE)
                std::abort();
        }
        delete file;
    }
    archive.Unmount();
    return 0;
}
