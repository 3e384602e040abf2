// Presses that come and go between two reads of a device (a tap, a quick click): SDL events
// pushed into the layer under SDL's display-less video driver, where the device state at the
// moment of a read never shows them, so only the layer's keeping of presses can.
#include "platform/dinput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

// Opens a keyboard and a mouse through the DirectInput calls and then plays both sides: tests push
// hand-made SDL events in and take whole device states out. A read is expected to hand over the
// presses gathered since the one before and to forget them, so tests read twice, first for 0x80
// and then for zero. SDL must be running before the devices are made, and both devices are
// acquired before a test body starts, because presses count only from then on.
class PressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before SDL_Init, which picks the video driver from this variable. The final
        // 1 replaces a value that is already set.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &input_, nullptr), DI_OK);
        ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &keyboard_, nullptr), DI_OK);
        ASSERT_EQ(input_->CreateDevice(GUID_SysMouse, &mouse_, nullptr), DI_OK);
        // DirectInput wants the data format before Acquire. The format also fixes the layout that
        // Buttons() and Keys() read back.
        ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(mouse_->SetDataFormat(&c_dfDIMouse), DI_OK);
        ASSERT_EQ(keyboard_->Acquire(), DI_OK);
        ASSERT_EQ(mouse_->Acquire(), DI_OK);
    }

    void TearDown() override {
        // TearDown also runs when an ASSERT stopped SetUp halfway, so pointers that were never
        // filled are still null here.
        if (mouse_)
            mouse_->Release();
        if (keyboard_)
            keyboard_->Release();
        if (input_)
            input_->Release();
        // Comes after the releases and drops events still queued, so that no press leaks into the
        // next test.
        SDL_Quit();
    }

    static void PushButton(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static void PushKey(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    std::array<uint8_t, 4> Buttons() {
        DIMOUSESTATE state{};
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void. The zeroed state
        // reads as nothing pressed if the call fails.
        EXPECT_EQ(mouse_->GetDeviceState(sizeof state, &state), DI_OK);
        return {state.rgbButtons[0], state.rgbButtons[1], state.rgbButtons[2], state.rgbButtons[3]};
    }

    std::array<uint8_t, 256> Keys() {
        std::array<uint8_t, 256> keys{};
        EXPECT_EQ(keyboard_->GetDeviceState(256, keys.data()), DI_OK);
        return keys;
    }

    IDirectInputA* input_ = nullptr;
    IDirectInputDeviceA* keyboard_ = nullptr;
    IDirectInputDeviceA* mouse_ = nullptr;
};

TEST_F(PressTest, AClickBetweenTwoReadsIsDownForTheNextReadOnlyAtItsButton) {
    // The two numberings differ: SDL counts left 1, middle 2, right 3, while the device state has
    // right at index 1 and middle at index 2.
    const struct {
        Uint8 sdl;
        int button;
    } cases[] = {
        {SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        PushButton(c.sdl, true);
        PushButton(c.sdl, false);
        std::array<uint8_t, 4> expected{};
        expected[c.button] = 0x80;
        // Comparing the whole array also catches a press that turns up at a second button.
        EXPECT_EQ(Buttons(), expected);
        EXPECT_EQ(Buttons(), (std::array<uint8_t, 4>{})) << "seen in more than one read";
    }
    // Two clicks between the same two reads are one press: the step cannot tell them apart.
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(Buttons()[0], 0x80);
    EXPECT_EQ(Buttons()[0], 0);
}

TEST_F(PressTest, ATapBetweenTwoReadsIsDownForTheNextReadOnlyAtItsKey) {
    const struct {
        SDL_Scancode code;
        uint8_t dik;
    } cases[] = {{SDL_SCANCODE_A, DIK_A},
                 {SDL_SCANCODE_SPACE, DIK_SPACE},
                 {SDL_SCANCODE_RETURN, DIK_RETURN},
                 {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
                 {SDL_SCANCODE_F5, DIK_F5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dik);
        PushKey(c.code, true);
        PushKey(c.code, false);
        std::array<uint8_t, 256> expected{};
        expected[c.dik] = 0x80;
        EXPECT_EQ(Keys(), expected);
        EXPECT_EQ(Keys(), (std::array<uint8_t, 256>{})) << "seen in more than one read";
    }
    // A repeat is no new press.
    PushKey(SDL_SCANCODE_A, true, true);
    // The repeat arrives without a first press before it, so a layer that counted each key-down
    // event would show 0x80 here.
    EXPECT_EQ(Keys()[DIK_A], 0);
}

// Presses are pushed both before and after the refused read, so neither batch may survive until
// the devices are acquired again.
TEST_F(PressTest, PressesWhileADeviceIsNotAcquiredAreNotKept) {
    ASSERT_EQ(mouse_->Unacquire(), DI_OK);
    ASSERT_EQ(keyboard_->Unacquire(), DI_OK);
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_A, false);
    // Nothing is read while unacquired; acquiring takes what waits without counting it.
    DIMOUSESTATE state{};
    EXPECT_EQ(mouse_->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    PushButton(SDL_BUTTON_RIGHT, true);
    PushButton(SDL_BUTTON_RIGHT, false);
    PushKey(SDL_SCANCODE_SPACE, true);
    PushKey(SDL_SCANCODE_SPACE, false);
    ASSERT_EQ(mouse_->Acquire(), DI_OK);
    ASSERT_EQ(keyboard_->Acquire(), DI_OK);
    EXPECT_EQ(Buttons(), (std::array<uint8_t, 4>{}));
    EXPECT_EQ(Keys(), (std::array<uint8_t, 256>{}));
}

} // namespace
