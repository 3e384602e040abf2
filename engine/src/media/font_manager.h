// The engine's font factory; fonts belong to the caller until ReleaseFont.
#pragma once

#include "font_interface.h"

class CFontManager : public IFontManager {
public:
    virtual ~CFontManager() = default;
    IFont* CreateFont(const FontDesc* desc) override;
    void ReleaseFont(IFont** font) override;
};
