// An image format, made by an image-format plug-in's GetImageFormat and deleted by the engine's
// image loader through the virtual destructor before the plug-in is unloaded.
#pragma once

#include "image_interface.h"
#include "module_export.h"

#include <string>

class IImageLoader {
public:
    virtual ~IImageLoader() = default;
    // With its dot, for example ".tga".
    virtual const char* GetExtension() = 0;
    // Formats are tried smaller first.
    virtual int GetPriority() = 0;
    virtual bool SupportsExtension(const std::string& extension) = 0;
    // path is the full file name; pixel memory comes from the engine's memory service.
    virtual bool Load(const std::string& path, CImage* image) = 0;
    virtual std::string GetDescription() = 0;
};

class IEngine;

// An image-format plug-in's entry point: a new format, deleted by the image loader.
typedef IImageLoader* GetImageFormatProc(IEngine* engine);
typedef GetImageFormatProc* GetImageFormatFn;
MODULE_EXPORT GetImageFormatProc GetImageFormat;
