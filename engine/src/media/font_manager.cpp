// The font factory (shell until the fonts land).
#include "font_manager.h"

IFont* CFontManager::CreateFont(const FontDesc* desc) {
    (void)desc;
    return nullptr;
}

void CFontManager::ReleaseFont(IFont** font) {
    if (font && *font) {
        delete *font;
        *font = nullptr;
    }
}
