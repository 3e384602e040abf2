// Display modes: the desktop's mode, and the program's changed display, which never changes the
// desktop's own mode but scales each frame onto a window that covers it.
#include "platform_internal.h"
#include "wgl_internal.h"

#include <cstring>

namespace platform {
namespace {

// A mode change is either scaled, with frames of the asked size shown on a window that covers the
// desktop, or real, with SDL switching the monitor; format.offscreenFrames decides which.
// ChangeDisplay checks the request, saves the window's placement, applies one of the two ways and
// then calls SyncFrames, while RestoreDisplay undoes it. Between calls the state lives in the
// WindowGl record (scaled, realMode, the saved fields, the frame size) and in the window's display
// fields. EnumDisplaySettingsA answers from the desktop's mode, whatever size the program has set.
int DisplayOf(SDL_Window* sdl) {
    int index = sdl ? SDL_GetWindowDisplayIndex(sdl) : 0;
    return index < 0 ? 0 : index;
}

bool Desktop(int display, SDL_DisplayMode* mode) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(display, mode) == 0;
}

// Storage size rather than colour depth: a 15-bit RGB555 desktop gives 2 * 8 = 16 and XRGB8888
// gives 32, so both pass the depth check in ChangeDisplay.
int BitsOf(const SDL_DisplayMode& mode) { return SDL_BYTESPERPIXEL(mode.format) * 8; }

void SaveWindow(WindowGl* record) {
    SDL_Window* sdl = record->window->sdl;
    SDL_GetWindowPosition(sdl, &record->savedX, &record->savedY);
    SDL_GetWindowSize(sdl, &record->savedWidth, &record->savedHeight);
    record->savedFlags = SDL_GetWindowFlags(sdl);
}

void RestoreWindow(WindowGl* record) {
    SDL_Window* sdl = record->window->sdl;
    // Full screen is left first, because size and position do not take effect on a full-screen
    // window. The mask keeps either kind of full screen the window had before.
    SDL_SetWindowFullscreen(sdl, record->savedFlags & SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!(record->savedFlags & SDL_WINDOW_BORDERLESS)) {
        SDL_SetWindowBordered(sdl, SDL_TRUE);
    }
    SDL_SetWindowSize(sdl, record->savedWidth, record->savedHeight);
    SDL_SetWindowPosition(sdl, record->savedX, record->savedY);
}

void SetProgramDisplay(WindowGl* record, int width, int height) {
    record->frameWidth = width;
    record->frameHeight = height;
    HWND window = record->window;
    window->displayChanged = true;
    window->displayWidth = width;
    window->displayHeight = height;
}

// The window covers the desktop. Without a window manager nobody honours the full-screen
// request, so size and place it explicitly first; a full-screen window would ignore both.
void CoverDesktop(WindowGl* record) {
    SDL_Window* sdl = record->window->sdl;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(DisplayOf(sdl), &bounds) != 0) {
        return;
    }
    SDL_SetWindowBordered(sdl, SDL_FALSE);
    // The bounds are in desktop coordinates, which keeps the window on its own monitor: a screen
    // to the right of a 1920-wide one starts at x = 1920.
    SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
    SDL_SetWindowSize(sdl, bounds.w, bounds.h);
    SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_RaiseWindow(sdl);
}

// Without offscreen frames: a real mode of exactly the asked size for the window.
bool ChangeRealMode(WindowGl* record, int width, int height) {
    SDL_Window* sdl = record->window->sdl;
    SDL_DisplayMode want{};
    want.w = width;
    want.h = height;
    SDL_DisplayMode closest;
    // SDL may answer with a larger mode, such as 800x600 for 640x480. That counts as failure,
    // since no scaling makes up the difference here.
    if (!SDL_GetClosestDisplayMode(DisplayOf(sdl), &want, &closest) || closest.w != width ||
        closest.h != height) {
        return false;
    }
    SDL_SetWindowSize(sdl, width, height);
    // The window may already be resized when this fails; ChangeDisplay then puts it back with
    // RestoreWindow.
    if (SDL_SetWindowDisplayMode(sdl, &closest) != 0 ||
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0) {
        return false;
    }
    return true;
}

