// DirectInput 7 devices over SDL: the keyboard from SDL's key state, the mouse from relative
// motion gathered as events are pumped, both brought up to date whenever they are read; presses
// gathered as events are pumped too, so that one released before the read is still seen.
#include "platform/dinput.h"

#include "keymap.h"
#include "platform_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
const GUID GUID_SysKeyboard = {
    0x54A4C001, 0x4B42, 0x4459, {'k', 'e', 'y', 'b', 'o', 'a', 'r', 'd'}};
const GUID GUID_SysMouse = {0x54A4C002, 0x4D53, 0x4459, {'m', 'o', 'u', 's', 'e', 0, 0, 0}};
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 24, 0, 256, 256, nullptr};
// Relative axes: x, y, wheel and four buttons.
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), 24, 2, sizeof(DIMOUSESTATE), 7, nullptr};
}

namespace platform {
namespace {

bool SameGuid(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

bool SameFormat(const DIDATAFORMAT* given, const DIDATAFORMAT& expected) {
    return given == &expected ||
           (given->dwSize == expected.dwSize && given->dwObjSize == expected.dwObjSize &&
            given->dwFlags == expected.dwFlags && given->dwDataSize == expected.dwDataSize &&
            given->dwNumObjs == expected.dwNumObjs);
}

class CDevice : public IDirectInputDeviceA {
public:
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD flags) override {
        // Devices are shared and read in the background; exclusive or foreground-only access
        // would need a behaviour the layer does not have.
        const DWORD allowed = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND | DISCL_NOWINKEY;
        if ((flags & ~allowed) != 0 || (flags & (DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)) !=
                                           (DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)) {
            Unsupported("IDirectInputDevice::SetCooperativeLevel",
                        "anything but DISCL_NONEXCLUSIVE | DISCL_BACKGROUND");
            return DIERR_INVALIDPARAM;
        }
        return DI_OK;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        if (acquired_)
            return DIERR_ACQUIRED;
        if (!format || !SameFormat(format, Format())) {
            Unsupported("IDirectInputDevice::SetDataFormat",
                        "formats other than c_dfDIKeyboard for the keyboard and c_dfDIMouse for "
                        "the mouse");
            return DIERR_INVALIDPARAM;
        }
        formatSet_ = true;
        return DI_OK;
    }

    HRESULT Acquire() override {
        if (!formatSet_)
            return DIERR_INVALIDPARAM;
        if (acquired_)
            return S_FALSE;
        // Whatever happened before the device is acquired is not the program's input: the
        // events still waiting are taken now, while nothing counts them.
        PumpEvents();
        Reset();
        acquired_ = true;
        return DI_OK;
    }

    HRESULT Unacquire() override {
        if (!acquired_)
            return DI_NOEFFECT;
        acquired_ = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        if (!acquired_)
            return DIERR_NOTACQUIRED;
        if (!data)
            return DIERR_INVALIDPARAM;
        if (size != Format().dwDataSize) {
            Unsupported("IDirectInputDevice::GetDeviceState", "a state of another size");
            return DIERR_INVALIDPARAM;
        }
        PumpEvents();
        Read(data);
        return DI_OK;
    }

    bool Acquired() const { return acquired_; }

protected:
    virtual ~CDevice() = default;
    virtual const DIDATAFORMAT& Format() const = 0;
    virtual void Reset() {}
    virtual void Read(void* data) = 0;

private:
    ULONG refs_ = 1;
    bool acquired_ = false;
    bool formatSet_ = false;
};

class CKeyboard;
std::vector<CKeyboard*> g_keyboards;

// The state at the moment of a read misses a press that was already released by then (a tap
// between two steps); such a press is kept as down for the one read that follows it.
class CKeyboard : public CDevice {
public:
    CKeyboard() { g_keyboards.push_back(this); }

    void Press(uint8_t dik) {
        if (Acquired())
            pressed_[dik] = 0x80;
    }

protected:
    ~CKeyboard() override {
        g_keyboards.erase(std::remove(g_keyboards.begin(), g_keyboards.end(), this),
                          g_keyboards.end());
    }

    const DIDATAFORMAT& Format() const override { return c_dfDIKeyboard; }

    void Reset() override { std::memset(pressed_, 0, sizeof pressed_); }

