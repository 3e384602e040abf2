// The program's outer shell: the entry, the window and its procedure, the message loop.
#pragma once

#include "platform/win32.h"

extern HINSTANCE g_hInstance;
extern HWND g_hWnd;
// Frames run only while it is set.
extern bool g_active;
// Frame time not yet spent on logic steps.
extern float g_stepAccumulator;

// kStartupFailed when start-up fails, else the exit code that WM_QUIT carries.
const int kStartupFailed = 1;
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
bool CheckOSVersion();
bool CreateMainWindow();
void ClipCursorToWindow();
LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
