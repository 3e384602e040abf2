// Saving a whole small file so that a failed write never leaves it half written.
#pragma once

#include <string>

// Writes the bytes to a temporary file beside name in the working directory (the first file
// system mounted) and renames it over name; false, with the old file kept, when any of it fails.
bool SaveThroughTemp(const std::string& name, const void* bytes, int size);
