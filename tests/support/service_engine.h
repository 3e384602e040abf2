// An engine for plug-ins and game parts under test: it hands out the services it is given (none
// unless set) and a camera holder of its own, lists the getters asked for in order, and does
// nothing else.
#pragma once

#include "engine_interface.h"

#include <string>
#include <vector>

// Answers the engine's service getters from a table of pointers that the test fills in. Each of
// those getters goes through Got, which notes the getter's name before it hands the pointer back,
// so a test can check what was asked for and in which order, even for services left null. The
// language is kept as a plain value, and the remaining calls return null or do nothing; none of
// these adds to the list. The engine never deletes a service, so whoever made it keeps ownership
// and must let it outlive its use here.
class CServiceEngine : public IEngine {
public:
    // The getters read these fields at the time of the call, so a service set or swapped later is
    // seen by the next getter, but not by code that kept the earlier pointer.
    struct Services {
        IFileSystemManager* files = nullptr;
        IFontManager* fonts = nullptr;
        IImageManager* images = nullptr;
        IInputManager* inputManager = nullptr;
        IInput* input = nullptr;
        IGfxAPI* gfx = nullptr;
        ILog* log = nullptr;
        IMemoryService* memory = nullptr;
        IMouseCursor* cursor = nullptr;
        ISoundAPI* sound = nullptr;
        ITimer* timer = nullptr;
        IVarManager* vars = nullptr;
    };

    CServiceEngine() = default;
    // The services not passed here stay null until they are set through the public member.
    CServiceEngine(IFileSystemManager* files, ILog* log, IMemoryService* memory) {
        services.files = files;
        services.log = log;
        services.memory = memory;
    }

    // Unlike the services this is a member, so the pointer is never null and holds for as long as
    // the engine lives.
    CCameraHolder* GetCameraHolder() override { return Got("GetCameraHolder", &cameraHolder); }
    IFileSystemManager* GetFileSystemManager() override {
        return Got("GetFileSystemManager", services.files);
    }
    IFontManager* GetFontManager() override { return Got("GetFontManager", services.fonts); }
    IImageManager* GetImageManager() override { return Got("GetImageManager", services.images); }
    IInputManager* GetInputManager() override {
        return Got("GetInputManager", services.inputManager);
    }
    IInput* GetInput() override { return Got("GetInput", services.input); }
    IGfxAPI* GetGfx() override { return Got("GetGfx", services.gfx); }
    ILog* GetLog() override { return Got("GetLog", services.log); }
    IMemoryService* GetMemoryService() override { return Got("GetMemoryService", services.memory); }
    IMouseCursor* GetCursor() override { return Got("GetCursor", services.cursor); }
    ISoundAPI* GetSound() override { return Got("GetSound", services.sound); }
    ITimer* GetTimer() override { return Got("GetTimer", services.timer); }
    IVarManager* GetVarManager() override { return Got("GetVarManager", services.vars); }
    HINSTANCE GetInstance() override { return nullptr; }
    HWND GetWindow() override { return nullptr; }
    void Quit() override {}
    int GetLanguage() override { return language; }
    void SetLanguage(int id) override { language = id; }
    void BroadcastMessage(uint32_t, int, void*) override {}
    void SetWindowTitle(const char*) override {}
    void SetWindowMenu(const HMENU*) override {}
    void SetTimingLog(bool) override {}
    void EnterState(int) override {}
    void ChangeState(int) override {}
    void SetExitURLAndQuit(const char*) override {}
    void SetExitURL(const char*) override {}
    void SetTextInputReceiver(IEngineState*) override {}

    Services services;
    CCameraHolder cameraHolder;
    int language = 0;
    // The getters asked for, in order.
    std::vector<std::string> getters;

private:
    // T follows from the pointer passed, so each getter returns its own interface type without a
    // cast. Repeated calls are not merged: asking twice for the log adds two entries.
    template <class T> T* Got(const char* name, T* service) {
        getters.push_back(name);
        return service;
    }
};
