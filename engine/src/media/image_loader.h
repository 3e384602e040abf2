// The engine's image loader: every format bound from an image-format plug-in, tried in order.
#pragma once

#include "image_interface.h"
#include "plugin_manager.h"

#include <vector>

class IImageLoader;

class CImageLoader : public IImageManager, public CPluginManager {
public:
    CImageLoader() = default;
    // Deletes the formats, then the plug-in manager unloads their libraries.
    ~CImageLoader() override;

    bool LoadImage(const std::string& name, CImage* image) override;

    const char* GetPattern() override { return "*.dil"; }
    bool InitDLL(CDllHandle* dll) override;
    void OnEnumerated() override;

    const std::vector<IImageLoader*>& Formats() const { return m_formats; }

private:
    std::vector<IImageLoader*> m_formats;
};
