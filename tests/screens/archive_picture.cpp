// Reads a member of an archive as the engine mounts it and decodes it as the easel does.
#include "archive_picture.h"

#include "engine_globals.h"
#include "file_system_zip.h"
#include "log_interface.h"
#include "memory_service.h"
#include "tga_reader.h"
#include "support/line_log.h"

#include <cstring>

// Runs a callback on one archive member and, through it, decodes a TGA picture into memory the
// caller owns. ReadArchivePicture passes its decoding as the callback, so the file and the quiet
// log exist only around that call.
bool ReadArchiveMember(const std::string& archive, const std::string& member,
                       const std::function<bool(IFile* file, ILog* log)>& read) {
    CQuietLog log;
    ILog* previous = g_log;
    g_log = &log;
    bool done = false;
    {
        // The inner scope closes the archive while the quiet log is still installed; g_log must
        // not keep pointing at the local log after return.
        CFileSystemZip files;
        files.Mount(archive);
        IFile* file = files.OpenFile(member, FILE_READ);
        if (file) {
            done = read(file, &log);
            delete file;
        }
    }
    g_log = previous;
    return done;
}

bool ReadArchivePicture(const std::string& archive, const std::string& member,
                        ArchivePicture* picture) {
    return ReadArchiveMember(archive, member, [&](IFile* file, ILog* log) {
        CMemoryService memory;
        CImage image;
        if (!TgaRead(file, member, &image, &memory, log))
            return false;
        picture->width = image.width;
        picture->height = image.height;
        picture->bytesPerPixel = image.bytesPerPixel;
        const size_t bytes = size_t(image.width) * image.height * image.bytesPerPixel;
        // The pixels are copied out first, since the block is freed just below.
        picture->pixels.assign(image.pixels, image.pixels + bytes);
        void* block = image.pixels;
        memory.Free(&block);
        image.pixels = nullptr;
        return true;
    });
}
