// TGA pictures as the game reads them: type 2, no id, no colour map, rows bottom-up.
#pragma once

#include "image.h"

#include <string>

// 32-bit with alpha (descriptor 0x08), or 24-bit (descriptor 0x00) dropping alpha.
std::vector<uint8_t> EncodeTga(const Image& image, bool withAlpha);
bool WriteTga(const std::string& path, const Image& image, bool withAlpha);
// Reads what WriteTga writes (24-bit gets alpha 255); false on anything else.
bool ReadTga(const std::string& path, Image* image);
