// What the asset tests read: the inventory of both archives, the archives mounted by the
// engine's own archive file system, and small decoders for TGA pictures and font metrics.
#pragma once

#include "file_system_zip.h"
#include "log.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The files the game loads by name, in packing order.
const std::vector<std::string>& GfxMembers();
const std::vector<std::string>& SoundMembers();

// The check value the game computes for an archive: CRC-32 register without the final
// complement, over the whole file.
uint32_t FileCheckValue(const std::vector<uint8_t>& bytes);

// An archive of the run folder mounted as the engine mounts it, with the log lines it wrote.
class MountedArchive {
public:
    explicit MountedArchive(const std::string& path);
    ~MountedArchive();
    MountedArchive(const MountedArchive&) = delete;
    MountedArchive& operator=(const MountedArchive&) = delete;

    std::vector<std::string> Names() const;
    bool Has(const std::string& name) { return m_archive.FileExists(name); }
    // The member's bytes as a game module reads them: GetSize bytes from the opened file.
    bool Read(const std::string& name, std::vector<uint8_t>* bytes);
    const std::vector<std::string>& LogLines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    std::unique_ptr<CLog> m_log;
    ILog* m_previous;
    CFileSystemZip m_archive;
};

// A TGA as the game's reader takes it: header fields, and the pixels with the first row in
// memory being the one drawn at the top (uncompressed files are stored bottom row first).
struct TgaPicture {
    int idLength = -1, colourMapType = -1, imageType = -1, depth = 0, descriptor = -1;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // R, G, B, A; A 255 for 24-bit pictures
    const uint8_t* At(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
};

// False when the header is short or the pixels do not fit in the bytes.
bool DecodeTga(const std::vector<uint8_t>& bytes, TgaPicture* picture);

struct FontRecord {
    int x, before, width, after;
};
std::vector<FontRecord> DecodeMetrics(const std::vector<uint8_t>& bytes);
// The drawn width of Latin-1 text, as the font adds it up: trunc of each advance x scale.
int TextWidth(const std::vector<FontRecord>& metrics, const std::string& text, int size);
