// The integrity check of the two data archives, read straight from the working directory.
#pragma once

#include <cstdint>

// Both archives that exist match their expected check values; a missing archive passes. When
// one does not, *failed (when given) is its file name.
bool CheckDataArchives(const char** failed = nullptr);
// The complement of the file's standard CRC-32; 0xFFFFFFFF when the file cannot be opened or
// fewer bytes than its size can be read.
uint32_t FileCrc32(const char* path);
// Whether the path names anything on disk (a directory counts too); archives are not asked.
bool DiskFileExists(const char* path);
