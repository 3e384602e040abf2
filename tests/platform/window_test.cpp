// Real SDL windows through the Windows-shaped calls: creation and the first show, the queue's
// order, closing, SDL events as window messages, the cursor and the title.
#include "window_fixture.h"

#include <SDL.h>

#include <cstring>
#include <thread>

namespace {

// Drives windows through the Win32-style calls and compares what the recording window procedure
// was given. Messages arrive by two routes: creating, showing and destroying call the procedure
// directly, so their messages are there when the call returns, while posted messages and SDL
// events wait until a loop takes and dispatches them. Tests that compare queued messages therefore
// show the window, drain the queue and clear the record first, which keeps start-up messages out
// of the result. The class registered by the fixture also owns the SDL side: unregistering it
// destroys open windows and shuts SDL video down.
class WindowTest : public WindowFixture {};

// The layout of lParam in size and move messages: the first value in the low word, the second in
// the high word. Size(800, 600) is 0x02580320.
LPARAM Size(int width, int height) { return MAKELPARAM((WORD)width, (WORD)height); }

// Addresses the event by SDL's window id, as SDL itself does. What data1 and data2 mean depends on
// the event: a position for a move, a size for a size change.
void PushWindowEvent(HWND window, Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window->sdl);
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(WindowTest, CreationSendsCreateAndTheFirstShowSizeThenActivation) {
    HWND window = Create();
    ASSERT_NE(window, nullptr);
    // No loop has run yet, so WM_CREATE must have been sent from within the creating call.
    EXPECT_EQ(DeliveredMessages(), (std::vector<Delivered>{{WM_CREATE, 0, 0}}));
    Uint32 flags = SDL_GetWindowFlags(window->sdl);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
    // The renderer makes its context on this window later; one made here shows the format.
    SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    int profile = 0, depth = 0, doubleBuffer = 0, red = 0;
    // The attributes describe the current context, which SDL_GL_CreateContext has just made
    // current. Depth and red are checked as lower bounds, because a driver may give more than was
    // asked for.
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(doubleBuffer, 1);
    EXPECT_GE(red, 8);
    SDL_GL_DeleteContext(context);

    DeliveredMessages().clear();
    // ShowWindow returns whether the window was visible before, not whether it succeeded: false
    // here and true for the repeated calls below.
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL)) << "it was hidden";
    EXPECT_EQ(DeliveredMessages(), (std::vector<Delivered>{{WM_SIZE, SIZE_RESTORED, Size(800, 600)},
                                                           {WM_ACTIVATEAPP, 1, 0}}));
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(UpdateWindow(window));

    DeliveredMessages().clear();
    EXPECT_TRUE(ShowWindow(window, SW_SHOWNORMAL));
    EXPECT_TRUE(ShowWindow(window, SW_RESTORE));
    EXPECT_TRUE(DeliveredMessages().empty()) << "only the first show tells";

    RECT client{}, outer{};
    EXPECT_TRUE(GetClientRect(window, &client));
    // A popup has no frame, so the outer rectangle equals the client area, placed at the 0, 0
    // given at creation.
    EXPECT_TRUE(GetWindowRect(window, &outer));
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    EXPECT_EQ(outer.right, 800);
    EXPECT_EQ(outer.bottom, 600);
}

TEST_F(WindowTest, StylesChooseTheFrame) {
    struct Case {
        DWORD style;
        bool borderless;
        bool resizable;
    };
    // WS_POPUP gives a window without border and fixed in size, WS_OVERLAPPEDWINDOW one with a
    // frame that can be resized. The clipping styles must change nothing.
    const Case cases[] = {
        {WS_POPUP, true, false},
        {WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, true, false},
        {WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, false, true},
    };
    for (const Case& c : cases) {
        HWND window = Create(c.style, 640, 480);
        ASSERT_NE(window, nullptr) << std::hex << c.style;
        Uint32 flags = SDL_GetWindowFlags(window->sdl);
        EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) != 0, c.borderless) << std::hex << c.style;
        EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, c.resizable) << std::hex << c.style;
        int width = 0, height = 0;
        SDL_GetWindowSize(window->sdl, &width, &height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        EXPECT_TRUE(DestroyWindow(window));
    }
}

