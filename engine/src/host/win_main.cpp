// The program's outer shell and its two process-wide objects, built in this order during static
// construction: the engine's constructor reads the configuration.
#include "win_main.h"

#include "config_file.h"
#include "engine.h"

#include <cstdio>

// Creates the window, starts the engine and pumps messages until the program is told to quit. The
// window procedure turns system events into engine calls and keeps g_active up to date. The main
// loop reads that flag to choose between running a frame and sleeping. However the loop ends,
// Shutdown frees the cursor and destroys the engine's services before the process leaves.
CConfigFile g_config;
static CEngine s_engine;

HINSTANCE g_hInstance = nullptr;
HWND g_hWnd = nullptr;
bool g_active = true;
float g_stepAccumulator = 0.0f;

namespace {

const char* const kWindowClass = "Tarnwick";

} // namespace

bool CheckOSVersion() {
    OSVERSIONINFOA info;
    // The call needs the structure's size beforehand: five 4-byte fields and 128 characters of
    // text make 148.
    info.dwOSVersionInfoSize = 148;
    if (!GetVersionExA(&info)) {
        MessageBoxA(nullptr, "Couldn't get OS info!", "Error!", MB_OK);
        return false;
    }
    if (info.dwMajorVersion < 4) {
        MessageBoxA(nullptr, "Game requires Windows version 4 or greater!", "Error!", MB_OK);
        return false;
    }
    if (info.dwPlatformId == VER_PLATFORM_WIN32s) {
        MessageBoxA(nullptr, "Game doesn't run on Windows 3.11 (Win32s)!", "Error!", MB_OK);
        return false;
    }
    return true;
}

void ClipCursorToWindow() {
    RECT rect;
    GetWindowRect(g_hWnd, &rect);
    ClipCursor(&rect);
}

bool CreateMainWindow() {
    WNDCLASSA wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    wc.lpfnWndProc = MainWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = g_hInstance;
    wc.hIcon = nullptr;
    // Without a class cursor, default handling has none to put back over the client area; the
    // engine draws its own.
    wc.hCursor = nullptr;
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassA(&wc))
        return false;

    DWORD style = WS_POPUP;
    // A resizable frame needs both settings: fullscreen off and resize on. With fullscreen off
    // alone the window is still a borderless popup.
    if (!g_config.GetBool("fullscreen", true) && g_config.GetBool("resize", false))
        style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const int width = g_config.GetInt("xres", 800);
    const int height = g_config.GetInt("yres", 600);
    g_hWnd = CreateWindowExA(0, kWindowClass, kWindowClass, style, 0, 0, width, height, nullptr,
                             nullptr, g_hInstance, nullptr);
    if (!g_hWnd)
        return false;
    ClipCursorToWindow();
    ShowWindow(g_hWnd, SW_SHOWNORMAL);
    UpdateWindow(g_hWnd);
    return true;
}

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        g_active = false;
        PostQuitMessage(0);
        break;
    case WM_MOVE:
        if (!g_config.GetBool("fullscreen", true)) {
            // The clip rectangle is in screen coordinates, so it goes stale whenever the window
            // moves.
            ClipCursorToWindow();
            return 0;
        }
        break;
    case WM_SIZE:
        // The low word holds the new client width and the high word its height.
        s_engine.OnResize(LOWORD((uintptr_t)lParam), HIWORD((uintptr_t)lParam));
        return 0;
    case WM_CLOSE:
        // Stops further frames; the default handling below then destroys the window, which leads
        // to WM_DESTROY and the quit message.
        g_active = false;
        break;
    case WM_ACTIVATEAPP:
        if (wParam) {
            g_active = true;
            ShowWindow(window, SW_RESTORE);
            s_engine.Activate();
            ClipCursorToWindow();
        } else if (g_active) {
            // Reached only if the program was still active, so a window that is already closing or
            // inactive is not deactivated again. The cursor is freed first, so the user can reach
            // other windows.
            ClipCursor(nullptr);
            g_active = false;
            s_engine.Deactivate();
            ShowWindow(window, SW_MINIMIZE);
        }
        break;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        break;
    case WM_KEYUP:
        // Escape closes the program only when no state claims the key.
        if (wParam == VK_ESCAPE && !s_engine.QueryEscape()) {
            g_active = false;
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        break;
    case WM_CHAR:
        s_engine.ForwardChar(message, wParam, lParam);
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits itself, so they are masked off: 0xF142 still counts as
        // 0xF140, the screen saver. Returning 0 keeps it and monitor power-down from interrupting
        // the game.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

namespace {

void Shutdown() {
    ClipCursor(nullptr);
    // The engine goes before the window class, whose procedure calls into it.
    s_engine.Destroy();
    UnregisterClassA(kWindowClass, g_hInstance);
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    (void)previous;
    (void)commandLine;
    (void)showCommand;
    g_hInstance = instance;
    // On this system 0 would tell the caller that the program succeeded.
    if (!CheckOSVersion())
        return kStartupFailed;
    if (!CreateMainWindow()) {
        std::fprintf(stderr, "Tarnwick: start-up failed: the window could not be created\n");
        return kStartupFailed;
    }
    if (!s_engine.Create(g_hWnd, g_hInstance)) {
        std::fprintf(stderr, "Tarnwick: start-up failed: %s\n", s_engine.GetStartFailure().c_str());
        return kStartupFailed;
    }

    MSG msg;
    msg.wParam = 0;
    try {
        for (;;) {
            // Waiting messages go first, and a frame runs only once the queue is empty, so input
            // and closing are not held up behind drawing.
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    break;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            } else if (g_active) {
                s_engine.Tick();
            } else {
                // Sleeps until a message arrives, so an inactive game uses no processor time.
                WaitMessage();
            }
        }
    } catch (...) {
        // Frees the cursor and the services even when a frame throws; the exception then carries
        // on to the caller.
        Shutdown();
        throw;
    }

    Shutdown();
    // Destroy leaves the address alone, so it can still be read here. The page opens after the
    // services are gone.
    const std::string url = s_engine.GetExitURL();
    if (!url.empty())
        ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
    // The quit message carries the value given to PostQuitMessage, which is 0 for a normal close.
    return (int)msg.wParam;
}
