// The engine as every module sees it: the only argument of each module's entry point. Services
// returned by the getters stay owned by the engine; a module never deletes them.
#pragma once

#include "camera_interface.h"
#include "cursor_interface.h"
#include "engine_state.h"
#include "file_interface.h"
#include "font_interface.h"
#include "image_interface.h"
#include "input_interface.h"
#include "log_interface.h"
#include "memory_interface.h"
#include "timer_interface.h"
#include "var_interface.h"
#include "platform/win32.h"

#include <cstdint>

class IGfxAPI;
class ISoundAPI;

class IEngine {
public:
    virtual ~IEngine() = default;
    virtual CCameraHolder* GetCameraHolder() = 0;
    virtual IFileSystemManager* GetFileSystemManager() = 0;
    virtual IFontManager* GetFontManager() = 0;
    // NULL before the engine is created.
    virtual IImageManager* GetImageManager() = 0;
    // NULL before the input system starts.
    virtual IInputManager* GetInputManager() = 0;
    virtual IInput* GetInput() = 0;
    // NULL before the renderer is loaded.
    virtual IGfxAPI* GetGfx() = 0;
    virtual ILog* GetLog() = 0;
    virtual IMemoryService* GetMemoryService() = 0;
    virtual IMouseCursor* GetCursor() = 0;
    // NULL before the sound plug-in is loaded.
    virtual ISoundAPI* GetSound() = 0;
    virtual ITimer* GetTimer() = 0;
    virtual IVarManager* GetVarManager() = 0;
    virtual HINSTANCE GetInstance() = 0;
    virtual HWND GetWindow() = 0;
    // Closes the window; the program ends after the current frame.
    virtual void Quit() = 0;
    // 0 none chosen, 1 Swedish, 2 English.
    virtual int GetLanguage() = 0;
    virtual void SetLanguage(int language) = 0;
    // Synchronous, in slot order, to every state whose mask shares a bit with mask.
    virtual void BroadcastMessage(uint32_t mask, int message, void* param) = 0;
    virtual void SetWindowTitle(const char* text) = 0;
    virtual void SetWindowMenu(const HMENU* menu) = 0;
    virtual void SetTimingLog(bool on) = 0;
    // At once, keeping the other states.
    virtual void EnterState(int id) = 0;
    // At the end of the frame every state exits, then id is entered.
    virtual void ChangeState(int id) = 0;
    virtual void SetExitURLAndQuit(const char* url) = 0;
    // Only while no exit address is set yet.
    virtual void SetExitURL(const char* url) = 0;
    // The state (or NULL) whose OnChar receives every typed character; not owned.
    virtual void SetTextInputReceiver(IEngineState* state) = 0;
};
