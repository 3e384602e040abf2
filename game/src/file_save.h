// Saving a whole small file so that a failed write never leaves it half written.
#pragma once

#include <string>

// Writes the bytes to a temporary file of its own beside name in the working directory (the
// first file system mounted), down to the disk, and renames it over name; false, with the old
// file kept and no temporary file left, when any of it fails.
bool SaveThroughTemp(const std::string& name, const void* bytes, int size);
