// The Win32-shaped device-context, pixel-format, OpenGL-context and display-mode calls the
// renderer uses, declared here for Linux and implemented over SDL2's OpenGL support.
#pragma once

#include "platform/platform_export.h"
#include "platform/win32.h"

#include <cstdint>

// ---- Types -------------------------------------------------------------------------------------

// Opaque handles: pointers to the layer's own records.
struct HDC__;
struct HGLRC__;
typedef HDC__* HDC;
typedef HGLRC__* HGLRC;

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

struct POINTL {
    LONG x;
    LONG y;
};

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

// The display form of the mode record; the printer fields keep their places only.
struct DEVMODEA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    POINTL dmPosition;
    DWORD dmDisplayOrientation;
    DWORD dmDisplayFixedOutput;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA is 156 bytes");
static_assert(offsetof(DEVMODEA, dmFields) == 40 && offsetof(DEVMODEA, dmBitsPerPel) == 104 &&
                  offsetof(DEVMODEA, dmDisplayFrequency) == 120,
              "DEVMODEA field places");

#define DM_POSITION 0x00000020
#define DM_BITSPERPEL 0x00040000
#define DM_PELSWIDTH 0x00080000
#define DM_PELSHEIGHT 0x00100000
#define DM_DISPLAYFLAGS 0x00200000
#define DM_DISPLAYFREQUENCY 0x00400000

#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

#define CDS_FULLSCREEN 0x00000004

#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)

// ---- Device contexts, pixel formats, OpenGL contexts, display modes ----------------------------

extern "C" {
PLATFORM_API HDC GetDC(HWND window);
PLATFORM_API int ReleaseDC(HWND window, HDC dc);

// The window's framebuffer is fixed when the window is made: a request is granted (format 1)
// when that framebuffer has at least what it asks for, else 0.
PLATFORM_API int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Once per window.
PLATFORM_API BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);

// A new context is not made current.
PLATFORM_API HGLRC wglCreateContext(HDC dc);
// (NULL, NULL) leaves the calling thread without a context.
PLATFORM_API BOOL wglMakeCurrent(HDC dc, HGLRC context);
PLATFORM_API BOOL wglDeleteContext(HGLRC context);
PLATFORM_API BOOL SwapBuffers(HDC dc);

// Only ENUM_CURRENT_SETTINGS of the one display: the desktop, whatever the program changed.
PLATFORM_API BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode);
// CDS_FULLSCREEN gives the program a display of exactly the asked size without touching the
// desktop's mode: the window covers the desktop and each frame is scaled onto it. (NULL, 0)
// returns to the window.
PLATFORM_API LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
}
