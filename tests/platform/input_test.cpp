// Real input sent by xdotool to a real window: DirectInput's keyboard state and relative mouse,
// and the key and character messages.
#include "platform/dinput.h"

#include "support/program_process.h"
#include "window_fixture.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <string>
#include <vector>

namespace {

void Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    ASSERT_EQ(RunTool(args), 0) << "xdotool " << args[1];
}

// A key no test presses for itself: once its press shows in the keyboard state, everything
// sent before it has been taken from the X server, because the server keeps the order.
const char* const kMarkerKey = "F9";
const uint8_t kMarkerDik = DIK_F9;

class InputTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window_ = Create();
        ASSERT_NE(window_, nullptr);
        ShowWindow(window_, SW_SHOWNORMAL);
        // Without a window manager nothing gives the window the keyboard; the test does.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_->sdl, &info));
        Xdo({"windowfocus", "--sync", std::to_string(info.info.x11.window)});
        ASSERT_TRUE(PollUntil([&] { return SDL_GetKeyboardFocus() == window_->sdl; }));

        ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &input_, nullptr), DI_OK);
        ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &keyboard_, nullptr), DI_OK);
        ASSERT_EQ(input_->CreateDevice(GUID_SysMouse, &mouse_, nullptr), DI_OK);
        for (IDirectInputDeviceA* device : {keyboard_, mouse_})
            ASSERT_EQ(device->SetCooperativeLevel(window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
                      DI_OK);
        ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(mouse_->SetDataFormat(&c_dfDIMouse), DI_OK);
        ASSERT_EQ(keyboard_->Acquire(), DI_OK);
        ASSERT_EQ(mouse_->Acquire(), DI_OK);
        RECT rect{0, 0, 800, 600};
        ASSERT_TRUE(ClipCursor(&rect));
        Drain();
    }

    void TearDown() override {
        if (mouse_)
            mouse_->Release();
        if (keyboard_)
            keyboard_->Release();
        if (input_)
            input_->Release();
        ClipCursor(nullptr);
        WindowFixture::TearDown();
    }

    std::array<uint8_t, 256> Keys() {
        std::array<uint8_t, 256> keys{};
        EXPECT_EQ(keyboard_->GetDeviceState(256, keys.data()), DI_OK);
        return keys;
    }

    // Reads the mouse as the engine does, adding up what each read reports.
    DIMOUSESTATE ReadMouse() {
        DIMOUSESTATE state{};
        EXPECT_EQ(mouse_->GetDeviceState(sizeof state, &state), DI_OK);
        moved_.lX += state.lX;
        moved_.lY += state.lY;
        moved_.lZ += state.lZ;
        return state;
    }

    // Presses and releases the marker key, reading the mouse all the while.
    void PassMarker() {
        Xdo({"keydown", kMarkerKey});
        ASSERT_TRUE(PollUntil([&] {
            ReadMouse();
            return (Keys()[kMarkerDik] & 0x80) != 0;
        }));
        Xdo({"keyup", kMarkerKey});
        ASSERT_TRUE(PollUntil([&] {
            ReadMouse();
            return (Keys()[kMarkerDik] & 0x80) == 0;
        }));
    }

    std::vector<UINT> Chars() {
        std::vector<UINT> chars;
        for (const Delivered& d : Only(DeliveredMessages(), {WM_CHAR}))
            chars.push_back((UINT)d.wParam);
        return chars;
    }

    HWND window_ = nullptr;
    IDirectInputA* input_ = nullptr;
    IDirectInputDeviceA* keyboard_ = nullptr;
    IDirectInputDeviceA* mouse_ = nullptr;
    DIMOUSESTATE moved_{};
};

TEST_F(InputTest, KeysShowInTheKeyboardStateAtTheirScanCodes) {
    const std::pair<const char*, uint8_t> cases[] = {
        {"a", DIK_A},
        {"z", DIK_Z},
        {"5", DIK_5},
        {"space", DIK_SPACE},
        {"Return", DIK_RETURN},
        {"KP_Enter", DIK_NUMPADENTER},
        {"F5", DIK_F5},
        {"Up", DIK_UP},
        {"Down", DIK_DOWN},
        {"Left", DIK_LEFT},
        {"Right", DIK_RIGHT},
        {"Escape", DIK_ESCAPE},
        {"BackSpace", DIK_BACK},
        {"Tab", DIK_TAB},
        {"Shift_L", DIK_LSHIFT},
        {"Control_L", DIK_LCONTROL},
        {"Delete", DIK_DELETE},
        {"KP_Divide", DIK_DIVIDE},
        {"Home", DIK_HOME},
        {"Next", DIK_NEXT},
    };
    // xdotool presses the modifiers a key's symbol needs, so keys behind Num Lock and the right
    // modifier keys (which xdotool sends with the left ones) are left to the table tests.
    for (const auto& [name, dik] : cases) {
        Xdo({"keydown", name});
        EXPECT_TRUE(PollUntil([&, dik = dik] { return (Keys()[dik] & 0x80) != 0; })) << name;
        std::array<uint8_t, 256> keys = Keys();
        for (int code = 0; code < 256; ++code) {
            if (code != dik) {
                EXPECT_EQ(keys[code], 0) << name << " also set 0x" << std::hex << code;
            }
        }
        EXPECT_EQ(keys[dik], 0x80) << name;
        Xdo({"keyup", name});
        EXPECT_TRUE(PollUntil([&, dik = dik] { return Keys()[dik] == 0; })) << name;
    }
}

