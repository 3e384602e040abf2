// Reading the chosen language from its file.
#include "language_file.h"

int32_t ReadLanguageFile(IFileSystemManager* files, const char* name) {
    if (!files->FileExists(name))
        return 0;
    IFile* file = files->OpenFile(name, FILE_READ);
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (file)
        file->Read(bytes, 4);
    files->CloseFile(&file);
    return (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 |
                     (uint32_t)bytes[3] << 24);
}
