// CGui_EnterHighscore: asks for the player's name after a game whose score enters the local list,
// inserts the score on a commit, and remembers the last name in "hsdefault.dat" between runs.
#pragma once

#include "name_field.h"
#include "screen.h"
#include "screen_tables.h"

#include <cstdint>
#include <string>

// The file that remembers the last typed name: a u32 count N (the length plus one), then the
// name and its NUL. Counts outside 1..20 hold no name.
constexpr const char* DEFAULT_NAME_FILE = "hsdefault.dat";
constexpr int DEFAULT_NAME_MAX_COUNT = 20;

class CGui_EnterHighscore : public CScreen {
public:
    CGui_EnterHighscore();
    ~CGui_EnterHighscore() override;
    // Commits while shown; Escape is taken even when the commit does nothing.
    bool OnEscape() override;
    bool Init() override;
    // Writes the name back to "hsdefault.dat".
    void Exit() override;
    const char* GetName() override { return "CGui_EnterHighscore"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override;
    void Update(ActionBuffer* actions, float step) override;
    // Only while this screen is the engine's text-input receiver.
    void OnChar(UINT message, WPARAM wParam, LPARAM lParam) override;

    void AddChar(uint8_t code) { nameField.Type(code); }
    // Nothing with an empty name: the screen waits for one.
    void Commit();
    void DefaultName_LoadToFile();
    // Through a temporary file, so a failed write keeps the old name.
    void DefaultName_SaveToFile();

    float blinkTimer = 0.0f;
    int cursorOn = 1;
    std::string name; // Latin-1, at most CHighscore::GetMaxNameLength characters
    CNameField nameField{
        name, {ENTER_HIGHSCORE_CURSOR_SIZE, ENTER_HIGHSCORE_CURSOR_GAP, ENTER_HIGHSCORE_CURSOR_Y}};
    const ScreenLine* title = nullptr;
    const ScreenLine* hint = nullptr;
    int titleX = 0;
    int hintX = 0;
    uint32_t score = 0;
    uint32_t level = 0; // counted from 1
};
