// The name field of the name entries.
#include "name_field.h"

#include "font_interface.h"
#include "game_globals.h"
#include "highscore.h"

namespace {

// Applies typed character codes to a name and keeps the text centred with its cursor behind it.
// Type passes each code to TypeNameChar and lays the line out again unless the code was a refused
// quote. Codes are single bytes, with the Swedish letters at their Latin-1 values.
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kDoubleQuote = 34;
constexpr uint8_t kApostrophe = 39;

} // namespace

bool IsAcceptedNameLetter(uint8_t code) {
    switch (code) {
    case 0xC4: // Ä
    case 0xC5: // Å
    case 0xD6: // Ö
    case 0xE4: // ä
    case 0xE5: // å
    case 0xF6: // ö
        return true;
    default:
        return false;
    }
}

bool IsAcceptedNameChar(uint8_t code) {
    if (code == kApostrophe || code == kDoubleQuote)
        return false;
    return (code >= 32 && code <= 127) || IsAcceptedNameLetter(code);
}

bool TypeNameChar(std::string& name, bool& firstKeyClears, uint8_t code) {
    if (code == kApostrophe || code == kDoubleQuote)
        return false;
    if (firstKeyClears && code != kReturn && code != kEscape) {
        name.clear();
        firstKeyClears = false;
    }
    // A full name drops further characters but the function still returns true, so the layout is
    // simply redone.
    if (int(name.size()) < g_highscore.GetMaxNameLength() && IsAcceptedNameChar(code))
        name.push_back(char(code));
    // Backspace as the first key has already emptied the name above, and pop_back on an empty
    // string is undefined.
    if (!name.empty() && code == kBackspace)
        name.pop_back();
    return true;
}

CNameField::CNameField(std::string& name, const NameFieldLayout& layout)
    : text(name), m_layout(layout) {}

void CNameField::Load() {
    cursor.Load(float(m_layout.cursorSize), float(m_layout.cursorSize), "paket1", true);
    // Typing then never allocates, nor a proposal of a full name field without its NUL.
    text.reserve(size_t(HIGHSCORE_MAX_NAME_LENGTH) + 2);
}

void CNameField::Type(uint8_t code) {
    if (TypeNameChar(text, firstKeyClears, code))
        Relayout();
}

void CNameField::Relayout() {
    width = g_font ? g_font->GetTextWidth(text.c_str()) : 0;
    x = CentredTextX(text.c_str());
    // With x 300, width 200 and a gap of 8 the cursor is placed at 508.
    cursor.Place(float(x + width + m_layout.cursorGap), float(m_layout.cursorY));
}
