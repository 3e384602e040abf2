// CNameField: the typed name of the name entries: the typing rules, the name centred on its
// line, and the text cursor right of it.
#pragma once

#include "screen.h"

#include <cstdint>
#include <string>

// The six Swedish letters a name may hold beside the codes 32 to 127.
bool IsAcceptedNameLetter(uint8_t code);
// A character a name may hold: the codes 32 to 127 but ' and ", and those letters.
bool IsAcceptedNameChar(uint8_t code);

// One typed character applied to a name: the first key but Return and Escape empties the
// proposal, and Backspace takes the last character back. False for ' and ", which are ignored
// and leave the layout as it is.
bool TypeNameChar(std::string& name, bool& firstKeyClears, uint8_t code);

// Where a screen puts the text cursor: its size, its gap right of the name and the y of its
// centre.
struct NameFieldLayout {
    int cursorSize;
    int cursorGap;
    int cursorY;
};

class CNameField {
public:
    // The screen keeps the text, which its other parts read and write; it must outlive the field.
    CNameField(std::string& name, const NameFieldLayout& layout);
    CNameField(const CNameField&) = delete;
    CNameField& operator=(const CNameField&) = delete;

    // Loads the cursor sprite and makes room for the text; the owner calls it once from its
    // Init.
    void Load();
    // A typed character by TypeNameChar, then the layout.
    void Type(uint8_t code);
    // The name's width and centred x at the font's base size, and the cursor after it.
    void Relayout();
    void DrawCursor() { cursor.Draw(); }

    std::string& text;
    bool firstKeyClears = true; // the next typed character first empties the name
    int x = 0;
    int width = 0;
    CPicture cursor;

private:
    NameFieldLayout m_layout;
};
