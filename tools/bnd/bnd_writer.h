// Writes the game's archive format: stored zip members, then a central directory so that
// standard zip tools can list the archive too. The same members give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BndMember {
    std::string name; // the exact lookup key, 1..254 bytes
    std::vector<uint8_t> data;
};

// The archive's bytes; false when a name is empty or longer than 254 bytes.
bool BuildArchive(const std::vector<BndMember>& members, std::vector<uint8_t>* out);
// Writes the archive to path; false on a bad member or a failed write.
bool WriteArchive(const std::string& path, const std::vector<BndMember>& members);
