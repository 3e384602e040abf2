// Reads a member of an archive as the engine mounts it and decodes it as the easel does.
#include "archive_picture.h"

#include "engine_globals.h"
#include "file_system_zip.h"
#include "log_interface.h"
#include "memory_service.h"
#include "tga_reader.h"
#include "support/line_log.h"

#include <cstring>

bool ReadArchivePicture(const std::string& archive, const std::string& member,
                        ArchivePicture* picture) {
    CQuietLog log;
    ILog* previous = g_log;
    g_log = &log;
    bool read = false;
    {
        CFileSystemZip files;
        files.Mount(archive);
        IFile* file = files.OpenFile(member, FILE_READ);
        if (file) {
            CMemoryService memory;
            CImage image;
            if (TgaRead(file, member, &image, &memory, &log)) {
                picture->width = image.width;
                picture->height = image.height;
                picture->bytesPerPixel = image.bytesPerPixel;
                const size_t bytes = size_t(image.width) * image.height * image.bytesPerPixel;
                picture->pixels.assign(image.pixels, image.pixels + bytes);
                void* block = image.pixels;
                memory.Free(&block);
                image.pixels = nullptr;
                read = true;
            }
            delete file;
        }
    }
    g_log = previous;
    return read;
}
