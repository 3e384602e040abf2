// State shared by the parts of the platform layer: the window record behind HWND and the
// few calls one part makes into another.
#pragma once

#include "platform/win32.h"

#include <SDL.h>

struct HWND__ {
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    bool destroyed = false;
    // While the display is changed (full screen), every size the program sees is this one,
    // whatever the desktop's size.
    bool displayChanged = false;
    int displayWidth = 0;
    int displayHeight = 0;
};

namespace platform {

// The one window of the process, or null.
HWND MainWindow();

// Delivers a message synchronously to the window procedure, as SendMessage would.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The client size the program sees: the changed display's while it is changed, else the window's.
void ProgramClientSize(HWND window, int* width, int* height);

// Anything the layer does not support is reported loudly on standard error, never silently.
void Unsupported(const char* call, const char* detail);

} // namespace platform
