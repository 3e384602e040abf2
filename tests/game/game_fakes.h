// Test-side engine services for the game: a file-system manager over real files in the working
// directory, input pressed per step, font, cursor and sound objects that record their calls, and
// an engine that hands them out and records its actions (with the play objects' broadcast
// records, for CPlayEngine).
#pragma once

#include "engine_interface.h"
#include "game_messages.h"
#include "input_interface.h"
#include "sound_interface.h"
#include "support/line_log.h"
#include "support/null_sound.h"
#include "support/service_engine.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class IGfxAPI;

// Files of the working directory, as the engine's directory file system opens them; mounted
// archives are only recorded.
class CDiskFileSystemManager : public IFileSystemManager {
public:
    void CloseFile(IFile** file) override;
    bool FileExists(const std::string& name) override;
    IFile* OpenFile(const std::string& name, int mode) override;
    void MountFileSystem(const std::string& path) override { mounts.push_back(path); }

    std::vector<std::string> mounts;
    std::vector<std::string> opened;     // "name mode" of every open asked for
    std::vector<std::string> unopenable; // names that exist but refuse to open
    bool failWrites = false;             // every write fails, as on a full disk
    bool refuseNewFiles = false;         // no file can be made, as in a folder that takes none
};

// What was pressed in the coming step; Clear() after each step, as the engine's edges are.
class CStepInput : public IInput {
public:
    bool IsKeyDown(int key) override { return keys.count(key) != 0; }
    bool IsKeyUp(int key) override { return keys.count(key) == 0; }
    bool KeyPressed(int key) override { return keys.count(key) != 0; }
    bool MouseButtonDown(int button) override {
        return buttons.count(button) != 0 || held.count(button) != 0;
    }
    bool MouseButtonUp(int button) override { return !MouseButtonDown(button); }
    bool MouseButtonPressed(int button) override { return buttons.count(button) != 0; }
    int GetMouseDX() override { return 0; }
    int GetMouseDY() override { return 0; }
    void Clear() {
        keys.clear();
        buttons.clear();
    }

    std::set<int> keys;
    std::set<int> buttons; // went down in the coming step
    std::set<int> held;    // down since an earlier step: down, but not pressed
};

class CTestFont : public IFont {
public:
    void DrawBegin() override {}
    void DrawEnd() override {}
    void DrawFloat(float, int, int) override {}
    void DrawIntL(int, int, int) override {}
    void DrawIntR(int, int, int) override {}
    void DrawString(const char*, int, int) override {}
    void DrawStringR(const char*, int, int) override {}
    int GetDrawWidth() override { return baseWidth; }
    int GetDrawHeight() override { return baseHeight; }
    void ResetSize() override {}
    void SetBaseSize(int width, int height) override {
        baseWidth = width;
        baseHeight = height;
    }
    void SetSize(int, int) override {}
    int GetCharAdvance(int) override { return 0; }
    int GetTextWidth(const char*) override { return 0; }
    int GetIntWidth(int) override { return 0; }
    bool Init(const FontDesc*) override { return true; }

    int baseWidth = 0;
    int baseHeight = 0;
};

class CTestFontManager : public IFontManager {
public:
    IFont* CreateFont(const FontDesc* desc) override;
    void ReleaseFont(IFont** font) override;

    std::vector<FontDesc> created;
    int released = 0;
    bool refuse = false; // CreateFont gives NULL
};

class CTestCursor : public IMouseCursor {
public:
    const float* GetHotSpot() override { return hotSpot; }
    bool HasMoved() override { return false; }
    void SetSize(int pixels) override { size = pixels; }
    void SetOffset(float x, float y) override {
        offset[0] = x;
        offset[1] = y;
    }
    void SetPosition(float, float) override {}
    void SetVisible(bool visible) override { visibility.push_back(visible); }

    float hotSpot[3] = {0, 0, 0};
    int size = 0;
    float offset[2] = {0, 0};
    std::vector<bool> visibility;
};

