// The DirectInput 7 subset the engine uses: one keyboard and one relative mouse, polled,
// implemented over SDL's keyboard state and relative mouse motion.
#pragma once

#include "platform/platform_export.h"
#include "platform/win32.h"

#define DIRECTINPUT_VERSION 0x0700

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef const GUID& REFGUID;

struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    const void* rgodf;
};

struct DIMOUSESTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16, "DIMOUSESTATE is 16 bytes");

#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008

#define DI_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define DI_NOEFFECT S_FALSE
#define DIERR_GENERIC ((HRESULT)0x80004005u)
#define DIERR_INVALIDPARAM ((HRESULT)0x80070057u)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000Cu)
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015u)
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047Eu)

// Scan codes: the PC set-1 make code; extended keys are 0x80 | code.
#define DIK_ESCAPE 0x01
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_LSHIFT 0x2A
#define DIK_RSHIFT 0x36
#define DIK_SPACE 0x39
#define DIK_F1 0x3B
#define DIK_F5 0x3F
#define DIK_NUMPADENTER 0x9C
#define DIK_UP 0xC8
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_DOWN 0xD0

class IDirectInputDeviceA {
public:
    virtual ULONG Release() = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    // DI_OK, or S_FALSE when already acquired.
    virtual HRESULT Acquire() = 0;
    // DI_OK, or S_FALSE when not acquired.
    virtual HRESULT Unacquire() = 0;
    // Keyboard: 256 bytes; mouse: sizeof(DIMOUSESTATE). Fails while not acquired.
    virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;

protected:
    ~IDirectInputDeviceA() = default;
};

class IDirectInputA {
public:
    virtual ULONG Release() = 0;
    virtual HRESULT CreateDevice(REFGUID guid, IDirectInputDeviceA** device, LPVOID outer) = 0;

protected:
    ~IDirectInputA() = default;
};

typedef IDirectInputA IDirectInput;
typedef IDirectInputDeviceA IDirectInputDevice;
typedef IDirectInputA* LPDIRECTINPUT;
typedef IDirectInputDeviceA* LPDIRECTINPUTDEVICE;

extern "C" {
PLATFORM_API extern const GUID GUID_SysKeyboard;
PLATFORM_API extern const GUID GUID_SysMouse;
PLATFORM_API extern const DIDATAFORMAT c_dfDIKeyboard;
PLATFORM_API extern const DIDATAFORMAT c_dfDIMouse;

PLATFORM_API HRESULT DirectInputCreateA(HINSTANCE instance, DWORD version, LPDIRECTINPUT* out,
                                        LPVOID outer);
}

#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
