// An engine that hands out the given file system, log and memory service (and an image manager
// when one is set) and nothing else: enough for a plug-in's entry point.
#pragma once

#include "engine_interface.h"

// Answers the engine interface with the three services passed to the constructor and with neutral
// values for nearly everything else: null for the other services, 0 for the language and empty
// bodies for the commands. It keeps plain pointers and deletes none of them, so the services must
// outlive it.
class CServiceEngine : public IEngine {
public:
    CServiceEngine(IFileSystemManager* files, ILog* log, IMemoryService* memory)
        : m_files(files), m_log(log), m_memory(memory) {}

    // Points to a member, so it is never null and stays valid as long as the engine does.
    CCameraHolder* GetCameraHolder() override { return &cameraHolder; }
    IFileSystemManager* GetFileSystemManager() override { return m_files; }
    IFontManager* GetFontManager() override { return nullptr; }
    // Null until a test sets the public member, which can be done at any time before the call.
    IImageManager* GetImageManager() override { return imageManager; }
    IInputManager* GetInputManager() override { return nullptr; }
    IInput* GetInput() override { return nullptr; }
    IGfxAPI* GetGfx() override { return nullptr; }
    ILog* GetLog() override { return m_log; }
    IMemoryService* GetMemoryService() override { return m_memory; }
    IMouseCursor* GetCursor() override { return nullptr; }
    ISoundAPI* GetSound() override { return nullptr; }
    ITimer* GetTimer() override { return nullptr; }
    IVarManager* GetVarManager() override { return nullptr; }
    HINSTANCE GetInstance() override { return nullptr; }
    HWND GetWindow() override { return nullptr; }
    void Quit() override {}
    int GetLanguage() override { return 0; }
    void SetLanguage(int language) override { (void)language; }
    // Messages are dropped without a trace, so a test that checks them needs another engine.
    void BroadcastMessage(uint32_t mask, int message, void* param) override {
        (void)mask;
        (void)message;
        (void)param;
    }
    void SetWindowTitle(const char* text) override { (void)text; }
    void SetWindowMenu(const HMENU* menu) override { (void)menu; }
    void SetTimingLog(bool on) override { (void)on; }
    void EnterState(int id) override { (void)id; }
    void ChangeState(int id) override { (void)id; }
    void SetExitURLAndQuit(const char* url) override { (void)url; }
    void SetExitURL(const char* url) override { (void)url; }
    void SetTextInputReceiver(IEngineState* state) override { (void)state; }

    // For a renderer module: the images it loads by name.
    IImageManager* imageManager = nullptr;
    CCameraHolder cameraHolder;

private:
    IFileSystemManager* m_files;
    ILog* m_log;
    IMemoryService* m_memory;
};