// With WS_VISIBLE the creating call also does the first show, so the size and activation messages
// follow WM_CREATE before the handle is even returned.
TEST_F(WindowTest, AVisibleStyleShowsAtOnce) {
    HWND window = Create(WS_POPUP | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(DeliveredMessages(), (std::vector<Delivered>{{WM_CREATE, 0, 0},
                                                           {WM_SIZE, SIZE_RESTORED, Size(800, 600)},
                                                           {WM_ACTIVATEAPP, 1, 0}}));
}

TEST_F(WindowTest, WhatCannotBeMadeIsRefusedLoudly) {
    const DWORD styles[] = {0x40000000u /* child */, 0x00C00000u /* caption only */, 0};
    for (DWORD style : styles) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Create(style), nullptr) << std::hex << style;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("not supported"), std::string::npos);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    WNDCLASSA again{};
    again.lpfnWndProc = RecordingProc;
    // The fixture has already registered "Tarnwick", so this spelling counts as a duplicate and
    // gets 0.
    again.lpszClassName = "TARNWICK";
    EXPECT_EQ(RegisterClassA(&again), 0) << "class names ignore case";
    // Ends the capture; the text of these two refusals is not compared.
    testing::internal::GetCapturedStderr();
    // A refusal has to come before WM_CREATE is sent, or the procedure would hear of a window that
    // never existed.
    EXPECT_TRUE(DeliveredMessages().empty());
}

TEST_F(WindowTest, PostedMessagesComeInOrderAndQuitOnlyWhenNothingElseWaits) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    Drain();
    EXPECT_TRUE(PostMessageA(window, WM_USER + 1, 11, 12));
    // Asked for between two posts, yet WM_QUIT must come out last: it waits as a state of the
    // queue, not at a place in it.
    PostQuitMessage(7);
    EXPECT_TRUE(PostMessageA(window, WM_USER + 2, 0, 0));
    EXPECT_TRUE(PostMessageA(nullptr, WM_USER + 3, 0, 0));

    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_USER + 1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_USER + 1) << "peeking leaves it there";

    std::vector<std::pair<UINT, HWND>> order;
    std::vector<WPARAM> quitCodes;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Messages from the window system may come in between, so only the test's own are kept.
        // WM_QUIT has a number below WM_USER and needs its own condition.
        if (msg.message >= WM_USER || msg.message == WM_QUIT)
            order.push_back({msg.message, msg.hwnd});
        if (msg.message == WM_QUIT)
            quitCodes.push_back(msg.wParam);
    }
    EXPECT_EQ(order, (std::vector<std::pair<UINT, HWND>>{{WM_USER + 1, window},
                                                         {WM_USER + 2, window},
                                                         {WM_USER + 3, nullptr},
                                                         {WM_QUIT, nullptr}}));
    // The exit code given to PostQuitMessage travels in wParam.
    EXPECT_EQ(quitCodes, std::vector<WPARAM>{7});
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "quit comes once";
}

TEST_F(WindowTest, FiltersPickByWindowAndRange) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    Drain();
    PostMessageA(window, WM_USER + 1, 0, 0);
    PostMessageA(nullptr, WM_USER + 2, 0, 0);
    PostMessageA(window, WM_USER + 3, 0, 0);
    MSG msg;
    // Reaches past two earlier messages that do not fit the range and must leave them queued. A
    // range of 0 to 0, as in the calls below, means no limit.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_USER + 3);
    ASSERT_TRUE(PeekMessageA(&msg, (HWND)(intptr_t)-1, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_USER + 2) << "-1 takes only messages of no window";
    EXPECT_FALSE(PeekMessageA(&msg, (HWND)(intptr_t)-1, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_USER + 1);
    testing::internal::CaptureStderr();
    // The queue is empty by now, so the result alone would prove little; the text on stderr shows
    // that the flag was refused.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | 0x00100000 /* queue status */));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not supported"), std::string::npos);
}

TEST_F(WindowTest, PostedMessagesGoBeforeWindowEvents) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    Drain();
    // The SDL event goes in first and the posted message second, yet the posted one must come out
    // first.
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 30, 40);
    PostMessageA(window, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_USER);
    // The filter skips other window events that may be waiting next to the move.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOVE, WM_MOVE, PM_REMOVE));
    EXPECT_EQ(msg.lParam, Size(30, 40));
}

TEST_F(WindowTest, ClosingDestroysTheWindowAndSendsDestroyAtOnce) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    Drain();
    DeliveredMessages().clear();
    PostMessageA(window, WM_CLOSE, 0, 0);
    PostMessageA(window, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(msg.message, (UINT)WM_CLOSE);
    // The default handling of WM_CLOSE destroys the window, which sends WM_DESTROY straight to the
    // procedure. Both are therefore recorded by the end of this one dispatch.
    DispatchMessageA(&msg);
    EXPECT_EQ(DeliveredMessages(), (std::vector<Delivered>{{WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}}));
    // The WM_USER posted after the close was still queued, and destroying the window discards it.
    EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) << "its messages are gone";

    // Hidden, but the SDL window lives on for the renderer's context until the class goes.
    ASSERT_NE(window->sdl, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(SDL_GetWindowFromID(SDL_GetWindowID(window->sdl)), window->sdl);
    // The handle's memory outlives the window until the class is unregistered, so these calls can
    // still look at it and must answer with failure.
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL));
    EXPECT_FALSE(DestroyWindow(window));
    DeliveredMessages().clear();
    // Class names ignore case here as well. This call also ends SDL video, and the fixture's own
    // unregistering in TearDown then finds nothing left to do.
    EXPECT_TRUE(UnregisterClassA("tarnwick", nullptr));
    EXPECT_TRUE(DeliveredMessages().empty()) << "nothing more for a destroyed window";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(UnregisterClassA("Tarnwick", nullptr));
}

