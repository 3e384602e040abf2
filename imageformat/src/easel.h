// The TGA image format of the easel plug-in.
#pragma once

#include "image_format_interface.h"

// Presents the TGA reader to the engine as an image loader; SupportsExtension expects no dot,
// although GetExtension returns one.
class CEasel : public IImageLoader {
public:
    const char* GetExtension() override { return ".tga"; }
    int GetPriority() override { return 2; }
    bool SupportsExtension(const std::string& extension) override;
    bool Load(const std::string& path, CImage* image) override;
    std::string GetDescription() override { return "TGA Loader v1.00, 2004-09-23"; }
};
