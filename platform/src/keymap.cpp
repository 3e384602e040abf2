// Key and text tables: scan codes by the PC set-1 rule, virtual keys, control characters and
// the UTF-8 / Latin-1 conversions.
#include "keymap.h"

#include "platform/win32.h"

#include <array>

namespace platform {
namespace {

// Extended keys (those the PC keyboard sends behind an 0xE0 prefix) carry 0x80 | make code.
constexpr uint8_t Ext(uint8_t code) { return (uint8_t)(0x80 | code); }

// One key in three numberings. A zero vk marks a key that has a scan code but gives no virtual
// key, so it is reported by position only.
struct KeyRow {
    SDL_Scancode sdl;
    uint8_t dik;
    uint8_t vk;
};

// Row order does not matter, since Tables copies each row into arrays indexed by the SDL code.
// Left and right modifiers share a virtual key but keep separate scan codes: left Ctrl is 0x1D and
// right Ctrl is 0x80 | 0x1D = 0x9D, both with VK_CONTROL. Two SDL keys may share a scan code, but
// a second row for the same SDL key would overwrite the first.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, VK_ESCAPE},
    {SDL_SCANCODE_1, 0x02, '1'},
    {SDL_SCANCODE_2, 0x03, '2'},
    {SDL_SCANCODE_3, 0x04, '3'},
    {SDL_SCANCODE_4, 0x05, '4'},
    {SDL_SCANCODE_5, 0x06, '5'},
    {SDL_SCANCODE_6, 0x07, '6'},
    {SDL_SCANCODE_7, 0x08, '7'},
    {SDL_SCANCODE_8, 0x09, '8'},
    {SDL_SCANCODE_9, 0x0A, '9'},
    {SDL_SCANCODE_0, 0x0B, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, 0x0D, VK_OEM_PLUS},
    {SDL_SCANCODE_BACKSPACE, 0x0E, VK_BACK},
    {SDL_SCANCODE_TAB, 0x0F, VK_TAB},
    {SDL_SCANCODE_Q, 0x10, 'Q'},
    {SDL_SCANCODE_W, 0x11, 'W'},
    {SDL_SCANCODE_E, 0x12, 'E'},
    {SDL_SCANCODE_R, 0x13, 'R'},
    {SDL_SCANCODE_T, 0x14, 'T'},
    {SDL_SCANCODE_Y, 0x15, 'Y'},
    {SDL_SCANCODE_U, 0x16, 'U'},
    {SDL_SCANCODE_I, 0x17, 'I'},
    {SDL_SCANCODE_O, 0x18, 'O'},
    {SDL_SCANCODE_P, 0x19, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, VK_OEM_6},
    {SDL_SCANCODE_RETURN, 0x1C, VK_RETURN},
    {SDL_SCANCODE_LCTRL, 0x1D, VK_CONTROL},
    {SDL_SCANCODE_A, 0x1E, 'A'},
    {SDL_SCANCODE_S, 0x1F, 'S'},
    {SDL_SCANCODE_D, 0x20, 'D'},
    {SDL_SCANCODE_F, 0x21, 'F'},
    {SDL_SCANCODE_G, 0x22, 'G'},
    {SDL_SCANCODE_H, 0x23, 'H'},
    {SDL_SCANCODE_J, 0x24, 'J'},
    {SDL_SCANCODE_K, 0x25, 'K'},
    {SDL_SCANCODE_L, 0x26, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, 0x28, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, 0x29, VK_OEM_3},
    {SDL_SCANCODE_LSHIFT, 0x2A, VK_SHIFT},
    {SDL_SCANCODE_BACKSLASH, 0x2B, VK_OEM_5},
    // The ISO key left of Return sits where the ANSI backslash does and sends its code.
    {SDL_SCANCODE_NONUSHASH, 0x2B, VK_OEM_5},
    {SDL_SCANCODE_Z, 0x2C, 'Z'},
    {SDL_SCANCODE_X, 0x2D, 'X'},
    {SDL_SCANCODE_C, 0x2E, 'C'},
    {SDL_SCANCODE_V, 0x2F, 'V'},
    {SDL_SCANCODE_B, 0x30, 'B'},
    {SDL_SCANCODE_N, 0x31, 'N'},
    {SDL_SCANCODE_M, 0x32, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, 0x34, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, 0x35, VK_OEM_2},
    {SDL_SCANCODE_RSHIFT, 0x36, VK_SHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, VK_MULTIPLY},
    {SDL_SCANCODE_LALT, 0x38, VK_MENU},
    {SDL_SCANCODE_SPACE, 0x39, VK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, VK_CAPITAL},
    {SDL_SCANCODE_F1, 0x3B, VK_F1},
    {SDL_SCANCODE_F2, 0x3C, VK_F1 + 1},
    {SDL_SCANCODE_F3, 0x3D, VK_F1 + 2},
    {SDL_SCANCODE_F4, 0x3E, VK_F1 + 3},
    {SDL_SCANCODE_F5, 0x3F, VK_F1 + 4},
    {SDL_SCANCODE_F6, 0x40, VK_F1 + 5},
    {SDL_SCANCODE_F7, 0x41, VK_F1 + 6},
    {SDL_SCANCODE_F8, 0x42, VK_F1 + 7},
    {SDL_SCANCODE_F9, 0x43, VK_F1 + 8},
    {SDL_SCANCODE_F10, 0x44, VK_F1 + 9},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, VK_SCROLL},
    {SDL_SCANCODE_KP_7, 0x47, VK_NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, 0x48, VK_NUMPAD0 + 8},
    {SDL_SCANCODE_KP_9, 0x49, VK_NUMPAD0 + 9},
    {SDL_SCANCODE_KP_MINUS, 0x4A, VK_SUBTRACT},
    {SDL_SCANCODE_KP_4, 0x4B, VK_NUMPAD0 + 4},
    {SDL_SCANCODE_KP_5, 0x4C, VK_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, 0x4D, VK_NUMPAD0 + 6},
    {SDL_SCANCODE_KP_PLUS, 0x4E, VK_ADD},
    {SDL_SCANCODE_KP_1, 0x4F, VK_NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, 0x50, VK_NUMPAD0 + 2},
    {SDL_SCANCODE_KP_3, 0x51, VK_NUMPAD0 + 3},
    {SDL_SCANCODE_KP_0, 0x52, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, VK_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, VK_OEM_102},
    {SDL_SCANCODE_F11, 0x57, VK_F1 + 10},
    {SDL_SCANCODE_F12, 0x58, VK_F1 + 11},
    {SDL_SCANCODE_KP_EQUALS, 0x59, VK_OEM_PLUS},
    {SDL_SCANCODE_F13, 0x64, VK_F1 + 12},
    {SDL_SCANCODE_F14, 0x65, VK_F1 + 13},
    {SDL_SCANCODE_F15, 0x66, VK_F1 + 14},
    {SDL_SCANCODE_F16, 0x67, VK_F1 + 15},
    {SDL_SCANCODE_F17, 0x68, VK_F1 + 16},
    {SDL_SCANCODE_F18, 0x69, VK_F1 + 17},
    {SDL_SCANCODE_F19, 0x6A, VK_F1 + 18},
    {SDL_SCANCODE_F20, 0x6B, VK_F1 + 19},
    {SDL_SCANCODE_F21, 0x6C, VK_F1 + 20},
    {SDL_SCANCODE_F22, 0x6D, VK_F1 + 21},
    {SDL_SCANCODE_F23, 0x6E, VK_F1 + 22},
    {SDL_SCANCODE_F24, 0x76, VK_F1 + 23},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70, 0},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73, 0},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79, 0},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B, 0},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D, 0},
    {SDL_SCANCODE_KP_COMMA, 0x7E, 0},
    // Extended keys.
    {SDL_SCANCODE_AUDIOPREV, Ext(0x10), 0},
    {SDL_SCANCODE_AUDIONEXT, Ext(0x19), 0},
    {SDL_SCANCODE_KP_ENTER, Ext(0x1C), VK_RETURN},
    {SDL_SCANCODE_RCTRL, Ext(0x1D), VK_CONTROL},
    {SDL_SCANCODE_MUTE, Ext(0x20), 0},
    {SDL_SCANCODE_CALCULATOR, Ext(0x21), 0},
    {SDL_SCANCODE_AUDIOPLAY, Ext(0x22), 0},
    {SDL_SCANCODE_AUDIOSTOP, Ext(0x24), 0},
    {SDL_SCANCODE_VOLUMEDOWN, Ext(0x2E), 0},
    {SDL_SCANCODE_VOLUMEUP, Ext(0x30), 0},
    {SDL_SCANCODE_AC_HOME, Ext(0x32), 0},
    {SDL_SCANCODE_KP_DIVIDE, Ext(0x35), VK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, Ext(0x37), VK_SNAPSHOT},
    {SDL_SCANCODE_RALT, Ext(0x38), VK_MENU},
    {SDL_SCANCODE_PAUSE, Ext(0x45), VK_PAUSE},
    {SDL_SCANCODE_HOME, Ext(0x47), VK_HOME},
    {SDL_SCANCODE_UP, Ext(0x48), VK_UP},
    {SDL_SCANCODE_PAGEUP, Ext(0x49), VK_PRIOR},
    {SDL_SCANCODE_LEFT, Ext(0x4B), VK_LEFT},
    {SDL_SCANCODE_RIGHT, Ext(0x4D), VK_RIGHT},
    {SDL_SCANCODE_END, Ext(0x4F), VK_END},
    {SDL_SCANCODE_DOWN, Ext(0x50), VK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, Ext(0x51), VK_NEXT},
    {SDL_SCANCODE_INSERT, Ext(0x52), VK_INSERT},
    {SDL_SCANCODE_DELETE, Ext(0x53), VK_DELETE},
    {SDL_SCANCODE_LGUI, Ext(0x5B), VK_LWIN},
    {SDL_SCANCODE_RGUI, Ext(0x5C), VK_RWIN},
    {SDL_SCANCODE_APPLICATION, Ext(0x5D), VK_APPS},
    {SDL_SCANCODE_POWER, Ext(0x5E), 0},
    {SDL_SCANCODE_SLEEP, Ext(0x5F), 0},
    {SDL_SCANCODE_AC_SEARCH, Ext(0x65), 0},
    {SDL_SCANCODE_AC_BOOKMARKS, Ext(0x66), 0},
    {SDL_SCANCODE_AC_REFRESH, Ext(0x67), 0},
    {SDL_SCANCODE_AC_STOP, Ext(0x68), 0},
    {SDL_SCANCODE_AC_FORWARD, Ext(0x69), 0},
    {SDL_SCANCODE_AC_BACK, Ext(0x6A), 0},
    {SDL_SCANCODE_COMPUTER, Ext(0x6B), 0},
    {SDL_SCANCODE_MAIL, Ext(0x6C), 0},
    {SDL_SCANCODE_MEDIASELECT, Ext(0x6D), 0},
};

