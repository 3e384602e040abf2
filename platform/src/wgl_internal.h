// State shared by the layer's OpenGL-context part and its display-mode part: the per-window
// framebuffer record, the contexts, and the offscreen frame a changed display draws into.
#pragma once

#include "platform/wgl.h"

#include "swap_pacer.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace platform {
struct WindowGl;
} // namespace platform

struct HDC__ {
    platform::WindowGl* owner = nullptr;
};

struct HGLRC__ {
    SDL_GLContext sdl = nullptr;
    platform::WindowGl* owner = nullptr;
    bool swapIntervalAsked = false;
    // The driver refused to wait for the display, so the layer's swaps wait themselves.
    bool paced = false;
    // The offscreen frame of a changed display, in this context's objects.
    GLuint frame = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int frameWidth = 0;
    int frameHeight = 0;
};

namespace platform {

// What the window's framebuffer really has, learnt once from a context on it.
struct FramebufferFormat {
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0, stencil = 0;
    int accumRed = 0, accumGreen = 0, accumBlue = 0, accumAlpha = 0;
    int auxBuffers = 0;
    bool doubleBuffer = false;
    bool stereo = false;
    // Offscreen frames: framebuffer objects and a scaling blit.
    bool offscreenFrames = false;
    bool packedDepthStencil = false;
    int maxFrameSize = 0;
};

// One per window, as a window of a class with its own device context has.
struct WindowGl {
    HWND window = nullptr;
    Uint32 sdlId = 0;
    bool stale = false;
    HDC__ dc;
    bool formatSet = false;
    bool probed = false;
    bool probeFailed = false;
    FramebufferFormat format;
    SwapPacer pacer;

    // The changed display: scaled offscreen frames, or a real mode change of the window.
    bool scaled = false;
    bool realMode = false;
    int frameWidth = 0;
    int frameHeight = 0;
    // The window as it was before the display changed.
    int savedX = 0, savedY = 0, savedWidth = 0, savedHeight = 0;
    Uint32 savedFlags = 0;
};

// The live record of window, made on first use; null for no usable window.
WindowGl* WindowRecord(HWND window);
// Learns the window's framebuffer format once; false when no context can be made on it.
bool ProbeFormat(WindowGl* record);

// The layer's context current on this thread when it draws into record's window, else null.
HGLRC CurrentContextOf(const WindowGl* record);
// Brings the context's offscreen frame in line with its window's display: made and bound while
// the display is changed, gone (the window's own framebuffer bound) otherwise. The context must
// be current.
void SyncFrames(HGLRC context);

} // namespace platform
