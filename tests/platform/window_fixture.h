// A real window of the platform layer for the window and input tests: its procedure writes
// down every message it is given, and passes each on to the default handling.
#pragma once

#include "platform/win32.h"
#include "platform_internal.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <functional>
#include <vector>

struct Delivered {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Delivered& o) const {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Delivered& d) {
    return out << "{0x" << std::hex << d.message << ", 0x" << d.wParam << ", 0x" << d.lParam
               << std::dec << "}";
}

inline std::vector<Delivered>& DeliveredMessages() {
    static std::vector<Delivered> delivered;
    return delivered;
}

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DeliveredMessages().push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// The messages of a list that are one of the given ids, in order.
inline std::vector<Delivered> Only(const std::vector<Delivered>& all, std::vector<UINT> ids) {
    std::vector<Delivered> kept;
    for (const Delivered& d : all) {
        for (UINT id : ids) {
            if (d.message == id)
                kept.push_back(d);
        }
    }
    return kept;
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DeliveredMessages().clear();
        WNDCLASSA wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Tarnwick";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }

    void TearDown() override { UnregisterClassA("Tarnwick", nullptr); }

    HWND Create(DWORD style = WS_POPUP, int width = 800, int height = 600) {
        return CreateWindowExA(0, "Tarnwick", "Tarnwick", style, 0, 0, width, height, nullptr,
                               nullptr, nullptr, nullptr);
    }

    // Takes every message the queue has, dispatching each as the program's loop does.
    std::vector<MSG> Drain() {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(msg);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return taken;
    }

    // Runs the message loop until the condition holds or five seconds pass.
    bool PollUntil(const std::function<bool()>& condition) { return Poll(condition, true); }

    // The same without the message loop: only the condition itself looks at the input.
    bool PollWithoutMessages(const std::function<bool()>& condition) {
        return Poll(condition, false);
    }

    bool Poll(const std::function<bool()>& condition, bool messages) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (messages) {
                for (const MSG& m : Drain())
                    taken_.push_back(m);
            }
            if (condition())
                return true;
            SDL_Delay(2);
        }
        return condition();
    }

    std::vector<MSG> taken_;
};
