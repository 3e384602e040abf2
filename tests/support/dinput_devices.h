// The platform layer's DirectInput keyboard and mouse, made, formatted and acquired as the
// engine does, and released again.
#pragma once

#include "platform/dinput.h"

#include <gtest/gtest.h>

struct DirectInputDevices {
    // With a window, both devices also cooperate with it, non-exclusive and in the background.
    // Fails the calling test at the first step that does not work; wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop there.
    void Open(HWND window = nullptr) {
        ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &input, nullptr), DI_OK);
        ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
        ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
        if (window) {
            for (IDirectInputDeviceA* device : {keyboard, mouse})
                ASSERT_EQ(
                    device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
                    DI_OK);
        }
        ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
        ASSERT_EQ(keyboard->Acquire(), DI_OK);
        ASSERT_EQ(mouse->Acquire(), DI_OK);
    }
    void Close() {
        if (mouse)
            mouse->Release();
        if (keyboard)
            keyboard->Release();
        if (input)
            input->Release();
        mouse = nullptr;
        keyboard = nullptr;
        input = nullptr;
    }

    IDirectInputA* input = nullptr;
    IDirectInputDeviceA* keyboard = nullptr;
    IDirectInputDeviceA* mouse = nullptr;
};
