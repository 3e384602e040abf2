// Writes the game's archive format: stored zip members, then a central directory.
#include "bnd_writer.h"

#include "crc32.h"

#include <cstdio>

namespace {

// Fixed time and date keep the archive, and so its check value, reproducible.
const uint16_t kDosTime = 0;
// The year counted from 1980 starts at bit 9, the month at bit 5 and the day at bit 0: 0x3000 |
// 0x180 | 0x18 is 0x3198.
const uint16_t kDosDate = (2004 - 1980) << 9 | 12 << 5 | 24;

// Low byte first, as zip wants: 0x1234 is stored as 34 12. Bits above the low 16 are dropped.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(v & 0xFF);
    out->push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

// One pass fills two buffers: out takes each member's header and data, central takes the matching
// directory entry, and central is appended after the last member. On a bad name out keeps the
// members already added, so use it only after true.
bool BuildArchive(const std::vector<BndMember>& members, std::vector<uint8_t>* out) {
    out->clear();
    std::vector<uint8_t> central;
    for (const BndMember& m : members) {
        if (m.name.empty() || m.name.size() > 254)
            return false;
        // Taken before the header is added, since the directory must point at the header, not the
        // data. After a first member with a 5-byte name and 100 bytes of data, the second starts
        // at 30 + 5 + 100 = 135.
        const uint32_t offset = (uint32_t)out->size();
        const uint32_t crc = Crc32(m.data.data(), m.data.size());
        const uint32_t size = (uint32_t)m.data.size();

        Put32(out, 0x04034B50u);
        Put16(out, 10); // version needed
        Put16(out, 0);  // flags: sizes are in this header
        Put16(out, 0);  // stored
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, crc);
        Put32(out, size);
        // The packed and unpacked sizes are equal because members are stored without compression.
        Put32(out, size);
        Put16(out, (uint32_t)m.name.size());
        Put16(out, 0);
        out->insert(out->end(), m.name.begin(), m.name.end());
        out->insert(out->end(), m.data.begin(), m.data.end());

        Put32(&central, 0x02014B50u);
        Put16(&central, 10); // made by
        Put16(&central, 10); // needed
        Put16(&central, 0);
        Put16(&central, 0);
        Put16(&central, kDosTime);
        Put16(&central, kDosDate);
        Put32(&central, crc);
        Put32(&central, size);
        Put32(&central, size);
        Put16(&central, (uint32_t)m.name.size());
        Put16(&central, 0); // extra
        Put16(&central, 0); // comment
        Put16(&central, 0); // disk
        Put16(&central, 0); // internal attributes
        Put32(&central, 0); // external attributes
        Put32(&central, offset);
        central.insert(central.end(), m.name.begin(), m.name.end());
    }
    const uint32_t centralOffset = (uint32_t)out->size();
    out->insert(out->end(), central.begin(), central.end());
    // Zip readers look for this closing record from the end of the file and find the directory
    // through its size and offset. The count appears twice: for this disk and for the whole
    // archive.
    Put32(out, 0x06054B50u);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, (uint32_t)members.size());
    Put16(out, (uint32_t)members.size());
    Put32(out, (uint32_t)central.size());
    Put32(out, centralOffset);
    Put16(out, 0);
    return true;
}

bool WriteArchive(const std::string& path, const std::vector<BndMember>& members) {
    std::vector<uint8_t> bytes;
    // Built in memory before the file is opened, so a bad name leaves an existing archive
    // untouched.
    if (!BuildArchive(members, &bytes))
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its result also
    // reports data that failed on the final flush.
    return std::fclose(f) == 0 && ok;
}
