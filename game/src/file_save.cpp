// Saving through a temporary file and a rename.
#include "file_save.h"

#include "file_interface.h"
#include "game_globals.h"
#include "platform/win32.h"

#include <cstdio>

bool SaveThroughTemp(const std::string& name, const void* bytes, int size) {
    if (!g_fileSystem)
        return false;
    const std::string tempName = name + ".tmp";
    const std::string tempPath = platform::NativePath(".\\" + tempName);
    IFile* file = g_fileSystem->OpenFile(tempName, FILE_WRITE_TRUNCATE);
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
