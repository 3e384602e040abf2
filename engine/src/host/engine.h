// The one engine object: every service, the plug-ins, the game module's states, the frame.
#pragma once

#include "action_buffer.h"
#include "config_file.h"
#include "dll_handle.h"
#include "engine_interface.h"
#include "file_system_manager.h"
#include "font_manager.h"
#include "input.h"
#include "input_manager.h"
#include "log.h"
#include "memory_service.h"
#include "mouse_cursor.h"
#include "state_manager.h"
#include "timer.h"
#include "var_manager.h"

#include <string>

// Gathers the services behind one interface that plug-ins, states and the game module are handed.
// Services held by value exist as long as the engine does, while those held by pointer appear
// during Create and go in Destroy. The shell makes the window, calls Create, then Tick repeatedly,
// and finally Destroy. In between it passes window events to the matching calls here.
class CImageLoader;
class IGfxAPI;
class ISoundAPI;

class CEngine : public IEngine {
public:
    // Empties the log, reads the configuration, mounts the working directory, reads the language.
    CEngine();
    // Does no shutdown of its own: what Create made is given back by Destroy, which has to be
    // called first.
    ~CEngine() override;
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    CCameraHolder* GetCameraHolder() override { return &m_cameraHolder; }
    IFileSystemManager* GetFileSystemManager() override { return &m_fileSystem; }
    IFontManager* GetFontManager() override { return &m_fontManager; }
    // This getter and those for the input manager, input, graphics and sound return null until
    // Create has got that far, and again after Destroy.
    IImageManager* GetImageManager() override;
    IInputManager* GetInputManager() override { return m_inputManager; }
    IInput* GetInput() override { return m_input; }
    IGfxAPI* GetGfx() override { return m_gfx; }
    ILog* GetLog() override { return &m_log; }
    IMemoryService* GetMemoryService() override { return &m_memory; }
    IMouseCursor* GetCursor() override { return &m_cursor; }
    ISoundAPI* GetSound() override { return m_sound; }
    ITimer* GetTimer() override { return &m_timer; }
    IVarManager* GetVarManager() override { return &m_vars; }
    HINSTANCE GetInstance() override { return m_instance; }
    HWND GetWindow() override { return m_window; }
    void Quit() override;
    int GetLanguage() override { return m_language; }
    void SetLanguage(int language) override;
    void BroadcastMessage(uint32_t mask, int message, void* param) override;
    void SetWindowTitle(const char* text) override;
    void SetWindowMenu(const HMENU* menu) override;
    void SetTimingLog(bool on) override;
    void EnterState(int id) override;
    void ChangeState(int id) override;
    void SetExitURLAndQuit(const char* url) override;
    void SetExitURL(const char* url) override;
    // The receiver is borrowed, not owned. It is forgotten when all states exit together, but a
    // state that exits alone has to be replaced here by its caller.
    void SetTextInputReceiver(IEngineState* state) override { m_textReceiver = state; }

    // Start-up after the window exists; the first failing step ends it, nothing undone.
    bool Create(HWND window, HINSTANCE instance);
    // Checks each pointer and clears it afterwards, so it also copes with a start that stopped
    // halfway.
    void Destroy();
    bool Init_InputSystem();
    bool Init_SoundAPI();
    bool Init_GfxAPI();
    std::string GetExitURL() const { return m_exitURL; }
    // Why Create failed, in words for the person who started the program; empty when it did not.
    std::string GetStartFailure() const { return m_startFailure; }

    // Uses input and graphics without checking them, so it may run only after Create has
    // succeeded.
    void Tick();
    void Activate();
    void Deactivate();
    void OnResize(int width, int height);
    void ForwardChar(UINT message, WPARAM wParam, LPARAM lParam);
    bool QueryEscape() { return m_states.QueryEscape(); }

private:
    // Stores the reason and returns false, so a failing step can record it and leave Create in one
    // statement.
    bool Failed(const std::string& reason);

    HINSTANCE m_instance;
    HWND m_window;
    // Holds the code behind m_gfx, so it must stay loaded until that object has been released.
    CDllHandle m_gfxModule;
    IGfxAPI* m_gfx;
    CDllHandle m_soundModule;
    ISoundAPI* m_sound;
    IEngineState* m_textReceiver;
    CStateManager m_states;
    CLog m_log;
    CFileSystemManager m_fileSystem;
    CTimer m_timer;
    CCameraHolder m_cameraHolder;
    CFontManager m_fontManager;
    CMemoryService m_memory;
    CInput* m_input;
    CInputManager* m_inputManager;
    // Filled anew for each logic step and passed to the states first, then to the cursor.
    ActionBuffer m_actions;
    CImageLoader* m_imageLoader;
    CMouseCursor m_cursor;
    CVarManager m_vars;
    std::string m_exitURL;
    std::string m_startFailure;
    int m_language;
    // Mirrored into the state manager by SetTimingLog, so both log or stay quiet together.
    bool m_timingLog;
};