TEST_F(WindowTest, UnregisteringDestroysWindowsStillOpen) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    DeliveredMessages().clear();
    EXPECT_TRUE(UnregisterClassA("Tarnwick", nullptr));
    // The procedure must still be callable while the class is being removed, since the window
    // hears WM_DESTROY from within that call.
    EXPECT_EQ(DeliveredMessages(), (std::vector<Delivered>{{WM_DESTROY, 0, 0}}));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(WindowTest, FocusChangesTellOnlyWhenTheApplicationsStateChanges) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    Drain();
    DeliveredMessages().clear();
    // The first show left the application active. Of the five events the first, third and fifth
    // change that state, so the messages carry 0, 1 and 0, and the two repeats are silent.
    const Uint8 events[] = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST,
                            SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED,
                            SDL_WINDOWEVENT_FOCUS_LOST};
    for (Uint8 event : events)
        PushWindowEvent(window, event);
    Drain();
    EXPECT_EQ(Only(DeliveredMessages(), {WM_ACTIVATEAPP}),
              (std::vector<Delivered>{
                  {WM_ACTIVATEAPP, 0, 0}, {WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATEAPP, 0, 0}}));
}

TEST_F(WindowTest, SizeMessagesComeOnlyWhenTheSizeChanges) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    Drain();
    DeliveredMessages().clear();
    // Four events give two messages. The second minimize changes nothing, and the size event
    // repeats the 800 by 600 that the restore has already told.
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    Drain();
    EXPECT_EQ(Only(DeliveredMessages(), {WM_SIZE}),
              (std::vector<Delivered>{{WM_SIZE, SIZE_MINIMIZED, 0},
                                      {WM_SIZE, SIZE_RESTORED, Size(800, 600)}}));

    // A real resize, told by the X server.
    DeliveredMessages().clear();
    // The answer comes back later and from outside, so the test keeps running the message loop for
    // up to five seconds before it compares. Exactly one WM_SIZE may result.
    SDL_SetWindowSize(window->sdl, 640, 480);
    EXPECT_TRUE(PollUntil([&] { return !Only(DeliveredMessages(), {WM_SIZE}).empty(); }));
    EXPECT_EQ(Only(DeliveredMessages(), {WM_SIZE}),
              (std::vector<Delivered>{{WM_SIZE, SIZE_RESTORED, Size(640, 480)}}));
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
}

TEST_F(WindowTest, AChangedDisplayIsTheSizeTheProgramSees) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    Drain();
    DeliveredMessages().clear();
    // Sets the window's fields directly, without switching a display mode. From then on the stored
    // size has to win over the 800 by 600 that the event carries, both in WM_SIZE and in the two
    // rectangles.
    window->displayChanged = true;
    window->displayWidth = 1024;
    window->displayHeight = 768;
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    Drain();
    EXPECT_EQ(Only(DeliveredMessages(), {WM_SIZE}),
              (std::vector<Delivered>{{WM_SIZE, SIZE_RESTORED, Size(1024, 768)}}));
    RECT client{}, outer{};
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    EXPECT_EQ(outer.right, 1024);
    EXPECT_EQ(outer.bottom, 768);
}

TEST_F(WindowTest, CloseRequestsAndMovesBecomeMessages) {
    const Uint32 kinds[] = {SDL_WINDOWEVENT, SDL_QUIT};
    // Closing the window and quitting the application must both end as WM_CLOSE. The first pass
    // destroys its window, and the second creates a new one from the class that is still
    // registered.
    for (Uint32 kind : kinds) {
        HWND window = Create();
        ShowWindow(window, SW_SHOWNORMAL);
        Drain();
        DeliveredMessages().clear();
        PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, -5, 70);
        if (kind == SDL_QUIT) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        } else {
            PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
        }
        Drain();
        // A negative position survives as a 16-bit word: -5 becomes 0xFFFB, which with 70 in the
        // high word makes 0x0046FFFB.
        EXPECT_EQ(Only(DeliveredMessages(), {WM_MOVE, WM_CLOSE, WM_DESTROY}),
                  (std::vector<Delivered>{{WM_MOVE, 0, MAKELPARAM((WORD)-5, 70)},
                                          {WM_CLOSE, 0, 0},
                                          {WM_DESTROY, 0, 0}}))
            << "event type " << kind;
    }
}