LONG ChangeDisplay(const DEVMODEA& mode) {
    HWND window = MainWindow();
    WindowGl* record = WindowRecord(window);
    SDL_DisplayMode desktop;
    // The order matters: window->sdl is read only once a record was found, and the record's format
    // is used below only after ProbeFormat succeeded.
    if (!record || !Desktop(DisplayOf(window->sdl), &desktop) || !ProbeFormat(record)) {
        return DISP_CHANGE_FAILED;
    }
    // Fields not flagged in dmFields come from the desktop: a request for 800x600 without a depth
    // on a 32-bit desktop gets bits = 32.
    int width = (mode.dmFields & DM_PELSWIDTH) ? (int)mode.dmPelsWidth : desktop.w;
    int height = (mode.dmFields & DM_PELSHEIGHT) ? (int)mode.dmPelsHeight : desktop.h;
    int bits = (mode.dmFields & DM_BITSPERPEL) ? (int)mode.dmBitsPerPel : BitsOf(desktop);
    // Frames are drawn at the window's own depth, which has at least 16 bits of colour.
    if (bits != 16 && bits != 24 && bits != 32) {
        return DISP_CHANGE_FAILED;
    }
    const FramebufferFormat& format = record->format;
    int largest = format.offscreenFrames ? format.maxFrameSize : 0x7FFF;
    // A width or height too big for an int turns negative in the casts above and is refused here
    // as well.
    if (width <= 0 || height <= 0 || width > largest || height > largest) {
        return DISP_CHANGE_FAILED;
    }
    // Saved on the first change only. Going from 800x600 to 1024x768 without a restore between
    // would otherwise record the covering window as the one to return to.
    if (!record->scaled && !record->realMode) {
        SaveWindow(record);
    }
    if (format.offscreenFrames) {
        record->realMode = false;
        record->scaled = true;
        SetProgramDisplay(record, width, height);
        CoverDesktop(record);
    } else {
        if (!ChangeRealMode(record, width, height)) {
            RestoreWindow(record);
            return DISP_CHANGE_FAILED;
        }
        record->realMode = true;
        SetProgramDisplay(record, width, height);
    }
    if (HGLRC context = CurrentContextOf(record)) {
        SyncFrames(context);
    }
    return DISP_CHANGE_SUCCESSFUL;
}

void RestoreDisplay() {
    WindowGl* record = WindowRecord(MainWindow());
    // With no change in force nothing was saved, so the window must not be moved.
    if (!record || (!record->scaled && !record->realMode)) {
        return;
    }
    record->scaled = false;
    record->realMode = false;
    HWND window = record->window;
    window->displayChanged = false;
    window->displayWidth = 0;
    window->displayHeight = 0;
    // The flags and sizes are cleared before this call, so that SyncFrames meets the restored
    // state.
    if (HGLRC context = CurrentContextOf(record)) {
        SyncFrames(context);
    }
    RestoreWindow(record);
}

} // namespace
} // namespace platform

using namespace platform;

extern "C" {

PLATFORM_API BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode) {
    if (!mode || deviceName) {
        return FALSE;
    }
    if (modeNumber != ENUM_CURRENT_SETTINGS) {
        Unsupported("EnumDisplaySettingsA", "only the current settings can be read");
        return FALSE;
    }
    HWND window = MainWindow();
    SDL_DisplayMode desktop;
    if (!Desktop(DisplayOf(window ? window->sdl : nullptr), &desktop)) {
        return FALSE;
    }
    SDL_Rect bounds{};
    // If the bounds cannot be read, the zeroed rectangle reports position 0,0 and the call still
    // succeeds.
    SDL_GetDisplayBounds(DisplayOf(window ? window->sdl : nullptr), &bounds);
    mode->dmPosition.x = bounds.x;
    mode->dmPosition.y = bounds.y;
    mode->dmBitsPerPel = (DWORD)BitsOf(desktop);
    mode->dmPelsWidth = (DWORD)desktop.w;
    mode->dmPelsHeight = (DWORD)desktop.h;
    mode->dmDisplayFlags = 0;
    mode->dmDisplayFrequency = (DWORD)desktop.refresh_rate;
    mode->dmFields = DM_POSITION | DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS |
                     DM_DISPLAYFREQUENCY;
    return TRUE;
}

PLATFORM_API LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    // A null mode asks for the desktop's settings back; it succeeds even when nothing was changed,
    // and the flags are not looked at.
    if (!mode) {
        RestoreDisplay();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!(flags & CDS_FULLSCREEN)) {
        Unsupported("ChangeDisplaySettingsA", "only a full-screen change for the program");
        return DISP_CHANGE_FAILED;
    }
    return ChangeDisplay(*mode);
}

} // extern "C"
