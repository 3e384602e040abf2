// Keyboard and mouse over DirectInput.
#include "input.h"

#include "engine_globals.h"
#include "log_interface.h"

#include <cstring>

// Polls a keyboard and a mouse through DirectInput and keeps two snapshots of each, current and
// previous, from which held and newly pressed states are worked out. CInput::Init creates the
// DirectInput object and then each device, which is configured and acquired. Each Update shifts
// the snapshots and reads new ones. Kill has to be called at the end, as the destructors release
// nothing.
bool CInputObject::Acquire() {
    g_log->Log("CInputObject::Acquire");
    if (!device) {
        g_log->Log("CInputObject::Init Acquire FAILED (object wasn\xB4t initialized)");
        return false;
    }
    if (device->Acquire() != DI_OK) {
        g_log->Log("CInputObject::Init Acquire FAILED");
        return false;
    }
    return true;
}

void CInputObject::Unacquire() {
    g_log->Log("CInputObject::Unacquire");
    if (!device) {
        g_log->Log("CInputObject::Unacquire FAILED (object wasn\xB4t initialized)");
        return;
    }
    if (device->Unacquire() != DI_OK)
        g_log->Log("CInputObject::Unacquire FAILED");
}

void CInputObject::Kill() {
    g_log->Log("CInputObject::Kill");
    if (!device)
        return;
    Unacquire();
    device->Release();
    // Makes a second Kill return early and sends Update into its branch for a missing device.
    device = nullptr;
}

CInputKeyboard::CInputKeyboard() {
    // Starts with every key up, so a key already held at the first successful read counts as
    // pressed then.
    std::memset(m_current, 0, sizeof(m_current));
    std::memset(m_previous, 0, sizeof(m_previous));
}

bool CInputKeyboard::Init(HWND window, IDirectInput* input) {
    g_log->Log("CInputKeyboard::Init");
    if (FAILED(input->CreateDevice(GUID_SysKeyboard, &device, nullptr))) {
        device = nullptr;
        g_log->Log("CInputKeyboard::Init CreateDevice FAILED");
        return false;
    }
    // Background, non-exclusive access keeps the keyboard readable without window focus and shared
    // with other programs.
    if (FAILED(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND))) {
        g_log->Log("CInputKeyboard::Init SetCooperativeLevel FAILED");
        // The created device stays set after this and the later failures, so Kill is still needed
        // to release it.
        return false;
    }
    // DirectInput needs the data format before a device can be acquired.
    if (FAILED(device->SetDataFormat(&c_dfDIKeyboard))) {
        g_log->Log("CInputKeyboard::Init SetDataFormat FAILED");
        return false;
    }
    return Acquire();
}

bool CInputKeyboard::Update() {
    if (!device) {
        std::memset(m_current, 0, sizeof(m_current));
        g_log->Log("CInputKeyboard::Update FAILED");
        return false;
    }
    // Copied before the read, so if that fails both snapshots are equal: a held key stays down but
    // is not reported as pressed again.
    std::memcpy(m_previous, m_current, sizeof(m_current));
    uint8_t state[256];
    if (FAILED(device->GetDeviceState(sizeof(state), state))) {
        g_log->Log("CInputKeyboard::Update GetDeviceState FAILED");
        return false;
    }
    std::memcpy(m_current, state, sizeof(m_current));
    return true;
}

CInputMouse::CInputMouse() {
    std::memset(&m_current, 0, sizeof(m_current));
    std::memset(&m_previous, 0, sizeof(m_previous));
}

bool CInputMouse::Init(HWND window, IDirectInput* input) {
    g_log->Log("CInputMouse::Init");
    if (FAILED(input->CreateDevice(GUID_SysMouse, &device, nullptr))) {
        device = nullptr;
        g_log->Log("CInputMouse::Init CreateDevice FAILED");
        return false;
    }
    if (FAILED(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND))) {
        g_log->Log("CInputMouse::Init SetCooperativeLevel FAILED");
        return false;
    }
    if (FAILED(device->SetDataFormat(&c_dfDIMouse))) {
        g_log->Log("CInputMouse::Init SetDataFormat FAILED");
        return false;
    }
    return Acquire();
}

bool CInputMouse::Update() {
    if (!device) {
        std::memset(&m_current, 0, sizeof(m_current));
        g_log->Log("CInputMouse::Update FAILED");
        return false;
    }
    m_previous = m_current;
    DIMOUSESTATE state;
    if (FAILED(device->GetDeviceState(sizeof(state), &state))) {
        // The last movement must not be applied again in every step the device fails.
        m_current.lX = 0;
        m_current.lY = 0;
        m_current.lZ = 0;
        g_log->Log("CInputMouse::Update GetDeviceState FAILED");
        return false;
    }
    m_current = state;
    return true;
}

CInput::CInput() : m_instance(nullptr), m_window(nullptr), m_directInput(nullptr) {}

CInput::~CInput() {}

// Down now and up one Update earlier: for the readings up, down, down it is true only after the
// second.
bool CInput::KeyPressed(int key) { return ioKeyboard.IsDown(key) && !ioKeyboard.WasDown(key); }

bool CInput::MouseButtonDown(int button) {
    if (button < 0 || button > 3)
        return false;
    // DirectInput sets the high bit of a button's byte while it is down.
    return (ioMouse.Current().rgbButtons[button] & 0x80) != 0;
}

bool CInput::MouseButtonUp(int button) {
    // Without this test button 7 would count as up, being the negated false of MouseButtonDown.
    if (button < 0 || button > 3)
        return false;
    return !MouseButtonDown(button);
}

bool CInput::MouseButtonPressed(int button) {
    if (button < 0 || button > 3)
        return false;
    return (ioMouse.Current().rgbButtons[button] & 0x80) != 0 &&
           (ioMouse.Previous().rgbButtons[button] & 0x80) == 0;
}

bool CInput::Init(HINSTANCE instance, HWND window) {
    g_log->Log("CInput::Init");
    m_instance = instance;
    m_window = window;
    if (FAILED(DirectInputCreateA(instance, DIRECTINPUT_VERSION, &m_directInput, nullptr))) {
        m_directInput = nullptr;
        g_log->Log("CInput::Init DirectInputCreate FAILED");
        return false;
    }
    // Stops at the first failure and keeps what was made so far; Kill copes with a device that was
    // never created.
    if (!ioKeyboard.Init(window, m_directInput)) {
        g_log->Log("CInput::Init ioKeyboard.Init FAILED");
        return false;
    }
    if (!ioMouse.Init(window, m_directInput)) {
        g_log->Log("CInput::Init ioMouse.Init FAILED");
        return false;
    }
    return true;
}

void CInput::Kill() {
    g_log->Log("CInput::Kill");
    // The devices go before the DirectInput object that created them.
    ioKeyboard.Kill();
    ioMouse.Kill();
    if (m_directInput) {
        m_directInput->Release();
        m_directInput = nullptr;
    }
}

void CInput::Update() {
    // The results are dropped, so a failed keyboard read does not hold back the mouse.
    ioKeyboard.Update();
    ioMouse.Update();
}

void CInput::AcquireAll() {
    ioKeyboard.Acquire();
    ioMouse.Acquire();
}

// The devices stay created, so AcquireAll can take them up again.
void CInput::UnacquireAll() {
    ioKeyboard.Unacquire();
    ioMouse.Unacquire();
}
