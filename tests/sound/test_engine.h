// A small engine for the sound plug-in's tests: a log that keeps its lines and the engine's own
// file-system manager on the working directory, watched so that tests see what is opened and
// closed, and able to make one file misbehave.
#pragma once

#include "engine_interface.h"
#include "file_system_manager.h"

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
    // Mounts the working directory, as the engine does; log becomes the engine core's log.
    explicit TestFileSystem(ILog* log);

    void CloseFile(IFile** file) override;
    bool FileExists(const std::string& name) override { return m_real.FileExists(name); }
    IFile* OpenFile(const std::string& name, int mode) override;
    void MountFileSystem(const std::string& path) override { m_real.MountFileSystem(path); }

    // Names whose open fails although they exist, as with a permission error.
    std::set<std::string> refuseOpen;
    // Names whose file object reports this size, whatever the file holds.
    std::map<std::string, int> reportedSize;
    // Every name asked to be opened, in order.
    std::vector<std::string> opened;
    int openFiles = 0;

private:
    CFileSystemManager m_real;
};

class TestEngine : public IEngine {
public:
    TestEngine() : files(&log) { log.lines.clear(); }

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

    TestLog log;
    TestFileSystem files;
};

} // namespace soundtest
