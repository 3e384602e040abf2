// The pixel format the display tests put on their windows before making a context.
#pragma once

#include "platform/wgl.h"

// Double-buffered OpenGL with 16 colour and 16 depth bits.
inline bool SetTestPixelFormat(HDC dc) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 16;
    pfd.cDepthBits = 16;
    return SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
}
