// What the asset tests read: inventory, mounted archives, TGA and metrics decoders.
#include "asset_files.h"

#include "engine_globals.h"
#include "file_interface.h"
#include "support/whole_file.h"
#include "support/line_sink.h"

#include <fstream>
#include <iterator>

// Supplies the reference lists and the decoders that the asset tests work with. Each list is built
// on the first call and then returned by reference. A mounted archive diverts the global log into
// its own lines while it lives, and the member bytes it reads go on to the picture or metrics
// decoder; decoded metrics in turn feed the text width. The check value stands apart and works on
// the bytes of a whole archive.
const std::vector<std::string>& GfxMembers() {
    static const std::vector<std::string> names = {"mousecursor.tga",
                                                   "xmasfont.tga",
                                                   "xmasfontdata.dat",
                                                   "xmas_bkg.tga",
                                                   "twk_logo.tga",
                                                   "logga.tga",
                                                   "10000.tga",
                                                   "10000_swe.tga",
                                                   "launch_rockets.tga",
                                                   "launch_rockets_swe.tga",
                                                   "gameover.tga",
                                                   "raket.tga",
                                                   "target.tga",
                                                   "explosion.tga",
                                                   "hit_bonus_double.tga",
                                                   "hit_bonus_double_swe.tga",
                                                   "hit_bonus_triple.tga",
                                                   "hit_bonus_triple_swe.tga",
                                                   "hit_bonus_mega.tga",
                                                   "paket1.tga",
                                                   "paket2.tga",
                                                   "paket3.tga",
                                                   "paket4.tga",
                                                   "paket5.tga",
                                                   "paket6.tga",
                                                   "paket7.tga",
                                                   "blownup1.tga",
                                                   "blownup2.tga",
                                                   "blownup3.tga",
                                                   "blownup4.tga",
                                                   "blownup5.tga",
                                                   "blownup6.tga",
                                                   "blownup7.tga",
                                                   "nyttpaket.tga",
                                                   "shield.tga",
                                                   "rymdskepp.tga",
                                                   "bonus_rockets.tga",
                                                   "bonus_shield.tga",
                                                   "bonus_paket.tga",
                                                   "bonus_rockets_5.tga",
                                                   "bonus_slow.tga",
                                                   "bonus_big.tga",
                                                   "bonus_rockets_7.tga",
                                                   "bonus_rockets_9.tga",
                                                   "particle.tga",
                                                   "particle_smoke.tga"};
    return names;
}

// Order is part of the content here: the tests compare this list with the mounted names and with
// the mount's log lines, so a new sound goes in at its packed position.
const std::vector<std::string>& SoundMembers() {
    static const std::vector<std::string> names = {"launch_rocket.wav",
                                                   "bonus_tick.wav",
                                                   "paket_explode.wav",
                                                   "player_rocket_explode.wav",
                                                   "enemy_missile_explode.wav",
                                                   "rocket_tower_explode.wav",
                                                   "low_ammo_warning.wav",
                                                   "missile.wav",
                                                   "gameover.wav",
                                                   "player_got_bonus_paket.wav",
                                                   "player_used_bonus_paket.wav",
                                                   "missile_split.wav",
                                                   "ny_bonus_kommer_fram.wav",
                                                   "player_missed_bonus.wav",
                                                   "player_got_bonus.wav",
                                                   "shield_got_hit.wav",
                                                   "multiple_hit_bonus.wav",
                                                   "rymdskepp_arrives.wav",
                                                   "rymdskepp_explode.wav",
                                                   "highscore.wav",
                                                   "ufo_fire_missile.wav",
                                                   "no_ammo.wav",
                                                   "julsang.xm"};
    return names;
}

// Works a byte at a time through a table of 256 remainders, which is rebuilt on each call. Empty
// input returns the starting register, 0xFFFFFFFF.
uint32_t FileCheckValue(const std::vector<uint8_t>& bytes) {
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // One round for each bit of the index, lowest first; a 1 that falls out folds in the
        // reversed polynomial. Entry 128 starts as 0x80, is shifted to 1 after seven rounds and
        // ends as 0xEDB88320.
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    uint32_t reg = 0xFFFFFFFFu;
    // The register's low byte mixed with the input byte picks the entry, while the upper three
    // bytes move down. For a first byte of 0x31 the index is 0xFF ^ 0x31 = 0xCE.
    for (uint8_t b : bytes)
        reg = table[(reg ^ b) & 0xFF] ^ (reg >> 8);
    return reg;
}

