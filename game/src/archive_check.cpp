// The data-archive check over the platform's kernel file calls.
#include "archive_check.h"

#include "game_settings.h"
#include "platform/win32.h"

#include <zlib.h>

#include <new>

namespace {

constexpr uint32_t kNoCheckValue = 0xFFFFFFFFu;

bool ArchiveMatches(const char* path, uint32_t expected) {
    if (!DiskFileExists(path))
        return true;
    return FileCrc32(path) == expected;
}

} // namespace

bool CheckDataArchives(const char** failed) {
    const char* name = nullptr;
    if (!ArchiveMatches(".\\gfx.bnd", GFX_ARCHIVE_CHECK))
        name = "gfx.bnd";
    else if (!ArchiveMatches(".\\sounds.bnd", SOUNDS_ARCHIVE_CHECK))
        name = "sounds.bnd";
    if (name && failed)
        *failed = name;
    return !name;
}

uint32_t FileCrc32(const char* path) {
    HANDLE file =
        CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return kNoCheckValue;
    DWORD sizeHigh = 0;
    DWORD size = GetFileSize(file, &sizeHigh);
    if (size == INVALID_FILE_SIZE || sizeHigh != 0) {
        CloseHandle(file);
        return kNoCheckValue;
    }
    uint8_t* buffer = new (std::nothrow) uint8_t[size == 0 ? 1 : size];
    if (!buffer) {
        CloseHandle(file);
        return kNoCheckValue;
    }
    // One read may deliver less than asked; only the whole file may be checked.
    DWORD got = 0;
    while (got < size) {
        DWORD n = 0;
        if (!ReadFile(file, buffer + got, size - got, &n, nullptr) || n == 0)
            break;
        got += n;
    }
    CloseHandle(file);
    // The register starts at 0xFFFFFFFF and is not complemented at the end: the standard
    // CRC-32, complemented.
    uint32_t reg = kNoCheckValue;
    if (got == size)
        reg = ~static_cast<uint32_t>(crc32_z(0, buffer, size));
    delete[] buffer;
    return reg;
}

bool DiskFileExists(const char* path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}
