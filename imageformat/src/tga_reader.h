// The TGA subset the easel reads: header, id field, colour map, and the three pixel paths.
#pragma once

#include "file_interface.h"
#include "image_interface.h"
#include "log_interface.h"
#include "memory_interface.h"

#include <cstdint>
#include <string>

// The largest image accepted, in pixels; a header beyond it is refused rather than trusted with
// a huge allocation.
constexpr int64_t TGA_MAX_PIXELS = int64_t(8192) * 8192;

// Reads an open TGA file into image, the picture's top row first in memory whichever corner the
// file's descriptor names as its origin. Pixel memory comes from memory and is zeroed first, so
// pixels a short file lacks are 0; such a file still loads, after the line "CEasel::Load file
// shorter than its header says: %s" with path. On failure logs "CEasel::Load FAILED unknown
// fileformat: %s" with path, allocates nothing and leaves image untouched. The caller closes the
// file.
bool TgaRead(IFile* file, const std::string& path, CImage* image, IMemoryService* memory, ILog* log,
             int64_t maxPixels = TGA_MAX_PIXELS);
