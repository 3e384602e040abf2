// Whole-file reads and writes, and little-endian byte packing, for the asset generator.
#include "file_util.h"

#include <cstdio>

// Moves whole files between disk and memory, and appends integers and text to a byte vector. The
// text versions go through the byte versions, so both kinds open files in binary mode and line
// endings stay as they are. Failures come back as false.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out) {
    out->clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        out->insert(out->end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool ReadTextFile(const std::string& path, std::string* out) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return false;
    out->assign(bytes.begin(), bytes.end());
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Buffered bytes may reach the disk only at the close, so a full disk can first show up here.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed)
        std::fprintf(stderr, "failed writing %s\n", path.c_str());
    return ok && closed;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    return WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void PutU8(std::vector<uint8_t>* out, uint32_t v) { out->push_back((uint8_t)(v & 0xFF)); }

// Low byte first: 0x1234 is stored as 34 12.
void PutU16(std::vector<uint8_t>* out, uint32_t v) {
    PutU8(out, v);
    PutU8(out, v >> 8);
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// A text of size bytes or more leaves no terminating zero.
void PutText(std::vector<uint8_t>* out, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i)
        out->push_back(i < text.size() ? (uint8_t)text[i] : 0);
}
