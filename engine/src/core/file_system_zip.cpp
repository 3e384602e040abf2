// An archive as a file system.
#include "file_system_zip.h"

#include "engine_globals.h"
#include "file.h"
#include "le_fields.h"
#include "log_interface.h"

#include <cstring>

namespace {

// Lists the stored members of an archive once and then serves each as a file of its own. Mount
// walks the local headers from the first byte, filling m_header for the current member and adding
// an ArchiveEntry for each usable one; it stops at the first other signature. OpenFile finds an
// entry by name and opens the archive anew through CFile, limited to the member's bytes, so files
// opened from it share no read position.
const uint32_t kZipSignature = 0x04034B50u;
const uint32_t kAltSignature = 0x04034C51u;
// Five 16-bit fields, three 32-bit fields and two 16-bit lengths: 10 + 12 + 4 bytes.
const int kHeaderRest = 26; // the local header after its signature

} // namespace

CFileSystemZip::CFileSystemZip() { std::memset(&m_header, 0, sizeof(m_header)); }

CFileSystemZip::~CFileSystemZip() { Unmount(); }

bool CFileSystemZip::IsSignature() const {
    return m_header.signature == kZipSignature || m_header.signature == kAltSignature;
}

bool CFileSystemZip::Mount(const std::string& path) {
    m_path = path;
    g_log->Log("CFileSystemZip Added, path: %s", path.c_str());

    CFile* file = new CFile;
    // GetSize gives -1 for a length above INT_MAX, so such an archive, like one that does not
    // open, skips the loop and has no members.
    const int64_t length = file->Open(path, FILE_READ) ? file->GetSize() : 0;
    uint8_t bytes[kHeaderRest];
    while (length > 0 && file->Read(bytes, 4)) {
        m_header.signature = ReadLE32(bytes);
        if (!IsSignature() || !file->Read(bytes, kHeaderRest))
            break;
        m_header.version = ReadLE16(bytes + 0);
        m_header.flags = ReadLE16(bytes + 2);
        m_header.method = ReadLE16(bytes + 4);
        m_header.time = ReadLE16(bytes + 6);
        m_header.date = ReadLE16(bytes + 8);
        m_header.crc = ReadLE32(bytes + 10);
        m_header.compressedSize = ReadLE32(bytes + 14);
        m_header.uncompressedSize = ReadLE32(bytes + 18);
        m_header.nameLength = ReadLE16(bytes + 22);
        m_header.extraLength = ReadLE16(bytes + 24);

        // A member that would end beyond the archive ends the walk; this also keeps every
        // offset and step below within the int range.
        const int64_t nameAt = file->Tell();
        // With nameAt 30, an 8-byte name, no extra field and 100 bytes of data, dataAt is 38 and
        // the next header starts at 138.
        const int64_t dataAt = nameAt + m_header.nameLength + m_header.extraLength;
        if (nameAt < 0 || dataAt + (int64_t)m_header.compressedSize > length)
            break;

        const bool named = m_header.nameLength < sizeof(m_header.name);
        if (named) {
            if (!file->Read(m_header.name, m_header.nameLength))
                break;
            m_header.name[m_header.nameLength] = '\0';
        } else {
            file->Skip(m_header.nameLength);
        }
        // Members are later read straight from the archive, so only method 0, plain stored bytes,
        // can be listed.
        if (named && m_header.method != 0) {
            g_log->Log("CFileSystemZip::Mount FAILED compressed member skipped: %s", m_header.name);
        } else if (named) {
            ArchiveEntry* entry = new ArchiveEntry;
            entry->size = (int32_t)m_header.compressedSize;
            std::memcpy(entry->name, m_header.name, m_header.nameLength + 1);
            entry->offset = (int32_t)dataAt;
            m_entries.push_back(entry);
            g_log->Log("%s", entry->name);
        }
        // Runs for unlisted members too, since the next header follows their data.
        file->Skip(m_header.extraLength);
        file->Skip((int)m_header.compressedSize);
    }
    delete file;
    return true;
}

void CFileSystemZip::Unmount() {
    for (ArchiveEntry* entry : m_entries)
        delete entry;
    m_entries.clear();
}

const ArchiveEntry* CFileSystemZip::FindEntry(const std::string& name, size_t from,
                                              size_t* at) const {
    for (size_t i = from; i < m_entries.size(); ++i) {
        const ArchiveEntry* entry = m_entries[i];
        if (std::strlen(entry->name) == name.size() &&
            std::memcmp(entry->name, name.data(), name.size()) == 0) {
            *at = i;
            return entry;
        }
    }
    return nullptr;
}

bool CFileSystemZip::FileExists(const std::string& name) {
    size_t at = 0;
    return FindEntry(name, 0, &at) != nullptr;
}

IFile* CFileSystemZip::OpenFile(const std::string& name, int mode) {
    if (mode != FILE_READ)
        return nullptr;
    size_t at = 0;
    // Where a name occurs twice the first entry wins; the next is tried only if opening the
    // archive failed.
    for (const ArchiveEntry* entry = FindEntry(name, 0, &at); entry;
         entry = FindEntry(name, at + 1, &at)) {
        CFile* file = new CFile;
        if (file->Open(m_path, FILE_READ)) {
            // Without SetSize, GetSize would report the member's end position in the archive.
            // Rewind comes last because it needs the base offset.
            file->SetSize(entry->size);
            file->SetBaseOffset(entry->offset);
            file->LimitTo((int64_t)entry->offset + entry->size);
            file->Rewind();
            return file;
        }
        delete file;
    }
    return nullptr;
}
