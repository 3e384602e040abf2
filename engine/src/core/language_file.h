// The chosen language as "language.dat" holds it: one little-endian 32-bit int.
#pragma once

#include "file_interface.h"

#include <cstdint>

// The id in the named file, 0 when it does not exist; bytes a short file lacks count as 0, and
// the value is not checked.
int32_t ReadLanguageFile(IFileSystemManager* files, const char* name);
