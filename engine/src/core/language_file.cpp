// Reading the chosen language from its file.
#include "language_file.h"

#include "le_fields.h"

// The zeroed buffer gives a defined result even if opening fails, and CloseFile is then handed a
// null file pointer.
int32_t ReadLanguageFile(IFileSystemManager* files, const char* name) {
    if (!files->FileExists(name))
        return 0;
    IFile* file = files->OpenFile(name, FILE_READ);
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (file)
        file->Read(bytes, 4);
    files->CloseFile(&file);
    return ReadLEI32(bytes);
}
