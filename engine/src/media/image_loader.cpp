// The engine's image loader: every format bound from an image-format plug-in, tried in order.
#include "image_loader.h"

#include "engine_globals.h"
#include "file_interface.h"
#include "image_format_interface.h"
#include "log_interface.h"

#include <algorithm>

CImageLoader::~CImageLoader() {
    // The objects' code lives in the libraries the base class unloads afterwards.
    for (IImageLoader* format : m_formats)
        delete format;
    m_formats.clear();
}

bool CImageLoader::LoadImage(const std::string& name, CImage* image) {
    for (IImageLoader* format : m_formats) {
        const std::string candidate = name + format->GetExtension();
        if (g_fileSystem->FileExists(candidate))
            return format->Load(candidate, image);
    }
    g_log->Log("CImageLoader::LoadImage FAILED File not found: %s", name.c_str());
    return false;
}

bool CImageLoader::InitDLL(CDllHandle* dll) {
    GetImageFormatFn entry = ProcAs<GetImageFormatFn>(dll->GetProc("GetImageFormat"));
    if (!entry) {
        g_log->Log("CImageLoader::InitDLL FAILED Couldn't locate function GetImageFormat");
        return false;
    }
    IImageLoader* format = entry(g_engine);
    if (!format) {
        g_log->Log("CImageLoader::InitDLL FAILED Couldn't create IImageLoader instance");
        return false;
    }
    g_log->Log("%s", format->GetDescription().c_str());
    m_formats.push_back(format);
    return true;
}

// Smaller priority first; formats of equal priority keep the order they were found in.
void CImageLoader::OnEnumerated() {
    std::stable_sort(m_formats.begin(), m_formats.end(), [](IImageLoader* a, IImageLoader* b) {
        return a->GetPriority() < b->GetPriority();
    });
}