    void Read(void* data) override {
        auto* keys = static_cast<uint8_t*>(data);
        std::memcpy(keys, pressed_, 256);
        Reset();
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int code = 0; code < count; ++code) {
            uint8_t dik = state[code] ? DikFromScancode((SDL_Scancode)code) : 0;
            if (dik)
                keys[dik] = 0x80;
        }
    }

private:
    uint8_t pressed_[256] = {};
};

class CMouse;
std::vector<CMouse*> g_mice;

// Buttons are kept as the keys are: a click between two reads is down for the next one.
class CMouse : public CDevice {
public:
    CMouse() { g_mice.push_back(this); }

    void Press(int button) {
        if (Acquired() && button >= 0 && button < 4)
            pressed_[button] = true;
    }

    void Add(int dx, int dy, int dz) {
        if (!Acquired())
            return;
        dx_ += dx;
        dy_ += dy;
        dz_ += dz;
    }

protected:
    ~CMouse() override {
        g_mice.erase(std::remove(g_mice.begin(), g_mice.end(), this), g_mice.end());
    }

    const DIDATAFORMAT& Format() const override { return c_dfDIMouse; }

    void Reset() override {
        dx_ = dy_ = dz_ = 0;
        std::memset(pressed_, 0, sizeof pressed_);
    }

    void Read(void* data) override {
        DIMOUSESTATE state{};
        state.lX = Clamp(dx_);
        state.lY = Clamp(dy_);
        state.lZ = Clamp(dz_);
        bool down[4];
        std::memcpy(down, pressed_, sizeof down);
        Reset();
        Uint32 buttons = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetMouseState(nullptr, nullptr) : 0;
        // DirectInput counts left, right, middle; SDL left, middle, right.
        const Uint32 sdlButtons[4] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                      SDL_BUTTON_X1};
        for (int i = 0; i < 4; ++i)
            state.rgbButtons[i] = (down[i] || (buttons & SDL_BUTTON(sdlButtons[i]))) ? 0x80 : 0;
        std::memcpy(data, &state, sizeof state);
    }

private:
    static LONG Clamp(int64_t v) {
        return (LONG)std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v));
    }

    int64_t dx_ = 0;
    int64_t dy_ = 0;
    int64_t dz_ = 0;
    bool pressed_[4] = {};
};

class CDirectInput final : public IDirectInputA {
public:
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT CreateDevice(REFGUID guid, IDirectInputDeviceA** device, LPVOID outer) override {
        if (!device)
            return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (outer) {
            Unsupported("IDirectInput::CreateDevice", "aggregation");
            return DIERR_INVALIDPARAM;
        }
        if (SameGuid(guid, GUID_SysKeyboard))
            *device = new CKeyboard;
        else if (SameGuid(guid, GUID_SysMouse))
            *device = new CMouse;
        else
            return DIERR_DEVICENOTREG;
        return DI_OK;
    }

private:
    ~CDirectInput() = default;
    ULONG refs_ = 1;
};

} // namespace

// One wheel notch is 120 units, as Windows reports wheels.
void MouseWheel(int notches) {
    for (CMouse* m : g_mice)
        m->Add(0, 0, notches * 120);
}

void MouseMotion(int dx, int dy) {
    for (CMouse* m : g_mice)
        m->Add(dx, dy, 0);
}

void MouseButtonDown(int button) {
    for (CMouse* m : g_mice)
        m->Press(button);
}

void KeyDown(uint8_t dik) {
    if (dik == 0)
        return;
    for (CKeyboard* k : g_keyboards)
        k->Press(dik);
}

} // namespace platform

using namespace platform;

extern "C" {

HRESULT DirectInputCreateA(HINSTANCE, DWORD version, LPDIRECTINPUT* out, LPVOID outer) {
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) {
        Unsupported("DirectInputCreateA", "aggregation");
        return DIERR_INVALIDPARAM;
    }
    if (version > DIRECTINPUT_VERSION)
        return DIERR_OLDDIRECTINPUTVERSION;
    if (version != 0x0300 && version != 0x0500 && version != 0x050A && version != 0x0700) {
        Unsupported("DirectInputCreateA", "an unknown DirectInput version");
        return DIERR_INVALIDPARAM;
    }
    *out = new CDirectInput;
    return DI_OK;
}

} // extern "C"
