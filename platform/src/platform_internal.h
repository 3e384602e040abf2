// State shared by the parts of the platform layer: the window record behind HWND and the
// few calls one part makes into another.
#pragma once

#include "platform/win32.h"

#include <SDL.h>

#include <string>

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

    // The layer's own bookkeeping.
    std::string className;
    bool shown = false; // the first show has been made
    bool destroying = false;
    // The size last told to the window procedure, so a size message comes only on a change.
    int reportedWidth = -1;
    int reportedHeight = -1;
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

// A window the layer made and has not destroyed.
bool IsLiveWindow(HWND window);

// Sends WM_SIZE when the client size differs from the one last reported (0 x 0 when minimised).
void ReportSize(HWND window, WPARAM kind, int width, int height);

// Drains SDL's event queue into the layer: window and key events become queued messages, mouse
// motion goes to the acquired mouse devices. Every SDL event is taken exactly once, here.
void PumpEvents();

// The parts of PumpEvents that belong to the input devices.
void MouseMotion(int dx, int dy);
void MouseWheel(int notches);
// A press as it happens (DirectInput's button numbers, scan codes), so that a press released
// again before the next read is not lost.
void MouseButtonDown(int button);
void KeyDown(uint8_t dik);

// Messages of a window that is gone are dropped from the queues.
void DiscardWindowMessages(HWND window);

// The application's foreground state, as last told to the window procedure.
bool AppActive();
void SetAppActive(bool active);

} // namespace platform