// kKeys spread out into direct lookup arrays. Both start zeroed, so a scan code with no row reads
// as 0, the "none" value that both lookup functions return.
struct Tables {
    std::array<uint8_t, SDL_NUM_SCANCODES> dik{};
    std::array<uint8_t, SDL_NUM_SCANCODES> vk{};
    Tables() {
        for (const KeyRow& row : kKeys) {
            dik[row.sdl] = row.dik;
            vk[row.sdl] = row.vk;
        }
    }
};

// Built on the first call, so a lookup made during another object's static construction still
// finds filled tables.
const Tables& KeyTables() {
    static const Tables tables;
    return tables;
}

// The code points of valid UTF-8 text, or false when it is not valid UTF-8.
template <typename Emit> bool DecodeUtf8(const unsigned char* s, Emit emit) {
    // Text ends at the first NUL. Each pass decodes one whole character: the lead byte sets the
    // number of continuation bytes, the bits it contributes itself and the smallest value allowed
    // for that length.
    while (*s) {
        uint32_t c = *s;
        int more = 0;
        // The least value rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it
        // is refused instead of passing as a character.
        uint32_t least = 0;
        if (c < 0x80) {
            more = 0;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            c &= 0x1F;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            c &= 0x0F;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            c &= 0x07;
            least = 0x10000;
        } else {
            // A continuation byte with no lead (0x80 to 0xBF) or a byte from 0xF8 up cannot start
            // a character.
            return false;
        }
        ++s;
        for (int i = 0; i < more; ++i, ++s) {
            // The terminating NUL fails this test too, so a sequence cut short at the end of the
            // text stops here and nothing is read past the terminator.
            if ((*s & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits. For C3 A9 the lead leaves 0x03, and (0x03 <<
            // 6) | 0x29 gives 0xE9.
            c = (c << 6) | (*s & 0x3F);
        }
        // Surrogates and values above 0x10FFFF are not characters in UTF-8, even when their bytes
        // are well formed.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        // Characters are handed over as they are decoded, before the rest of the text is checked.
        // A caller that gets false must throw away what it has collected so far.
        emit(c);
    }
    return true;
}

// Leaves out both control ranges, 0x00 to 0x1F and 0x80 to 0x9F, as well as Delete at 0x7F.
bool IsPrintableLatin1(uint32_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF); }

} // namespace

uint8_t DikFromScancode(SDL_Scancode code) {
    // The SDL code indexes an array of SDL_NUM_SCANCODES entries, so values outside it must be
    // answered before the lookup.
    if (code < 0 || code >= SDL_NUM_SCANCODES)
        return 0;
    return KeyTables().dik[code];
}

// Tries the symbol first and falls back on the position. On a French layout the key at
// SDL_SCANCODE_A has the symbol 'q' and gives 'Q', while DikFromScancode still gives 0x1E for it.
uint8_t VkFromKey(SDL_Scancode code, SDL_Keycode symbol) {
    // SDL names letter keys by their lower-case character, whereas the virtual-key codes are the
    // upper-case ones.
    if (symbol >= 'a' && symbol <= 'z')
        return (uint8_t)(symbol - 'a' + 'A');
    // A keypad key is kept out even if its symbol is a digit, so that it reaches the table and
    // gives VK_NUMPAD0 + n, distinct from the top row. The range test relies on SDL numbering KP_1
    // to KP_9 and then KP_0 in one run.
    if (symbol >= '0' && symbol <= '9' && !(code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0))
        return (uint8_t)symbol;
    if (code < 0 || code >= SDL_NUM_SCANCODES)
        return 0;
    // Also serves top-row keys whose symbol is no digit: where SDL_SCANCODE_1 has the symbol '&',
    // its position still gives '1'.
    return KeyTables().vk[code];
}

uint8_t ControlCharFromKey(uint8_t vk, bool ctrl, bool alt) {
    // Ctrl and Alt together pass this test, because that is how AltGr can appear. Backspace,
    // Return and Escape then still give their characters, while letters are refused further down.
    if (alt && !ctrl)
        return 0;
    switch (vk) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        // Ctrl+Tab gives no character; the other three keys here ignore Ctrl.
        return ctrl ? 0 : 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    default:
        break;
    }
    // Ctrl+C gives 0x43 - 0x41 + 1 = 3. With Alt held as well the letter gives nothing, since
    // AltGr with a letter may produce typed text of its own.
    if (ctrl && !alt && vk >= 'A' && vk <= 'Z')
        return (uint8_t)(vk - 'A' + 1);
    return 0;
}