// Every call as a line: "Sfx_Add 1 launch_rocket 4", "Sfx_Play 5", "Sfx_Delete 23".
class CTestSound : public CNullSound {
public:
    bool IsEnabled() override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    void Sfx_Add(int id, std::string name, int maxPlaybacks) override;
    void Sfx_Delete(int id) override;
    void Sfx_Play(int id) override;

    std::vector<std::string> calls;
    bool enabled = true;
    int pauses = 0;
    int resumes = 0;
};

// Memory from the C heap, counting blocks still out.
class CTestMemory : public IMemoryService {
public:
    void* Alloc(void** out, int bytes) override;
    void Free(void** block) override;
    void CreateList(IPointerList** out) override { *out = nullptr; }
    void ReleaseList(IPointerList** list) override { *list = nullptr; }

    int outstanding = 0;
};

// Images made in memory: RGBA rows, first row at the top.
class CTestImages : public IImageManager {
public:
    explicit CTestImages(IMemoryService* memory) : m_memory(memory) {}
    bool LoadImage(const std::string& name, CImage* image) override;
    void Add(const std::string& name, int width, int height, std::vector<uint8_t> rgba);

private:
    struct Picture {
        int width;
        int height;
        std::vector<uint8_t> rgba;
    };
    IMemoryService* m_memory;
    std::vector<std::pair<std::string, Picture>> m_pictures;
};

// The engine actions go to calls as lines: "EnterState 3", "SetWindowTitle Glimmerfrost".
class CTestEngine : public CServiceEngine {
public:
    CTestEngine() {
        services.files = &files;
        services.fonts = &fonts;
        services.log = &log;
        services.cursor = &cursor;
        services.sound = &sound;
    }

    void Quit() override { calls.push_back("Quit"); }
    void BroadcastMessage(uint32_t mask, int message, void*) override {
        calls.push_back("BroadcastMessage " + std::to_string(mask) + " " + std::to_string(message));
    }
    void SetWindowTitle(const char* text) override {
        calls.push_back(std::string("SetWindowTitle ") + text);
    }
    void EnterState(int id) override { calls.push_back("EnterState " + std::to_string(id)); }
    void ChangeState(int id) override { calls.push_back("ChangeState " + std::to_string(id)); }
    void SetTextInputReceiver(IEngineState* state) override {
        textReceiver = state;
        calls.push_back(std::string("SetTextInputReceiver ") + (state ? state->GetName() : "none"));
    }

    std::vector<std::string> calls;
    IEngineState* textReceiver = nullptr;

    CDiskFileSystemManager files;
    CTestFontManager fonts;
    CLineLog log;
    CTestCursor cursor;
    CTestSound sound;
};

// A broadcast as the play objects send it, with its parameter record copied out as the message
// catalogue types it.
struct SentMessage {
    uint32_t mask = 0;
    int id = 0;
    bool hasParam = false;
    PositionMsg position{}; // MSG_EXPLOSION_START, MSG_BURST, MSG_SPLIT_MISSILE, MSG_UFO_FIRE
    ExplosionHitMsg hit{};  // MSG_EXPLOSION_GROWING
    int64_t value = 0;      // the int32 or uint32 of MSG_ADD_SCORE, MSG_MARKER_DONE, ...
};

// Also keeps every broadcast with its record, and lets a test answer one while it is delivered.
class CPlayEngine : public CTestEngine {
public:
    void BroadcastMessage(uint32_t mask, int message, void* param) override;
    // Those of one mask and id, in order.
    std::vector<SentMessage> Of(uint32_t mask, int id) const;
    // "mask id" of every broadcast from index first on.
    std::vector<std::string> Lines(size_t first = 0) const;

    std::vector<SentMessage> broadcasts;
    std::function<void(const SentMessage&)> onBroadcast;
};

// Clears every game module global and puts the play objects' module-wide values back, so each
// test starts as the module does when loaded.
void ResetGameGlobals();

// The globals cleared, then the engine with its cursor and log, the renderer and the input
// pointed at a test's own.
void UseTestServices(CTestEngine* engine, IGfxAPI* gfx, IInput* input);