TEST_F(WindowTest, KeyEventsTranslateToCharacters) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    Drain();
    DeliveredMessages().clear();
    // Pushes a key press alone, with no text event behind it, so that the test decides which of
    // the two produces a character.
    auto key = [](SDL_Scancode code, SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    auto text = [](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // Copies at most one byte less than the buffer holds; the zeroed event supplies the
        // terminator.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    };
    // Ctrl with a letter gives that letter's place in the alphabet, here 1. The plain A after it
    // gives no character by itself, because letters come from the text events.
    key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
    key(SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
    text("a\xC3\x84");
    // One character of three UTF-8 bytes that lies outside Latin-1. It yields neither a key nor a
    // character.
    text("\xE6\x97\xA5");
    key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
    key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE);
    key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE);
    key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE);
    key(SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE);
    Drain();
    std::vector<WPARAM> chars;
    for (const Delivered& d : Only(DeliveredMessages(), {WM_CHAR}))
        chars.push_back(d.wParam);
    // Drain calls TranslateMessage before it dispatches, which is what produces these. Both Enter
    // keys give 13, Backspace 8 and Escape 27, while F5 gives none.
    EXPECT_EQ(chars, (std::vector<WPARAM>{1, 'a', 0xC4, 13, 13, 8, 27}));
    std::vector<WPARAM> keys;
    for (const Delivered& d : Only(DeliveredMessages(), {WM_KEYDOWN}))
        keys.push_back(d.wParam);
    // Each typed character arrives as a VK_PACKET key press, so "a" and the 0xC4 letter account
    // for the two entries in the middle.
    EXPECT_EQ(keys, (std::vector<WPARAM>{'A', 'A', VK_PACKET, VK_PACKET, VK_RETURN, VK_RETURN,
                                         VK_BACK, VK_ESCAPE, VK_F1 + 4}));
}

TEST_F(WindowTest, WaitingReturnsForWhatIsQueuedOrPostedFromAnotherThread) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    Drain();
    PostMessageA(window, WM_USER, 0, 0);
    EXPECT_TRUE(WaitMessage()) << "at once: the queue is not empty";
    Drain();
    PostQuitMessage(0);
    // A pending quit has to count as something waiting, or the call would block with nothing left
    // to wake it.
    EXPECT_TRUE(WaitMessage());
    Drain();

    // The post may land before or during the wait, and WaitMessage must return in both cases.
    std::thread poster([&] { PostMessageA(window, WM_USER + 9, 0, 0); });
    EXPECT_TRUE(WaitMessage());
    poster.join();
    // The wait may have ended for some other event, so the loop runs on until the posted message
    // turns up among those that Drain took.
    EXPECT_TRUE(PollUntil([&] {
        for (const MSG& m : taken_) {
            if (m.message == WM_USER + 9)
                return true;
        }
        return false;
    }));
}

TEST_F(WindowTest, CursorTitleAndMenu) {
    HWND window = Create();
    ShowWindow(window, SW_SHOWNORMAL);
    RECT rect{0, 0, 800, 600};
    // Confining the cursor is carried out as SDL's relative mouse mode, and a null rectangle ends
    // it.
    EXPECT_TRUE(ClipCursor(&rect));
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    EXPECT_TRUE(ClipCursor(nullptr));
    EXPECT_FALSE(SDL_GetRelativeMouseMode());

    EXPECT_EQ(SetCursor(nullptr), nullptr);
    // SDL_QUERY only asks for the cursor state, so the check does not alter what it measures.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    testing::internal::CaptureStderr();
    // The window's address merely serves as a handle that is not null; a real cursor shape is
    // refused, unlike the null above that hides the cursor.
    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(window)), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not supported"), std::string::npos);

    EXPECT_TRUE(SetWindowTextA(window, "Glimmerfrost V\xC4LJ SPR\xC5K"));
    // The title is given in Latin-1, while SDL takes UTF-8: 0xC4 turns into C3 84 and 0xC5 into C3
    // 85.
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdl), "Glimmerfrost V\xC3\x84LJ SPR\xC3\x85K");
    EXPECT_TRUE(SetMenu(window, nullptr));
    EXPECT_FALSE(SetWindowTextA(nullptr, "x"));
}

} // namespace