// The former log is saved before the body replaces it, and the new one must be in place before
// Mount so that it catches the mount's lines. The line vector is declared ahead of the log and the
// archive, so it exists before either can write to it and outlives both.
MountedArchive::MountedArchive(const std::string& path)
    : m_log(new CLog(new CLineSink(&m_lines))), m_previous(g_log) {
    g_log = m_log.get();
    m_archive.Mount(path);
}

// Unmounts while this object's log is still installed, then puts the former one back. Objects
// whose lives overlap must go in reverse order of creation, or g_log would end up pointing to a
// log already destroyed.
MountedArchive::~MountedArchive() {
    m_archive.Unmount();
    g_log = m_previous;
}

std::vector<std::string> MountedArchive::Names() const {
    std::vector<std::string> names;
    for (const ArchiveEntry* entry : m_archive.Entries())
        names.push_back(entry->name);
    return names;
}

// False when the member cannot be opened, which leaves the buffer as it was, or when reading
// fails, by which time the buffer has been resized and zeroed.
bool MountedArchive::Read(const std::string& name, std::vector<uint8_t>* bytes) {
    IFile* file = m_archive.OpenFile(name, FILE_READ);
    if (!file)
        return false;
    bytes->assign((size_t)file->GetSize(), 0);
    // An empty member counts as read, without asking the file for zero bytes.
    const bool ok = bytes->empty() || file->Read(bytes->data(), (int)bytes->size());
    // Close does not end the object's life; the caller owns it and deletes it, after a failed read
    // too.
    file->Close();
    delete file;
    return ok;
}

// Image type, colour map and descriptor are only recorded, for the caller to check. The header
// fields are filled in before the depth and size tests, so after a false result the picture can
// hold new header values beside its old pixels.
bool DecodeTga(const std::vector<uint8_t>& b, TgaPicture* p) {
    if (b.size() < 18)
        return false;
    p->idLength = b[0];
    p->colourMapType = b[1];
    p->imageType = b[2];
    // Sizes are 16 bits with the low byte first: bytes 0x00 and 0x02 make 512.
    p->width = b[12] | b[13] << 8;
    p->height = b[14] | b[15] << 8;
    p->depth = b[16];
    p->descriptor = b[17];
    if (p->depth != 24 && p->depth != 32)
        return false;
    const size_t bpp = (size_t)p->depth / 8;
    const size_t start = 18 + (size_t)p->idLength;
    // Bytes after the pixels are allowed. A 512 by 512 picture of 32 bits without an id field
    // needs 18 + 1048576 = 1048594 bytes.
    if (b.size() < start + (size_t)p->width * p->height * bpp)
        return false;
    p->rgba.assign((size_t)p->width * p->height * 4, 0);
    for (int fileRow = 0; fileRow < p->height; ++fileRow) {
        // Turns the picture over: at a height of 512, file row 0 lands in row 511.
        const int row = p->height - 1 - fileRow;
        for (int x = 0; x < p->width; ++x) {
            const uint8_t* s = &b[start + ((size_t)fileRow * p->width + x) * bpp];
            uint8_t* d = &p->rgba[((size_t)row * p->width + x) * 4];
            // The file stores blue, green, red, so the first and third bytes change places.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = bpp == 4 ? s[3] : 255;
        }
    }
    return true;
}

// Takes records of eight bytes, four fields of two bytes each. An incomplete record at the end is
// dropped: 20 bytes give two records.
std::vector<FontRecord> DecodeMetrics(const std::vector<uint8_t>& b) {
    std::vector<FontRecord> records;
    for (size_t i = 0; i + 8 <= b.size(); i += 8) {
        // The cast to int16_t restores the sign: bytes 0xFF 0xFF give -1, not 65535.
        auto field = [&](size_t k) { return (int)(int16_t)(b[i + k] | b[i + k + 1] << 8); };
        records.push_back(FontRecord{field(0), field(2), field(4), field(6)});
    }
    return records;
}

// The metrics need a record for each byte value that occurs in the text; the full table of 256
// covers them all. An empty text has width 0.
int TextWidth(const std::vector<FontRecord>& metrics, const std::string& text, int size) {
    const float scale = (float)size / 32.0f;
    int width = 0;
    // As unsigned values, codes above 127 stay valid indexes: 0xC4 is 196 and not negative.
    for (unsigned char c : text) {
        const FontRecord& r = metrics[c];
        // Cutting each advance before adding makes the sum smaller than the scaled total. At size
        // 50 the scale is 1.5625, so an advance of 21 becomes 32.8125 and counts as 32; ten of
        // them make 320, not 328.
        width += (int)((float)(r.before + r.width + r.after) * scale);
    }
    return width;
}
