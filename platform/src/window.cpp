// Window classes and windows over SDL video: creation, showing, sizes, cursor, title and menu.
#include "platform_internal.h"

#include "keymap.h"

#include <SDL.h>

#include <cstdio>
#include <strings.h>
#include <vector>

namespace platform {
namespace {

// Emulates the Win32 window calls on SDL. Classes go into g_classes and windows into g_windows; a
// window can only be created from a registered class, and it takes the class's procedure and name
// with it. Messages sent here go through SendToWindow, which calls the procedure directly and
// ignores windows that are not live. Destroying a window only hides and marks it; UnregisterClassA
// frees the SDL window and the record. Registering the first class starts SDL video and
// unregistering the last one stops it.
struct WindowClass {
    std::string name;
    WNDPROC proc;
    UINT style;
};

std::vector<WindowClass> g_classes;
// Every window made and not yet freed, oldest first. A destroyed window stays here (hidden)
// until its class is unregistered, because the renderer releases its GL context after that.
std::vector<HWND> g_windows;
// True between the first successful RegisterClassA and the removal of the last class; the cursor
// calls test it before touching SDL.
bool g_videoStarted = false;
// Whether the program has been told it is active. FirstShow sends WM_ACTIVATEAPP only while this
// is false, so a second window does not repeat it.
bool g_appActive = false;

// Ignores case, as Windows does for class names. The result points into g_classes, so it is good
// only until a class is added or removed.
WindowClass* FindClass(LPCSTR name) {
    if (!name)
        return nullptr;
    for (WindowClass& c : g_classes) {
        if (strcasecmp(c.name.c_str(), name) == 0)
            return &c;
    }
    return nullptr;
}

bool IsKnownWindow(HWND window) {
    for (HWND w : g_windows) {
        if (w == window)
            return true;
    }
    return false;
}

// SDL reads these attributes when it creates a window, so they must be set before each
// SDL_CreateWindow that depends on them.
void SetGlAttributes(int depthBits) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
}

// The first show tells the window procedure its size and that the application is active,
// synchronously, as the first ShowWindow does.
void FirstShow(HWND window) {
    // Set before any message goes out, so a procedure that calls ShowWindow while handling WM_SIZE
    // does not start a second first show.
    window->shown = true;
    SDL_RaiseWindow(window->sdl);
    int width = 0;
    int height = 0;
    ProgramClientSize(window, &width, &height);
    // Recorded before sending, so a later ReportSize with the same size stays silent.
    window->reportedWidth = width;
    window->reportedHeight = height;
    // Width goes in the low word and height in the high word: 640 by 480 gives 0x01E00280.
    SendToWindow(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM((WORD)width, (WORD)height));
    // The procedure may have destroyed the window during WM_SIZE, so it is checked again.
    if (!g_appActive && IsLiveWindow(window)) {
        g_appActive = true;
        SendToWindow(window, WM_ACTIVATEAPP, 1, 0);
    }
}

} // namespace

// The newest window still in the list, which can be one already destroyed but not yet freed; null
// when the list is empty.
HWND MainWindow() { return g_windows.empty() ? nullptr : g_windows.back(); }

// The list is searched before the destroyed flag is read, so a pointer to a freed window is only
// compared and not dereferenced.
bool IsLiveWindow(HWND window) { return window && IsKnownWindow(window) && !window->destroyed; }

// Runs the procedure on the caller's stack before returning. A result of 0 can also mean that
// nothing was called.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLiveWindow(window) || !window->proc)
        return 0;
    return window->proc(window, message, wParam, lParam);
}

