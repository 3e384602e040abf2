// A real window of the platform layer for OpenGL tests, and its message pump.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Every WM_SIZE the window procedure saw, as (width, height).
inline std::vector<std::pair<int, int>>& SizeMessages() {
    // One list serves the whole test program, whichever source file calls this. Nothing here
    // empties it, so sizes from earlier windows stay until a caller clears it through the
    // reference.
    static std::vector<std::pair<int, int>> sizes;
    return sizes;
}

inline LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        // The width is in the low 16 bits and the height in the next 16: 800 by 600 arrives as
        // 0x02580320.
        SizeMessages().push_back({LOWORD(lParam), HIWORD(lParam)});
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class TestWindow {
public:
    explicit TestWindow(int width = 800, int height = 600, const char* className = "gfx-test") {
        m_className = className;
        WNDCLASSA wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = TestWindowProc;
        wc.lpszClassName = m_className.c_str();
        RegisterClassA(&wc);
        window = CreateWindowExA(0, m_className.c_str(), "gfx test", WS_POPUP | WS_VISIBLE, 0, 0,
                                 width, height, nullptr, nullptr, nullptr, nullptr);
        // Messages queued during creation reach the window procedure before the constructor
        // returns.
        Pump();
    }
    ~TestWindow() {
        if (window) {
            DestroyWindow(window);
        }
        // The class goes after its window, because a class with a window still open cannot be
        // unregistered.
        UnregisterClassA(m_className.c_str(), nullptr);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // Dispatches whatever the layer has queued.
    static void Pump() {
        MSG msg;
        // PM_REMOVE takes each message off the queue; without it the loop would keep meeting the
        // same one.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    HWND window = nullptr;

private:
    std::string m_className;
};
