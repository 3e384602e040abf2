// The message queue: posted messages, SDL events translated into window messages, WM_CHAR
// translation, dispatch and waiting.
#include "platform_internal.h"

#include "keymap.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

namespace platform {
namespace {

// An input message remembers the modifiers held when its event happened, so TranslateMessage
// sees the key state of the message it translates, as Windows' does.
struct InputMessage {
    MSG msg;
    // SDL's KMOD bits, copied to g_messageMods when PeekMessageA removes the message.
    Uint16 mods;
};

// PostMessageA may come from any thread; everything else runs on the main thread.
std::mutex g_lock;
// Searched before g_input, so posted messages, including the WM_CHAR ones from TranslateMessage,
// overtake waiting input. Both queues are touched only with g_lock held.
std::deque<MSG> g_posted;
std::deque<InputMessage> g_input;
// Quit is a flag and not a queue entry, which lets PeekMessageA hold WM_QUIT back until neither
// queue has a match. Posting quit again before it is taken only replaces the code.
bool g_quitPending = false;
int g_quitCode = 0;
// Modifiers of the input message removed last; taking a posted message leaves them unchanged.
Uint16 g_messageMods = 0;
std::atomic<bool> g_waiting{false};
// Stays 0 until WaitMessage has registered an event type with SDL.
std::atomic<Uint32> g_wakeEvent{0};

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    return msg;
}

// Input messages are made on the main thread, while events are pumped; they carry the pointer's
// position in the window.
void QueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Uint16 mods = 0) {
    InputMessage input{MakeMessage(window, message, wParam, lParam), mods};
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    input.msg.pt = {x, y};
    std::lock_guard<std::mutex> hold(g_lock);
    g_input.push_back(input);
}

// Drops a size already reported, so the several SDL events of one resize give a single WM_SIZE.
// Minimizing records 0 by 0, which is why restoring an 800 by 600 window to the same size is
// reported again.
void QueueSize(HWND window, WPARAM kind, int width, int height) {
    if (width == window->reportedWidth && height == window->reportedHeight)
        return;
    window->reportedWidth = width;
    window->reportedHeight = height;
    QueueInput(window, WM_SIZE, kind, MAKELPARAM((WORD)width, (WORD)height));
}

// lParam of a key message: repeat count 1, scan code, extended flag, previous state and
// transition bits.
LPARAM KeyLParam(uint8_t dik, bool up, bool repeat) {
    // The right arrow, 0xCD, gives 0x4D in bits 16 to 22 and the extended flag in bit 24:
    // 0x014D0001 when pressed and 0xC14D0001 when released.
    uint32_t l = 1u | ((uint32_t)(dik & 0x7F) << 16);
    if (dik & 0x80)
        l |= 1u << 24;
    if (up)
        l |= (1u << 30) | (1u << 31);
    else if (repeat)
        l |= 1u << 30;
    return (LPARAM)l;
}

