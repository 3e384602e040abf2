// The name entry for a new high score, and the remembered name.
#include "gui_enter_highscore.h"

#include "engine_interface.h"
#include "file_interface.h"
#include "file_save.h"
#include "font_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "highscore.h"
#include "language.h"
#include "le_fields.h"
#include "log_interface.h"

#include <cstring>

// Collects a name for a score that made the list and keeps that name between runs. The level and
// score arrive in their own messages and wait in members until MSG_ENTER_HIGHSCORE opens the
// screen and directs typed text here. Characters then pass through the name field into name, and
// Commit hands all three to the high-score list and returns to the main menu. Init reads the
// remembered name and Exit writes it back.
CGui_EnterHighscore::CGui_EnterHighscore() {}

CGui_EnterHighscore::~CGui_EnterHighscore() {}

bool CGui_EnterHighscore::OnEscape() {
    if (!shown)
        return false;
    Commit();
    return true;
}

bool CGui_EnterHighscore::Init() {
    shown = false;
    nameField.firstKeyClears = true;
    nameField.Load();
    name.clear();
    title = &LanguageText(g_enterHighscoreLines, ENTER_HIGHSCORE_TITLE);
    hint = &LanguageText(g_enterHighscoreLines, ENTER_HIGHSCORE_HINT);
    titleX = CentredTextX(title->text, title->size);
    hintX = CentredTextX(hint->text, hint->size);
    DefaultName_LoadToFile();
    // The load changes name directly, not through the field, so the field's layout has to be
    // redone afterwards.
    nameField.Relayout();
    return true;
}

void CGui_EnterHighscore::Exit() { DefaultName_SaveToFile(); }

void CGui_EnterHighscore::OnMessage(int message, void* param) {
    switch (message) {
    case MSG_LEVEL_START:
        if (param)
            level = static_cast<const LevelStartMsg*>(param)->level + 1;
        break;
    case MSG_ENTER_HIGHSCORE:
        Sound(SND_HIGHSCORE);
        blinkTimer = 0.0f;
        shown = true;
        // The name from the last entry is still there: a plain commit accepts it, and the first
        // typed key replaces it.
        nameField.firstKeyClears = true;
        cursorOn = 1;
        g_engine->SetTextInputReceiver(this);
        break;
    case MSG_NEW_HIGHSCORE:
        if (param)
            score = *static_cast<const uint32_t*>(param);
        break;
    case MSG_EXIT_MENUS:
        shown = false;
        break;
    default:
        break;
    }
}

uint32_t CGui_EnterHighscore::GetMessageMask() { return MSGMASK_GUI; }

void CGui_EnterHighscore::Render() {
    if (!shown)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    g_font->DrawBegin();
    g_font->DrawString(title->text, titleX, title->top);
    g_font->DrawString(name.c_str(), nameField.x, ENTER_HIGHSCORE_NAME_TOP);
    g_font->SetSize(hint->size, hint->size);
    g_font->DrawString(hint->text, hintX, hint->top);
    // The hint has its own size, and the font is shared with the other screens, so the usual size
    // is put back.
    g_font->SetSize(SCREEN_FONT_SIZE, SCREEN_FONT_SIZE);
    g_font->DrawEnd();
    if (cursorOn)
        nameField.DrawCursor();
}

void CGui_EnterHighscore::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!shown)
        return;
    if (NameDonePress()) {
        Commit();
        return;
    }
    Blink(blinkTimer, cursorOn, step);
}

void CGui_EnterHighscore::OnChar(UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (message == WM_CHAR)
        AddChar(uint8_t(wParam & 0xFF));
}

void CGui_EnterHighscore::Commit() {
    if (name.empty())
        return;
    // Typing is cut off before the name is used. The name is not cleared, so the next entry can
    // offer it and Exit can save it.
    g_engine->SetTextInputReceiver(nullptr);
    shown = false;
    g_highscore.Insert(score, level, name);
    Broadcast(MSGMASK_GUI, MSG_SHOW_MAIN_MENU, nullptr);
}

void CGui_EnterHighscore::DefaultName_LoadToFile() {
    // A missing file is normal before a name has been saved, so it is not logged.
    if (!g_fileSystem || !g_fileSystem->FileExists(DEFAULT_NAME_FILE))
        return;
    IFile* file = g_fileSystem->OpenFile(DEFAULT_NAME_FILE, FILE_READ);
    if (!file) {
        LogLine("CGui_EnterHighscore::DefaultName_LoadToFile FAILED couldn't load default hs name");
        return;
    }
    uint8_t countBytes[4];
    if (file->Read(countBytes, sizeof countBytes)) {
        const int32_t count = ReadLEI32(countBytes);
        // The count comes from the file and bounds the reads into the buffer, so it is checked
        // first. Outside the range, name stays as it was.
        if (count >= 1 && count <= DEFAULT_NAME_MAX_COUNT) {
            // A file shorter than its count gives only the bytes it holds, one at a time, so
            // none of the buffer's old bytes can pass for the name.
            char bytes[DEFAULT_NAME_MAX_COUNT] = {};
            int got = 0;
            while (got < count && file->Read(bytes + got, 1))
                ++got;
            // The bytes go through the typing rule, so the name holds only what could have been
            // typed, and no more characters than the list holds. Backspace is a key, not a
            // character, and is dropped like the others the rule refuses.
            const size_t length = strnlen(bytes, size_t(got));
            bool keep = false;
            name.clear();
            for (size_t i = 0; i < length; ++i) {
                if (bytes[i] != '\b')
                    TypeNameChar(name, keep, uint8_t(bytes[i]));
            }
        }
    }
    // A failed read or a refused count also falls through to here, so the opened file is closed on
    // those paths too.
    g_fileSystem->CloseFile(&file);
}

void CGui_EnterHighscore::DefaultName_SaveToFile() {
    // With no name the old file is left alone.
    if (name.empty())
        return;
    uint8_t bytes[4 + DEFAULT_NAME_MAX_COUNT] = {};
    size_t length = name.size();
    // At most 19 characters are kept, so that the NUL still fits. It comes from the zeroed array
    // and is never written separately.
    if (length > size_t(DEFAULT_NAME_MAX_COUNT - 1))
        length = size_t(DEFAULT_NAME_MAX_COUNT - 1);
    const uint32_t count = uint32_t(length + 1);
    WriteLE32(bytes, count);
    std::memcpy(bytes + 4, name.data(), length);
    // The size is the 4 count bytes plus the name and its NUL: 9 bytes for ANNA, 24 at most.
    if (!SaveThroughTemp(DEFAULT_NAME_FILE, bytes, int(4 + count)))
        LogLine("CGui_EnterHighscore::DefaultName_SaveToFile FAILED couldn't save default hs name");
}
