// The Win32-shaped window, message, kernel, file, timer and shell calls the system uses,
// declared here for Linux and implemented over SDL2 and POSIX.
#pragma once

#include "platform/platform_export.h"

#include <cstddef>
#include <cstdint>
#include <ios>
#include <iosfwd>
#include <string>

// ---- Types -------------------------------------------------------------------------------------

typedef int BOOL;
#define TRUE 1
#define FALSE 0
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t HRESULT;
typedef int64_t LONGLONG;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint16_t ATOM;

static_assert(sizeof(DWORD) == 4 && sizeof(UINT) == 4 && sizeof(LONG) == 4, "32-bit Win32 types");
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*) &&
                  sizeof(LRESULT) == sizeof(void*),
              "pointer-sized message parameters");

// Opaque handles: pointers to the layer's own structures.
struct HWND__;
struct HINSTANCE__;
struct HMENU__;
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef HMENU__* HMENU;
typedef HICON__* HICON;
typedef HCURSOR__* HCURSOR;
typedef HBRUSH__* HBRUSH;
typedef void* HANDLE;
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef intptr_t (*FARPROC)();

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA is 148 bytes");

#define MAX_PATH 260

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};

inline WORD LOWORD(uintptr_t v) { return (WORD)(v & 0xFFFF); }
inline WORD HIWORD(uintptr_t v) { return (WORD)((v >> 16) & 0xFFFF); }
inline LPARAM MAKELPARAM(WORD lo, WORD hi) { return (LPARAM)(((DWORD)hi << 16) | lo); }

// ---- Constants ---------------------------------------------------------------------------------

#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_USER 0x0400

// WM_SIZE's wParam.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_SETCURSOR's hit-test code: the pointer is over the client area.
#define HTCLIENT 1

#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

// Virtual keys (WM_KEYDOWN / WM_KEYUP wParam); letters and digits are their ASCII capitals.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2
// A typed character carried by a key-down (in bits 16..23 of lParam); TranslateMessage turns
// it into WM_CHAR.
#define VK_PACKET 0xE7

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MINIMIZE 6
#define SW_RESTORE 9

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define MB_OK 0x00000000
#define MB_ICONERROR 0x00000010
#define MB_ICONWARNING 0x00000030
#define MB_ICONINFORMATION 0x00000040
#define IDOK 1

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020

#define WS_POPUP 0x80000000u
#define WS_VISIBLE 0x10000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_OVERLAPPEDWINDOW 0x00CF0000u

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_NT 2

#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080

#define GENERIC_READ 0x80000000u
#define FILE_SHARE_READ 0x00000001
#define OPEN_EXISTING 3
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// ---- Window and messages (SDL2 video and events) -----------------------------------------------

extern "C" {
PLATFORM_API ATOM RegisterClassA(const WNDCLASSA* wc);
PLATFORM_API BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
PLATFORM_API HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x,
                                  int y, int width, int height, HWND parent, HMENU menu,
                                  HINSTANCE instance, LPVOID param);
PLATFORM_API BOOL DestroyWindow(HWND window);
PLATFORM_API BOOL ShowWindow(HWND window, int command);
PLATFORM_API BOOL UpdateWindow(HWND window);
PLATFORM_API BOOL GetWindowRect(HWND window, RECT* rect);
PLATFORM_API BOOL GetClientRect(HWND window, RECT* rect);
PLATFORM_API BOOL ClipCursor(const RECT* rect);
PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);
PLATFORM_API BOOL SetWindowTextA(HWND window, LPCSTR text);
PLATFORM_API BOOL SetMenu(HWND window, HMENU menu);

PLATFORM_API BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax,
                               UINT removeFlags);
PLATFORM_API BOOL TranslateMessage(const MSG* msg);
PLATFORM_API LRESULT DispatchMessageA(const MSG* msg);
PLATFORM_API BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API void PostQuitMessage(int exitCode);
PLATFORM_API LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL WaitMessage();

PLATFORM_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- Kernel: version, modules, directories, files, clocks --------------------------------------

PLATFORM_API BOOL GetVersionExA(OSVERSIONINFOA* info);

PLATFORM_API HMODULE LoadLibraryA(LPCSTR fileName);
PLATFORM_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
PLATFORM_API BOOL FreeLibrary(HMODULE module);

PLATFORM_API HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
PLATFORM_API BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
PLATFORM_API BOOL FindClose(HANDLE find);
PLATFORM_API DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);

PLATFORM_API HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPVOID security,
                                DWORD disposition, DWORD flags, HANDLE templateFile);
PLATFORM_API DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
PLATFORM_API BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead,
                           LPVOID overlapped);
PLATFORM_API BOOL CloseHandle(HANDLE object);

PLATFORM_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
PLATFORM_API BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
PLATFORM_API DWORD timeGetTime();
PLATFORM_API void Sleep(DWORD milliseconds);

// ---- Shell --------------------------------------------------------------------------------------

PLATFORM_API HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                     LPCSTR directory, int showCommand);
}

// ---- The layer's own helpers -------------------------------------------------------------------

namespace platform {

// A Windows-form path (".\gfx.bnd", backslashes, any letter case) as the real path on disk:
// separators become slashes and each component that does not exist as written is matched
// ignoring case. File lookups and opens both go through here, so they always agree.
PLATFORM_API std::string NativePath(const std::string& windowsPath);

// What an open of OpenFileBuffer accepts at the path: anything (a link is followed), no link, or
// only a file it creates itself (nothing of that name may exist, not even a dangling link).
enum class OpenRule { Any, NoLink, NewOnly };

// A stream buffer on the file at a Windows-form path, opened close-on-exec so that no program
// started later (the browser) inherits it. Modes as std::filebuf::open takes them. Null when
// the file cannot be opened or is no regular file (a folder, a FIFO, a device: none of them
// blocks the open); the caller deletes it, which closes the file.
PLATFORM_API std::filebuf* OpenFileBuffer(const std::string& windowsPath, std::ios::openmode mode,
                                          OpenRule rule = OpenRule::Any);

// Flushes the buffer's file down to the disk, so that a rename over an older file never leaves
// an empty one after a crash; false when that fails.
PLATFORM_API bool SyncFileBuffer(std::filebuf* buffer);

// A name for a temporary file beside name that no other writer picks: name, a dot, eight random
// letters and digits, ".tmp".
PLATFORM_API std::string UniqueTempName(const std::string& name);

// When the environment variable TARNWICK_RECORD names a file, message boxes and opened web
// addresses are appended to it as lines instead of being shown; tests read them from there.
PLATFORM_API bool IsRecording();

} // namespace platform
