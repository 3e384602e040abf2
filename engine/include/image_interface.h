// The image record that crosses from an image-format plug-in to the renderer, and the engine's
// image loader.
#pragma once

#include <cstdint>
#include <string>

// The record belongs to whoever made it; its pixel memory comes from IMemoryService::Alloc and
// goes back through IMemoryService::Free. Rows are packed, first row = texture t 0 (drawn at the
// top), pixels R, G, B(, A).
class CImage {
public:
    virtual ~CImage() {}

    uint8_t* pixels = nullptr;
    int32_t bytesPerPixel = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class IImageManager {
public:
    virtual ~IImageManager() = default;
    // name has no extension; each format's own is appended.
    virtual bool LoadImage(const std::string& name, CImage* image) = 0;
};
