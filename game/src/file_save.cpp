// Saving through a temporary file and a rename.
#include "file_save.h"

#include "file_interface.h"
#include "game_globals.h"
#include "platform/win32.h"

#include <cstdio>

bool SaveThroughTemp(const std::string& name, const void* bytes, int size) {
    if (!g_fileSystem)
        return false;
    // A name of its own, so that a second program saving at the same time never empties the
    // file this one is about to rename.
    const std::string tempName = platform::UniqueTempName(name);
    const std::string tempPath = platform::NativePath(".\\" + tempName);
    IFile* file = g_fileSystem->OpenFile(tempName, FILE_WRITE_NEW);
    if (!file)
        return false;
    const bool written = file->Write(bytes, size);
    g_fileSystem->CloseFile(&file);
    if (!written || std::rename(tempPath.c_str(), platform::NativePath(".\\" + name).c_str())) {
        std::remove(tempPath.c_str());
        return false;
    }
    return true;
}
