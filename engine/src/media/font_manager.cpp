// The engine's font factory; fonts belong to the caller until ReleaseFont.
#include "font_manager.h"

#include "font.h"

IFont* CFontManager::CreateFont(const FontDesc* desc) {
    CFont* font = new CFont;
    font->Init(desc);
    return font;
}

void CFontManager::ReleaseFont(IFont** font) {
    if (font && *font) {
        delete *font;
        *font = nullptr;
    }
}