// Decodes as UTF-8 first and rereads the same bytes as Latin-1 if that fails. Null gives an empty
// string, and so does text in which no character can be kept.
std::string Latin1FromUtf8(const char* text) {
    std::string out;
    if (!text)
        return out;
    // Unsigned bytes are needed for the range tests and shifts; where plain char is signed, 0xE9
    // would become a negative number.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    bool valid = DecodeUtf8(bytes, [&](uint32_t c) {
        if (IsPrintableLatin1(c))
            out.push_back((char)(unsigned char)c);
    });
    if (valid)
        return out;
    // The failed decode may have stored characters from before the bad byte. For the bytes 61 E9
    // the 'a' is already in out, and without the clear it would appear twice.
    out.clear();
    for (const unsigned char* s = bytes; *s; ++s) {
        if (IsPrintableLatin1(*s))
            out.push_back((char)*s);
    }
    return out;
}

// Unlike Latin1FromUtf8 this drops nothing: control characters pass through, so line breaks reach
// the terminal. Null gives an empty string.
std::string Utf8FromLatin1(const char* text) {
    std::string out;
    if (!text)
        return out;
    for (const auto* s = reinterpret_cast<const unsigned char*>(text); *s; ++s) {
        if (*s < 0x80) {
            out.push_back((char)*s);
        } else {
            // Latin-1 ends at 0xFF, so two bytes are enough for any character from 0x80 up. 0xE9
            // becomes 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
            out.push_back((char)(0xC0 | (*s >> 6)));
            out.push_back((char)(0x80 | (*s & 0x3F)));
        }
    }
    return out;
}

} // namespace platform
