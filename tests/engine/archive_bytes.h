// Hand-made archive bytes for the cases our packer never writes: other signatures, compressed
// members, extra fields, sizes that lie.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RawMember {
    RawMember(std::string memberName, std::string memberData)
        : name(std::move(memberName)), data(std::move(memberData)) {}

    std::string name;
    std::string data;
    uint32_t signature = 0x04034B50u;
    uint16_t method = 0;
    std::string extra;
    // The size written into the header; data.size() unless set.
    int64_t declaredSize = -1;
    // The name length written into the header; name.size() unless set.
    int32_t declaredNameLength = -1;
};

inline void PutLE(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->push_back((char)((value >> (8 * i)) & 0xFF));
}

inline std::string RawArchive(const std::vector<RawMember>& members) {
    std::string out;
    for (const RawMember& m : members) {
        const uint32_t size =
            m.declaredSize < 0 ? (uint32_t)m.data.size() : (uint32_t)m.declaredSize;
        const uint32_t nameLength =
            m.declaredNameLength < 0 ? (uint32_t)m.name.size() : (uint32_t)m.declaredNameLength;
        PutLE(&out, m.signature, 4);
        PutLE(&out, 10, 2);
        PutLE(&out, 0, 2);
        PutLE(&out, m.method, 2);
        PutLE(&out, 0, 2);
        PutLE(&out, 0, 2);
        PutLE(&out, 0, 4); // CRC, never checked
        PutLE(&out, size, 4);
        PutLE(&out, size, 4);
        PutLE(&out, nameLength, 2);
        PutLE(&out, (uint32_t)m.extra.size(), 2);
        out += m.name;
        out += m.extra;
        out += m.data;
    }
    return out;
}