void TranslateWindowEvent(HWND window, const SDL_WindowEvent& e) {
    int width = 0;
    int height = 0;
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The test against the stored state keeps a repeated focus event from queueing a second
        // WM_ACTIVATEAPP. AppActive changes at once, before the program has read the message.
        if (!AppActive()) {
            SetAppActive(true);
            QueueInput(window, WM_ACTIVATEAPP, 1, 0);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (AppActive()) {
            SetAppActive(false);
            QueueInput(window, WM_ACTIVATEAPP, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        QueueSize(window, SIZE_MINIMIZED, 0, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // Size events can also come while the window is minimized. Reporting them would overwrite
        // the 0 by 0 record and announce a restored window too early.
        Uint32 flags = SDL_GetWindowFlags(window->sdl);
        if (flags & SDL_WINDOW_MINIMIZED)
            break;
        ProgramClientSize(window, &width, &height);
        QueueSize(window, (flags & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED, width,
                  height);
        break;
    }
    case SDL_WINDOWEVENT_MOVED:
        // The casts through short keep negative positions, as on a monitor to the left: x = -8
        // travels as 0xFFF8 in the low word.
        QueueInput(window, WM_MOVE, 0, MAKELPARAM((WORD)(short)e.data1, (WORD)(short)e.data2));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        QueueInput(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_ENTER:
        QueueInput(window, WM_SETCURSOR, (WPARAM)window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        break;
    default:
        break;
    }
}

// Mouse input and key presses go to the input state even without a live window; window messages
// are queued only when there is one.
void TranslateEvent(const SDL_Event& e) {
    HWND window = MainWindow();
    if (!IsLiveWindow(window))
        window = nullptr;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        MouseMotion(e.motion.xrel, e.motion.yrel);
        break;
    case SDL_MOUSEWHEEL:
        MouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // DirectInput counts left, right, middle, fourth.
        switch (e.button.button) {
        case SDL_BUTTON_LEFT:
            MouseButtonDown(0);
            break;
        case SDL_BUTTON_RIGHT:
            MouseButtonDown(1);
            break;
        case SDL_BUTTON_MIDDLE:
            MouseButtonDown(2);
            break;
        case SDL_BUTTON_X1:
            MouseButtonDown(3);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is left out here, so one press counts once, but it still produces WM_KEYDOWN
        // messages below.
        if (e.type == SDL_KEYDOWN && !e.key.repeat)
            KeyDown(DikFromScancode(e.key.keysym.scancode));
        if (!window)
            break;
        uint8_t vk = VkFromKey(e.key.keysym.scancode, e.key.keysym.sym);
        if (!vk)
            break;
        bool up = e.type == SDL_KEYUP;
        QueueInput(window, up ? WM_KEYUP : WM_KEYDOWN, vk,
                   KeyLParam(DikFromScancode(e.key.keysym.scancode), up, e.key.repeat != 0),
                   e.key.keysym.mod);
        break;
    }
    // Each typed character becomes a key-down of VK_PACKET with the character where the scan code
    // would be, and TranslateMessage turns it into WM_CHAR. 0xE9 gives an lParam of 0x00E90001;
    // the cast to uint8_t keeps its sign from spreading into the higher bits.
    case SDL_TEXTINPUT: {
        if (!window)
            break;
        Uint16 mods = SDL_GetModState();
        for (char c : Latin1FromUtf8(e.text.text))
            QueueInput(window, WM_KEYDOWN, VK_PACKET, (LPARAM)(1u | ((uint32_t)(uint8_t)c << 16)),
                       mods);
        break;
    }
    case SDL_WINDOWEVENT:
        if (window && e.window.windowID == SDL_GetWindowID(window->sdl))
            TranslateWindowEvent(window, e.window);
        break;
    // A request to quit becomes WM_CLOSE, so the window procedure decides what happens.
    case SDL_QUIT:
        if (window)
            QueueInput(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// A filter of -1 accepts only messages without a window, null accepts messages of any window, and
// a range of 0 to 0 accepts any message number.
bool Matches(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax) {
    if (filter == (HWND)(intptr_t)-1) {
        if (msg.hwnd)
            return false;
    } else if (filter && msg.hwnd != filter) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

// A message from another thread ends a WaitMessage that is blocked in SDL.
void WakeWaiter() {
    Uint32 wakeEvent = g_wakeEvent.load();
    // Pushing only during a wait keeps unneeded wake events out of SDL's queue. The event itself
    // carries nothing; TranslateEvent ignores its type.
    if (g_waiting.load() && wakeEvent != 0) {
        SDL_Event wake{};
        wake.type = wakeEvent;
        SDL_PushEvent(&wake);
    }
}

// Takes g_lock, which is not recursive, so it must not be called with the lock held.
bool AnythingQueued() {
    std::lock_guard<std::mutex> hold(g_lock);
    return !g_posted.empty() || !g_input.empty() || g_quitPending;
}

} // namespace

void PumpEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_PumpEvents();
    SDL_Event e;
    // Drains SDL's queue completely. TranslateEvent may call QueueInput, which takes g_lock, so
    // the caller must not hold it.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        TranslateEvent(e);
}

// Removes the window's messages from both queues and keeps the others in order. A pending quit
// stays.
void DiscardWindowMessages(HWND window) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_posted.erase(std::remove_if(g_posted.begin(), g_posted.end(),
                                  [&](const MSG& m) { return m.hwnd == window; }),
                   g_posted.end());
    g_input.erase(std::remove_if(g_input.begin(), g_input.end(),
                                 [&](const InputMessage& m) { return m.msg.hwnd == window; }),
                  g_input.end());
}

} // namespace platform

using namespace platform;

extern "C" {

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg)
        return FALSE;
    if (removeFlags & ~(UINT)(PM_REMOVE | PM_NOYIELD)) {
        Unsupported("PeekMessageA", "queue-status flags");
        return FALSE;
    }
    bool remove = (removeFlags & PM_REMOVE) != 0;
    // Must come before the lock below, since queueing the translated events takes the same mutex.
    PumpEvents();
    std::lock_guard<std::mutex> hold(g_lock);
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if (Matches(*it, window, filterMin, filterMax)) {
            *msg = *it;
            // Without PM_REMOVE the message stays and the next call can find it again.
            if (remove)
                g_posted.erase(it);
            return TRUE;
        }
    }
    for (auto it = g_input.begin(); it != g_input.end(); ++it) {
        if (Matches(it->msg, window, filterMin, filterMax)) {
            *msg = it->msg;
            if (remove) {
                // Set only on removal, so merely looking at a later key does not change the
                // modifiers used to translate the current one.
                g_messageMods = it->mods;
                g_input.erase(it);
            }
            return TRUE;
        }
    }
    // The message range is not applied to WM_QUIT, so a loop that filters by number still sees it;
    // a filter for one particular window holds it back.
    if (g_quitPending && (!window || window == (HWND)(intptr_t)-1)) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = (WPARAM)(intptr_t)g_quitCode;
        msg->time = timeGetTime();
        if (remove)
            g_quitPending = false;
        return TRUE;
    }
    return FALSE;
}

// Returns TRUE for each WM_KEYDOWN and WM_KEYUP, whether or not a character results.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg)
        return FALSE;
    if (msg->message == WM_KEYUP)
        return TRUE;
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    uint8_t c = 0;
    if (msg->wParam == VK_PACKET) {
        c = (uint8_t)((msg->lParam >> 16) & 0xFF);
    } else {
        Uint16 mods;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            mods = g_messageMods;
        }
        c = ControlCharFromKey((uint8_t)msg->wParam, (mods & KMOD_CTRL) != 0,
                               (mods & KMOD_ALT) != 0);
    }
    if (c) {
        MSG typed = MakeMessage(msg->hwnd, WM_CHAR, c, msg->lParam);
        std::lock_guard<std::mutex> hold(g_lock);
        // Goes to g_posted, so the next unfiltered PeekMessageA returns this character ahead of
        // key-ups and other input already waiting.
        g_posted.push_back(typed);
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    // A message without a window has no procedure to receive it; the program's loop must handle it
    // itself.
    if (!msg || !msg->hwnd)
        return 0;
    return SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted and posts a message that belongs to no window.
    if (window && !IsLiveWindow(window))
        return FALSE;
    MSG posted = MakeMessage(window, message, wParam, lParam);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_posted.push_back(posted);
    }
    // Called after the message is stored and the lock released, so the woken thread finds it in
    // the queue.
    WakeWaiter();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_quitPending = true;
        g_quitCode = exitCode;
    }
    WakeWaiter();
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