TEST_F(InputTest, MouseMotionIsReportedOnceAsRelativeMovement) {
    ASSERT_TRUE(SDL_GetRelativeMouseMode());
    const std::pair<int, int> moves[] = {{10, 7}, {-3, 4}, {25, -12}};
    for (const auto& [dx, dy] : moves) {
        moved_ = {};
        Xdo({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
        PassMarker();
        EXPECT_EQ(moved_.lX, dx);
        EXPECT_EQ(moved_.lY, dy);
        EXPECT_EQ(moved_.lZ, 0);
    }
    // A read with nothing new reports no movement, whatever came before.
    DIMOUSESTATE still = ReadMouse();
    EXPECT_EQ(still.lX, 0);
    EXPECT_EQ(still.lY, 0);
}

TEST_F(InputTest, EventsTakenByTheMessageLoopStillReachTheMouse) {
    // Only the message loop pumps here, until the marker's key message shows that the motion
    // before it has been taken too; then one read must report all of it, once.
    Xdo({"mousemove_relative", "--", "6", "9"});
    Xdo({"keydown", kMarkerKey});
    EXPECT_TRUE(PollUntil([&] {
        for (const Delivered& d : Only(DeliveredMessages(), {WM_KEYDOWN})) {
            if (d.wParam == VK_F1 + 8)
                return true;
        }
        return false;
    }));
    Xdo({"keyup", kMarkerKey});
    DIMOUSESTATE state = ReadMouse();
    EXPECT_EQ(state.lX, 6);
    EXPECT_EQ(state.lY, 9);
}

TEST_F(InputTest, EventsTakenByDeviceReadsStillBecomeMessages) {
    DeliveredMessages().clear();
    Xdo({"keydown", "Escape"});
    EXPECT_TRUE(PollWithoutMessages([&] { return (Keys()[DIK_ESCAPE] & 0x80) != 0; }));
    Xdo({"keyup", "Escape"});
    EXPECT_TRUE(PollWithoutMessages([&] { return Keys()[DIK_ESCAPE] == 0; }));
    EXPECT_TRUE(DeliveredMessages().empty());
    Drain();
    std::vector<Delivered> keys = Only(DeliveredMessages(), {WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].message, (UINT)WM_KEYDOWN);
    EXPECT_EQ(keys[1], (Delivered{WM_CHAR, 27, keys[0].lParam}));
    EXPECT_EQ(keys[2].message, (UINT)WM_KEYUP);
}

TEST_F(InputTest, WheelNotchesCountOneHundredTwenty) {
    moved_ = {};
    Xdo({"click", "4"});
    Xdo({"click", "4"});
    Xdo({"click", "5"});
    Xdo({"click", "4"});
    PassMarker();
    EXPECT_EQ(moved_.lZ, 240);
    EXPECT_EQ(moved_.lX, 0);
}

TEST_F(InputTest, ButtonsComeInDirectInputsOrder) {
    // X buttons: 1 left, 2 middle, 3 right, 8 the first side button.
    const std::pair<const char*, int> cases[] = {{"1", 0}, {"3", 1}, {"2", 2}, {"8", 3}};
    for (const auto& [button, index] : cases) {
        DIMOUSESTATE state{};
        Xdo({"mousedown", button});
        EXPECT_TRUE(PollUntil([&, index = index] {
            state = ReadMouse();
            return state.rgbButtons[index] == 0x80;
        })) << "button "
            << button;
        // Held, it stays down read after read.
        for (int read = 0; read < 5; ++read)
            EXPECT_EQ(ReadMouse().rgbButtons[index], 0x80) << "button " << button;
        for (int other = 0; other < 4; ++other) {
            if (other != index) {
                EXPECT_EQ(state.rgbButtons[other], 0) << "button " << button;
            }
        }
        Xdo({"mouseup", button});
        EXPECT_TRUE(PollUntil([&, index = index] { return ReadMouse().rgbButtons[index] == 0; }))
            << "button " << button;
    }
}

TEST_F(InputTest, AClickOrTapBetweenTwoReadsIsDownInExactlyOneRead) {
    ReadMouse();
    Keys();
    // The press and the release both arrive before the next read: only the message loop pumps
    // until the marker's key message shows that both have been taken.
    Xdo({"click", "1"});
    Xdo({"key", "a"});
    Xdo({"keydown", kMarkerKey});
    EXPECT_TRUE(PollUntil([&] {
        for (const Delivered& d : Only(DeliveredMessages(), {WM_KEYDOWN})) {
            if (d.wParam == VK_F1 + 8)
                return true;
        }
        return false;
    }));
    Xdo({"keyup", kMarkerKey});
    EXPECT_EQ(ReadMouse().rgbButtons[0], 0x80) << "the click was lost";
    EXPECT_EQ(ReadMouse().rgbButtons[0], 0) << "the click was seen twice";
    EXPECT_EQ(Keys()[DIK_A], 0x80) << "the tap was lost";
    EXPECT_EQ(Keys()[DIK_A], 0) << "the tap was seen twice";
}

TEST_F(InputTest, AcquiringAndReleasingAnswerAsDirectInputDoes) {
    EXPECT_EQ(mouse_->Acquire(), S_FALSE) << "already acquired";
    EXPECT_EQ(mouse_->Unacquire(), DI_OK);
    EXPECT_EQ(mouse_->Unacquire(), S_FALSE) << "not acquired";
    DIMOUSESTATE state{};
    EXPECT_EQ(mouse_->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(mouse_->SetDataFormat(&c_dfDIMouse), DI_OK) << "allowed while not acquired";

    // Motion while the mouse is not acquired is never reported.
    Xdo({"mousemove_relative", "--", "40", "30"});
    Xdo({"keydown", kMarkerKey});
    EXPECT_TRUE(PollUntil([&] { return (Keys()[kMarkerDik] & 0x80) != 0; }));
    Xdo({"keyup", kMarkerKey});
    EXPECT_EQ(mouse_->Acquire(), DI_OK);
    EXPECT_EQ(mouse_->SetDataFormat(&c_dfDIMouse), DIERR_ACQUIRED);
    moved_ = {};
    PassMarker();
    EXPECT_EQ(moved_.lX, 0);
    EXPECT_EQ(moved_.lY, 0);

    std::array<uint8_t, 256> keys{};
    EXPECT_EQ(keyboard_->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard_->GetDeviceState(256, keys.data()), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard_->Acquire(), DI_OK);
    testing::internal::CaptureStderr();
    EXPECT_EQ(keyboard_->GetDeviceState(128, keys.data()), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse_->GetDeviceState(20, keys.data()), DIERR_INVALIDPARAM);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not supported"), std::string::npos);
}

TEST_F(InputTest, DevicesRefuseWhatTheyCannotDo) {
    IDirectInputDeviceA* device = nullptr;
    const GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(input_->CreateDevice(unknown, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(keyboard_->SetCooperativeLevel(window_, DISCL_EXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard_->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard_->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not supported"), std::string::npos);

    ASSERT_EQ(input_->CreateDevice(GUID_SysMouse, &device, nullptr), DI_OK);
    EXPECT_EQ(device->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
    device->Release();

    IDirectInputA* newer = nullptr;
    EXPECT_EQ(DirectInputCreateA(nullptr, 0x0800, &newer, nullptr), DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(newer, nullptr);
}

TEST_F(InputTest, EscapeGivesKeyMessagesAndItsCharacter) {
    DeliveredMessages().clear();
    Xdo({"key", "Escape"});
    EXPECT_TRUE(PollUntil([&] { return !Only(DeliveredMessages(), {WM_KEYUP}).empty(); }));
    std::vector<Delivered> keys = Only(DeliveredMessages(), {WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].message, (UINT)WM_KEYDOWN);
    EXPECT_EQ(keys[0].wParam, (WPARAM)VK_ESCAPE);
    EXPECT_EQ(keys[1], (Delivered{WM_CHAR, 27, keys[0].lParam}));
    EXPECT_EQ(keys[2].message, (UINT)WM_KEYUP);
    EXPECT_EQ(keys[2].wParam, (WPARAM)VK_ESCAPE);
    EXPECT_EQ((keys[2].lParam >> 16) & 0xFF, DIK_ESCAPE);
    EXPECT_TRUE(keys[2].lParam & (LPARAM)0x80000000u) << "a release";
}

TEST_F(InputTest, TypedTextArrivesAsLatin1Characters) {
    // A Swedish layout has keys of their own for Ä and å, so the letters are really typed.
    ASSERT_EQ(RunTool({"setxkbmap", "se"}), 0);
    DeliveredMessages().clear();
    Xdo({"type", "a\xC3\x84\xC3\xA5Z"});
    Xdo({"key", "ctrl+a", "BackSpace", "Return", "KP_Enter", "Tab"});
    const std::vector<UINT> expected = {'a', 0xC4, 0xE5, 'Z', 1, 8, 13, 13, 9};
    EXPECT_TRUE(PollUntil([&] { return Chars().size() >= expected.size(); }));
    EXPECT_EQ(Chars(), expected);
}

} // namespace
