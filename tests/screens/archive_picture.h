// A picture read from a real archive by the engine's own archive reader and TGA reader.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ArchivePicture {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::vector<uint8_t> pixels; // rows in the order the texture takes them
};

class IFile;
class ILog;

// Opens the member of the archive as the engine mounts it and hands it to read, with the engine's
// log quiet meanwhile; false when the member cannot be opened or read fails.
bool ReadArchiveMember(const std::string& archive, const std::string& member,
                       const std::function<bool(IFile* file, ILog* log)>& read);

// False when the archive, the member or its TGA cannot be read.
bool ReadArchivePicture(const std::string& archive, const std::string& member,
                        ArchivePicture* picture);
