// Keyboard and mouse over DirectInput, read once per logic step.
#pragma once

#include "input_interface.h"
#include "platform/dinput.h"

#include <cstdint>

class CInputObject {
public:
    virtual ~CInputObject() = default;
    virtual bool Init(HWND window, IDirectInput* input) = 0;
    virtual bool Update() = 0;

    bool Acquire();
    void Unacquire();
    // Unacquires and releases the device.
    void Kill();

    IDirectInputDevice* device = nullptr;
};

class CInputKeyboard : public CInputObject {
public:
    CInputKeyboard();
    bool Init(HWND window, IDirectInput* input) override;
    // A failed read keeps the last good state.
    bool Update() override;

    bool IsDown(int key) const { return (m_current[key & 0xFF] & 0x80) != 0; }
    bool WasDown(int key) const { return (m_previous[key & 0xFF] & 0x80) != 0; }

private:
    uint8_t m_current[256];
    uint8_t m_previous[256];
};

class CInputMouse : public CInputObject {
public:
    CInputMouse();
    bool Init(HWND window, IDirectInput* input) override;
    // A failed read keeps the last good buttons but reports no movement.
    bool Update() override;

    const DIMOUSESTATE& Current() const { return m_current; }
    const DIMOUSESTATE& Previous() const { return m_previous; }

private:
    DIMOUSESTATE m_current;
    DIMOUSESTATE m_previous;
};

class CInput final : public IInput {
public:
    CInput();
    ~CInput();
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    // Keys are masked to 8 bits.
    bool IsKeyDown(int key) override { return ioKeyboard.IsDown(key); }
    bool IsKeyUp(int key) override { return !ioKeyboard.IsDown(key); }
    bool KeyPressed(int key) override;
    // Buttons outside 0..3 do not exist: every query about them answers false.
    bool MouseButtonDown(int button) override;
    bool MouseButtonUp(int button) override;
    bool MouseButtonPressed(int button) override;
    int GetMouseDX() override { return ioMouse.Current().lX; }
    int GetMouseDY() override { return ioMouse.Current().lY; }

    bool Init(HINSTANCE instance, HWND window);
    void Kill();
    // Previous state := current, then the devices are read.
    void Update();
    void AcquireAll();
    void UnacquireAll();

    CInputKeyboard ioKeyboard;
    CInputMouse ioMouse;

private:
    HINSTANCE m_instance;
    HWND m_window;
    IDirectInput* m_directInput;
};