BOOL WaitMessage() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (AnythingQueued())
            return TRUE;
        Unsupported("WaitMessage", "waiting with no window system started: nothing can arrive");
        return FALSE;
    }
    // Registered on the first wait and kept. If SDL has no event types left the value stays 0 and
    // the next call tries again.
    if (g_wakeEvent == 0) {
        Uint32 type = SDL_RegisterEvents(1);
        if (type != (Uint32)-1)
            g_wakeEvent = type;
    }
    // Returns TRUE only once there is a message to fetch. Mouse motion, for instance, ends the SDL
    // wait but queues nothing, so the loop waits again. SDL_WaitEvent gets a null pointer and so
    // leaves the event in SDL's queue for PumpEvents.
    for (;;) {
        PumpEvents();
        if (AnythingQueued())
            return TRUE;
        // Must be set before the queues are tested again. In the opposite order a message posted
        // in between would push no wake event, and the wait could block with that message queued.
        g_waiting = true;
        // A message posted from another thread between the test above and here has pushed
        // its wake event, so the wait below returns at once.
        bool ok = AnythingQueued() || SDL_WaitEvent(nullptr) == 1;
        g_waiting = false;
        if (!ok) {
            std::fprintf(stderr, "WaitMessage: SDL_WaitEvent failed: %s\n", SDL_GetError());
            return FALSE;
        }
    }
}

} // extern "C"
