// Whole-file reads and writes, and little-endian byte packing, for the asset generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out);
bool ReadTextFile(const std::string& path, std::string* out);
// Writes path, creating nothing but the file; false (and a line on stderr) on failure.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data);
bool WriteTextFile(const std::string& path, const std::string& text);

void PutU8(std::vector<uint8_t>* out, uint32_t v);
void PutU16(std::vector<uint8_t>* out, uint32_t v);
void PutU32(std::vector<uint8_t>* out, uint32_t v);
// A fixed-size text field, padded with zero bytes (or cut).
void PutText(std::vector<uint8_t>* out, const std::string& text, size_t size);