// The size the program believes it has: the changed display's size while one is in force,
// otherwise SDL's. Either output pointer may be null, and without a usable window the size is 0 by
// 0.
void ProgramClientSize(HWND window, int* width, int* height) {
    int w = 0;
    int h = 0;
    if (window && window->displayChanged) {
        w = window->displayWidth;
        h = window->displayHeight;
    } else if (window && window->sdl) {
        SDL_GetWindowSize(window->sdl, &w, &h);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

// Sends WM_SIZE only when the size differs from the last one reported: after 800 by 600, another
// 800 by 600 is dropped. The window must not be null, as its fields are read at once.
void ReportSize(HWND window, WPARAM kind, int width, int height) {
    if (width == window->reportedWidth && height == window->reportedHeight)
        return;
    window->reportedWidth = width;
    window->reportedHeight = height;
    SendToWindow(window, WM_SIZE, kind, MAKELPARAM((WORD)width, (WORD)height));
}

bool AppActive() { return g_appActive; }

void SetAppActive(bool active) { g_appActive = active; }

} // namespace platform

using namespace platform;

extern "C" {

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        Unsupported("RegisterClassA", "a class needs a name and a window procedure");
        return 0;
    }
    if (wc->cbClsExtra != 0 || wc->cbWndExtra != 0) {
        Unsupported("RegisterClassA", "class and window extra bytes");
        return 0;
    }
    if (FindClass(wc->lpszClassName)) {
        std::fprintf(stderr, "RegisterClassA: class \"%s\" is already registered\n",
                     wc->lpszClassName);
        return 0;
    }
    if (!g_videoStarted) {
        // Keeps a fullscreen window from minimising when it loses focus; the next hint lets the
        // click that focuses a window also reach the program.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // A close request arrives once, as the window's own close event.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "RegisterClassA: SDL video did not start: %s\n", SDL_GetError());
            return 0;
        }
        g_videoStarted = true;
    }
    g_classes.push_back({wc->lpszClassName, wc->lpfnWndProc, wc->style});
    // Never 0 on success, because 0 is the failure result; the first class gets 0xC001.
    return (ATOM)(0xC000 + g_classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    WindowClass* wc = FindClass(className);
    if (!wc)
        return FALSE;
    // Copied because wc points into g_classes, which the program's procedure may change during
    // DestroyWindow and which loses this entry below.
    std::string name = wc->name;
    // First pass: live windows get their WM_DESTROY while their records and the class still exist.
    // Indexing, unlike iterators, survives a procedure that adds a window to the list.
    for (size_t i = 0; i < g_windows.size(); ++i) {
        if (g_windows[i]->className == name && !g_windows[i]->destroyed)
            DestroyWindow(g_windows[i]);
    }
    for (size_t i = 0; i < g_windows.size();) {
        HWND w = g_windows[i];
        // Second pass: an exact comparison is enough, since each window copied its name from the
        // class. The index moves on only when nothing was erased, so the element that slides into
        // the gap is not skipped.
        if (w->className != name) {
            ++i;
            continue;
        }
        if (w->sdl)
            SDL_DestroyWindow(w->sdl);
        g_windows.erase(g_windows.begin() + (long)i);
        delete w;
    }
    for (size_t i = 0; i < g_classes.size(); ++i) {
        if (g_classes[i].name == name) {
            g_classes.erase(g_classes.begin() + (long)i);
            break;
        }
    }
    // After this the next RegisterClassA starts video again from the beginning.
    if (g_classes.empty() && g_videoStarted) {
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_videoStarted = false;
        g_appActive = false;
    }
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE, LPVOID) {
    WindowClass* wc = FindClass(className);
    if (!wc) {
        std::fprintf(stderr, "CreateWindowExA: class \"%s\" is not registered\n",
                     className ? className : "(null)");
        return nullptr;
    }
    if (exStyle != 0 || parent || menu) {
        Unsupported("CreateWindowExA", "extended styles, parent windows and menus");
        return nullptr;
    }
    // These bits do not affect the choice of window kind, so they are masked out first: WS_POPUP |
    // WS_VISIBLE compares as WS_POPUP and gives a borderless window. WS_VISIBLE is acted on at the
    // end.
    const DWORD extras = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // Created hidden, so that WM_CREATE is handled before anything appears and ShowWindow decides
    // when it does.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if ((style & ~extras) == WS_POPUP) {
        flags |= SDL_WINDOW_BORDERLESS;
    } else if ((style & ~extras) == WS_OVERLAPPEDWINDOW) {
        flags |= SDL_WINDOW_RESIZABLE;
    } else {
        char detail[96];
        std::snprintf(detail, sizeof detail, "window style 0x%08X", (unsigned)style);
        Unsupported("CreateWindowExA", detail);
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        Unsupported("CreateWindowExA", "a window without width or height");
        return nullptr;
    }
    std::string utf8 = Utf8FromLatin1(title ? title : "");
    SetGlAttributes(24);
    SDL_Window* sdl = SDL_CreateWindow(utf8.c_str(), x, y, width, height, flags);
    if (!sdl) {
        // Some servers offer no 24-bit depth buffer; a smaller one still draws.
        SetGlAttributes(16);
        sdl = SDL_CreateWindow(utf8.c_str(), x, y, width, height, flags);
    }
    if (!sdl) {
        std::fprintf(stderr, "CreateWindowExA: SDL_CreateWindow failed: %s\n", SDL_GetError());
        return nullptr;
    }
    HWND window = new HWND__;
    window->sdl = sdl;
    window->proc = wc->proc;
    window->style = style;
    window->className = wc->name;
    // Must come before WM_CREATE, because SendToWindow delivers only to windows in this list.
    g_windows.push_back(window);
    SDL_StartTextInput();
    // A procedure refuses creation by returning -1. The window then gets WM_DESTROY as well, and
    // its record waits for UnregisterClassA like that of other destroyed windows.
    if (SendToWindow(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if (style & WS_VISIBLE)
        ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

BOOL DestroyWindow(HWND window) {
    // The destroying flag makes a nested call from the WM_DESTROY handler return FALSE instead of
    // recursing.
    if (!IsLiveWindow(window) || window->destroying)
        return FALSE;
    window->destroying = true;
    SDL_HideWindow(window->sdl);
    // Relative mode belongs to SDL as a whole, not to one window, so the pointer would stay
    // captured after the window has gone.
    if (SDL_GetRelativeMouseMode())
        SDL_SetRelativeMouseMode(SDL_FALSE);
    SendToWindow(window, WM_DESTROY, 0, 0);
    // Set only after WM_DESTROY, since SendToWindow refuses a destroyed window.
    window->destroyed = true;
    DiscardWindowMessages(window);
    bool anyLive = false;
    for (HWND w : g_windows)
        anyLive = anyLive || !w->destroyed;
    // With no live window left, the next one created gets a fresh WM_ACTIVATEAPP on its first
    // show.
    if (!anyLive)
        g_appActive = false;
    return TRUE;
}

// Returns whether the window was visible before the call, not whether the command worked, so
// showing a hidden window gives FALSE.
BOOL ShowWindow(HWND window, int command) {
    if (!IsLiveWindow(window))
        return FALSE;
    // Read before any change: both the result and the test for a needed restore depend on the
    // earlier state.
    Uint32 flags = SDL_GetWindowFlags(window->sdl);
    BOOL wasVisible = (flags & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(window->sdl);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        SDL_ShowWindow(window->sdl);
        if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
            SDL_RestoreWindow(window->sdl);
        if (!window->shown)
            FirstShow(window);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(window->sdl);
        SDL_MaximizeWindow(window->sdl);
        if (!window->shown)
            FirstShow(window);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        SDL_ShowWindow(window->sdl);
        SDL_MinimizeWindow(window->sdl);
        window->shown = true;
        break;
    default: {
        char detail[48];
        std::snprintf(detail, sizeof detail, "show command %d", command);
        Unsupported("ShowWindow", detail);
        return FALSE;
    }
    }
    return wasVisible;
}

// Sends no paint message; it only tells whether the window is live.
BOOL UpdateWindow(HWND window) { return IsLiveWindow(window) ? TRUE : FALSE; }

BOOL GetClientRect(HWND window, RECT* rect) {
    if (!IsLiveWindow(window) || !rect)
        return FALSE;
    int width = 0;
    int height = 0;
    ProgramClientSize(window, &width, &height);
    *rect = {0, 0, width, height};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (!IsLiveWindow(window) || !rect)
        return FALSE;
    // On a changed display the window is reported as covering it from the origin, wherever SDL
    // really has it.
    if (window->displayChanged) {
        *rect = {0, 0, window->displayWidth, window->displayHeight};
        return TRUE;
    }
    int x = 0, y = 0, width = 0, height = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    // SDL positions and sizes describe the client area, so the borders are added outside it. A 640
    // by 480 client at (100, 120) with a top border of 30 and others of 1 gives {99, 90, 741,
    // 601}. Where borders cannot be read, the client area is the answer.
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    *rect = {x - left, y - top, x + width + right, y + height + bottom};
    return TRUE;
}

// The rectangle itself is not honoured: the pointer is held by the window as a whole, in
// relative mode, which is what confining it to the window is for.
BOOL ClipCursor(const RECT* rect) {
    if (!g_videoStarted) {
        Unsupported("ClipCursor", "no window system started");
        return FALSE;
    }
    // A null rectangle releases the pointer.
    if (SDL_SetRelativeMouseMode(rect ? SDL_TRUE : SDL_FALSE) != 0) {
        std::fprintf(stderr, "ClipCursor: relative mouse mode failed: %s\n", SDL_GetError());
        return FALSE;
    }
    return TRUE;
}

// Only a null cursor is accepted, and it hides the pointer. The result is null in every case, so
// it cannot be used to restore an earlier cursor.
HCURSOR SetCursor(HCURSOR cursor) {
    if (cursor) {
        Unsupported("SetCursor", "system cursors other than none");
        return nullptr;
    }
    if (g_videoStarted)
        SDL_ShowCursor(SDL_DISABLE);
    return nullptr;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!IsLiveWindow(window))
        return FALSE;
    // SDL takes titles as UTF-8; a null text sets an empty title.
    SDL_SetWindowTitle(window->sdl, Utf8FromLatin1(text ? text : "").c_str());
    return TRUE;
}

// The window never shows a menu bar; the call is accepted so the engine's menu hook works.
BOOL SetMenu(HWND window, HMENU) { return IsLiveWindow(window) ? TRUE : FALSE; }

} // extern "C"
