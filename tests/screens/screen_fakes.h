// Test-side services for the screens: input pressed per step, a cursor, a sound plug-in and a
// font that write their calls into shared lists, beside the game tests' engine and renderer.
#pragma once

#include "game_fakes.h"
#include "message_recorder.h"
#include "recording_gfx.h"

#include "cursor_interface.h"
#include "engine_state.h"
#include "font_interface.h"
#include "sound_interface.h"
#include "support/null_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// "SetVisible 1", "SetSize 32", "SetOffset 16 16", "SetPosition 384 120".
class CScreenCursor : public IMouseCursor {
public:
    const float* GetHotSpot() override { return hotSpot; }
    bool HasMoved() override { return false; }
    void SetSize(int pixels) override;
    void SetOffset(float x, float y) override;
    void SetPosition(float x, float y) override;
    void SetVisible(bool visible) override;
    void MoveTo(float x, float y) {
        hotSpot[0] = x;
        hotSpot[1] = y;
    }

    float hotSpot[3] = {0, 0, 0};
    std::vector<std::string>* calls = nullptr;
};

// "Mod_Load julsang.xm", "Mod_Play", "Mod_SetVolume 99", "Pause", ...
class CScreenSound : public CNullSound {
public:
    void Pause() override { Record("Pause"); }
    void Resume() override { Record("Resume"); }
    void Stop() override { Record("Stop"); }
    bool Mod_Free() override { return Record("Mod_Free"); }
    bool Mod_Load(std::string name) override { return Record("Mod_Load " + name); }
    bool Mod_Play() override { return Record("Mod_Play"); }
    bool Mod_Restart() override { return Record("Mod_Restart"); }
    void Mod_SetVolume(int volume) override { Record("Mod_SetVolume " + std::to_string(volume)); }
    bool Mod_Stop() override { return Record("Mod_Stop"); }

    std::vector<std::string>* calls = nullptr;

private:
    bool Record(const std::string& line) {
        if (calls)
            calls->push_back(line);
        return true;
    }
};

// Every glyph 20 pixels wide at the base size of 50 and in proportion at other sizes; draws as
// "DrawString 330 140 ENGLISH", "DrawIntR 790 0 1250", "DrawStringR 700 65 (0)", "SetSize 30".
class CScreenFont : public CTestFont {
public:
    void DrawBegin() override { Record("DrawBegin"); }
    void DrawEnd() override { Record("DrawEnd"); }
    void DrawString(const char* text, int x, int y) override;
    void DrawIntL(int value, int x, int y) override;
    void DrawIntR(int value, int x, int y) override;
    void DrawStringR(const char* text, int x, int y) override;
    void SetSize(int width, int height) override;
    int GetTextWidth(const char* text) override;
    int GetIntWidth(int value) override;

    int size = 50;

    std::vector<std::string>* calls = nullptr;

private:
    void Record(const std::string& line) {
        if (calls)
            calls->push_back(line);
    }
};

// A renderer whose size a test chooses and whose texture manager writes down its statistics.
class CScreenTextures : public CRecordingTextures {
public:
    void LogStats(bool listNames) override {
        if (calls)
            calls->push_back(std::string("LogStats ") + (listNames ? "1" : "0"));
    }
};

class CScreenGfx : public CRecordingGfx {
public:
    CScreenGfx() { screenTextures.calls = &calls; }
    ITextureManager* GetTextureManager() override { return &screenTextures; }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }

    CScreenTextures screenTextures;
    int width = 800;
    int height = 600;
};

// The engine's delivery of broadcasts to the states of a test: every message goes, in slot
// order, to each state whose mask shares a bit with it, and a state may broadcast again from its
// handler. Each is also written into calls and kept with its record in recorder.
class CScreenEngine : public CTestEngine {
public:
    void BroadcastMessage(uint32_t mask, int message, void* param) override;

    std::vector<IEngineState*> slots;
    CMessageRecorder recorder;
};

// The game's globals pointed at these fakes for one test. Engine actions, cursor and sound
// calls share engine.calls; drawing and text share gfx.calls.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The engine and sound calls from index first on.
    std::vector<std::string> Actions(size_t first = 0) const;
    // Only those calls that start with one of the prefixes.
    static std::vector<std::string> Only(const std::vector<std::string>& calls,
                                         const std::vector<std::string>& prefixes);

    CScreenEngine engine;
    CScreenGfx gfx;
    CStepInput input;
    CScreenCursor cursor;
    CScreenSound sound;
    CScreenFont font;
};

// A screen test with the high-score list read fresh from "hs.dat" through the engine's files,
// and emptied again afterwards.
class HighscoreScreenTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The list as the game starts it: empty, then read from "hs.dat".
    static void FreshList();
};
