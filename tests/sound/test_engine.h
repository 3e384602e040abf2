// A small engine for the sound plug-in's tests: a log that keeps its lines and a file-system
// manager over one real directory that records what is opened and can be told to misbehave.
#pragma once

#include "engine_interface.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace soundtest {

class TestLog : public ILog {
public:
    void Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void SetEnabled(bool) override {}

    std::vector<std::string> lines;
};

class TestFileSystem : public IFileSystemManager {
public:
    explicit TestFileSystem(std::string root) : m_root(std::move(root)) {}

    void CloseFile(IFile** file) override;
    bool FileExists(const std::string& name) override;
    IFile* OpenFile(const std::string& name, int mode) override;
    void MountFileSystem(const std::string&) override {}

    // Names whose open fails although they exist (as a permission error would).
    std::set<std::string> refuseOpen;
    // Names whose file object reports this size, whatever the file holds.
    std::map<std::string, int> reportedSize;
    // Every name opened, in order.
    std::vector<std::string> opened;
    int openFiles = 0;

private:
    std::string m_root;
};

class TestEngine : public IEngine {
public:
    explicit TestEngine(const std::string& root) : files(root) {}

    CCameraHolder* GetCameraHolder() override { return nullptr; }
    IFileSystemManager* GetFileSystemManager() override { return &files; }
    IFontManager* GetFontManager() override { return nullptr; }
    IImageManager* GetImageManager() override { return nullptr; }
    IInputManager* GetInputManager() override { return nullptr; }
    IInput* GetInput() override { return nullptr; }
    IGfxAPI* GetGfx() override { return nullptr; }
    ILog* GetLog() override { return &log; }
    IMemoryService* GetMemoryService() override { return nullptr; }
    IMouseCursor* GetCursor() override { return nullptr; }
    ISoundAPI* GetSound() override { return nullptr; }
    ITimer* GetTimer() override { return nullptr; }
    IVarManager* GetVarManager() override { return nullptr; }
    HINSTANCE GetInstance() override { return nullptr; }
    HWND GetWindow() override { return nullptr; }
    void Quit() override {}
    int GetLanguage() override { return 2; }
    void SetLanguage(int) override {}
    void BroadcastMessage(uint32_t, int, void*) override {}
    void SetWindowTitle(const char*) override {}
    void SetWindowMenu(const HMENU*) override {}
    void SetTimingLog(bool) override {}
    void EnterState(int) override {}
    void ChangeState(int) override {}
    void SetExitURLAndQuit(const char*) override {}
    void SetExitURL(const char*) override {}
    void SetTextInputReceiver(IEngineState*) override {}

    TestFileSystem files;
    TestLog log;
};

} // namespace soundtest
