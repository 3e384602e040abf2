// The key tables and text conversions: scan codes by the set-1 rule, the keys the game's
// screens read, control characters of key-downs, and typed UTF-8 as Latin-1.
#include "keymap.h"

#include "game_keys.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace platform;

// What a player presses reaches the screens as the code they compare with.
TEST(GameKeys, EachKeyTheScreensReadComesFromItsKey) {
    // The expected side comes from the game's own key constants, not from DIK names or literal
    // codes, so a change to either the constants or the table shows up here.
    const struct {
        SDL_Scancode pressed;
        int key;
    } keys[] = {
        {SDL_SCANCODE_RETURN, KEY_RETURN}, {SDL_SCANCODE_SPACE, KEY_SPACE},
        {SDL_SCANCODE_F5, KEY_F5},         {SDL_SCANCODE_KP_ENTER, KEY_NUMPAD_ENTER},
        {SDL_SCANCODE_UP, KEY_UP},         {SDL_SCANCODE_DOWN, KEY_DOWN},
    };
    for (const auto& k : keys)
        EXPECT_EQ(DikFromScancode(k.pressed), k.key) << SDL_GetScancodeName(k.pressed);
}

TEST(ScanCodes, RowsOfTheMainBlockCountUpAlongTheKeyboard) {
    // Set-1 codes run along each physical row, so every row is a run of consecutive codes.
    struct Row {
        const char* name;
        std::vector<SDL_Scancode> keys;
        // The code of the row's first key. Key i of the row must then have first + i, so the order
        // of the list matters and a key left out shifts all those after it.
        uint8_t first;
    };
    // The rows also join end to end: 14 digit-row keys from 0x02 end at 0x0F and the next row
    // starts at 0x10, and so on up to the keypad's last key at 0x47 + 12 = 0x53. Keys such as
    // Backspace, Tab, Return and the left Shift stand at the end of a row because their codes
    // continue its run.
    const Row rows[] = {
        {"digits",
         {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
          SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0,
          SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB},
         0x02},
        {"top letters",
         {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
          SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P,
          SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RETURN,
          SDL_SCANCODE_LCTRL},
         0x10},
        {"home letters",
         {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G,
          SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON,
          SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_BACKSLASH},
         0x1E},
        {"bottom letters",
         {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V, SDL_SCANCODE_B,
          SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD,
          SDL_SCANCODE_SLASH, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_LALT,
          SDL_SCANCODE_SPACE, SDL_SCANCODE_CAPSLOCK},
         0x2C},
        {"F1 to F10",
         {SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5,
          SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8, SDL_SCANCODE_F9, SDL_SCANCODE_F10,
          SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK},
         0x3B},
        {"keypad",
         {SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_MINUS,
          SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_PLUS,
          SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_0,
          SDL_SCANCODE_KP_PERIOD},
         0x47},
    };
    for (const Row& row : rows) {
        // For example, the left Shift is key 12 of the home row, so it must give 0x1E + 12 = 0x2A.
        for (size_t i = 0; i < row.keys.size(); ++i)
            EXPECT_EQ(DikFromScancode(row.keys[i]), row.first + i)
                << row.name << " key " << i << " (" << SDL_GetScancodeName(row.keys[i]) << ")";
    }
}

TEST(ScanCodes, KeysTheGameNamesHaveTheirCodes) {
    // Literal codes catch an error that the relative checks would let through. They also cover
    // keys outside the consecutive rows, such as Escape at 0x01 and F11 and F12 at 0x57 and 0x58.
    const std::pair<SDL_Scancode, uint8_t> cases[] = {
        {SDL_SCANCODE_SPACE, 0x39},     {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_F5, 0x3F},        {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_LEFT, 0xCB},      {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},    {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},       {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_INSERT, 0xD2},    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_END, 0xCF},       {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    };
    for (const auto& [key, dik] : cases)
        EXPECT_EQ(DikFromScancode(key), dik) << SDL_GetScancodeName(key);
}

TEST(ScanCodes, ExtendedKeysShareTheirTwinsCodeWithTheHighBit) {
    // The PC keyboard sends an extended key as 0xE0 and the code of the key it duplicates.
    const std::pair<SDL_Scancode, SDL_Scancode> twins[] = {
        {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RETURN}, {SDL_SCANCODE_RCTRL, SDL_SCANCODE_LCTRL},
        {SDL_SCANCODE_RALT, SDL_SCANCODE_LALT},       {SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_SLASH},
        {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8},         {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2},
        {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4},       {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6},
        {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7},       {SDL_SCANCODE_END, SDL_SCANCODE_KP_1},
        {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9},     {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3},
        {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0},     {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD},
    };
    // Up, for example, must give 0x80 | 0x48 = 0xC8, where 0x48 is keypad 8. A pair missing from
    // the table cannot pass by both giving 0, since the right side would still be 0x80.
    for (const auto& [extended, base] : twins)
        EXPECT_EQ(DikFromScancode(extended), 0x80 | DikFromScancode(base))
            << SDL_GetScancodeName(extended);
}

TEST(ScanCodes, NoTwoKeysShareACodeExceptTheIsoKeyBesideReturn) {
    // Maps each code to the first key that gave it, so that a clash can name both keys.
    std::map<uint8_t, SDL_Scancode> seen;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        uint8_t dik = DikFromScancode((SDL_Scancode)code);
        // Zero means that a key has no code, which many scancodes share, so it is no clash. The
        // ISO key is left out because it shares its code with the backslash on purpose; that is
        // checked after the loop.
        if (!dik || code == SDL_SCANCODE_NONUSHASH)
            continue;
        // When the code is already present, emplace keeps the old entry and returns it, so
        // it->second is the earlier key in the message below.
        auto [it, fresh] = seen.emplace(dik, (SDL_Scancode)code);
        EXPECT_TRUE(fresh) << SDL_GetScancodeName((SDL_Scancode)code) << " and "
                           << SDL_GetScancodeName(it->second) << " both give 0x" << std::hex
                           << (int)dik;
    }
    EXPECT_EQ(DikFromScancode(SDL_SCANCODE_NONUSHASH), DikFromScancode(SDL_SCANCODE_BACKSLASH));
    EXPECT_EQ(DikFromScancode(SDL_SCANCODE_UNKNOWN), 0);
    // SDL_NUM_SCANCODES is one past the last valid index, so the lookup has to check its range
    // before it reads a table.
    EXPECT_EQ(DikFromScancode((SDL_Scancode)SDL_NUM_SCANCODES), 0);
}

TEST(VirtualKeys, LettersAndDigitsFollowTheLayoutOtherKeysTheirPosition) {
    // Code is the key's position and symbol is what the layout puts there; both are passed because
    // neither alone decides the virtual key.
    struct Case {
        SDL_Scancode code;
        SDL_Keycode symbol;
        uint8_t vk;
    };
    // In the German case the symbol wins over the position. Keypad 1 still stays apart from the
    // digit 1, while both Enter keys give VK_RETURN, and the left Shift and right Ctrl give the
    // codes that do not tell the sides apart.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 'A'},
        // A German layout puts Z where the US layout has Y.
        {SDL_SCANCODE_Y, SDLK_z, 'Z'},
        {SDL_SCANCODE_1, SDLK_1, '1'},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, VK_NUMPAD0 + 1},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, VK_BACK},
        {SDL_SCANCODE_F5, SDLK_F5, VK_F1 + 4},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VK_SHIFT},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, VK_CONTROL},
        {SDL_SCANCODE_UP, SDLK_UP, VK_UP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VkFromKey(c.code, c.symbol), c.vk) << SDL_GetScancodeName(c.code);
}

TEST(ControlCharacters, KeyDownsWithoutTextGiveTheirCharacter) {
    // An expected value of 0 means that the key-down yields no control character.
    struct Case {
        uint8_t vk;
        bool ctrl;
        bool alt;
        uint8_t expected;
    };
    // Ctrl with a letter gives its place in the alphabet: 'A' gives 1, 'Z' gives 26, and 'M' gives
    // 13, the same as Return. Ctrl does not do this for digits, and it takes away the character
    // Tab has on its own.
    const Case cases[] = {
        {VK_BACK, false, false, 8},
        {VK_TAB, false, false, 9},
        {VK_RETURN, false, false, 13},
        {VK_ESCAPE, false, false, 27},
        {'A', true, false, 1},
        {'Z', true, false, 26},
        {'M', true, false, 13},
        {'A', false, false, 0},
        {'1', true, false, 0},
        // AltGr arrives as Ctrl+Alt and types its own text; Alt alone makes a system key.
        {'A', true, true, 0},
        {'A', false, true, 0},
        {VK_RETURN, false, true, 0},
        {VK_SPACE, false, false, 0},
        {VK_F1 + 4, false, false, 0},
        {VK_TAB, true, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlCharFromKey(c.vk, c.ctrl, c.alt), c.expected)
            << "vk 0x" << std::hex << (int)c.vk << " ctrl " << c.ctrl << " alt " << c.alt;
}

TEST(TypedText, Utf8BecomesLatin1AndTheRestIsDropped) {
    // Two UTF-8 bytes join into one Latin-1 byte: C3 84 carries the bits 3 and 4, and 3 * 64 + 4 =
    // 0xC4. Valid characters above 0xFF are dropped, as are control characters, while the text
    // around them stays. Input that is not valid UTF-8, even a lone lead byte, comes back
    // unchanged.
    const std::pair<const char*, std::string> cases[] = {
        {"a", "a"},
        {"\xC3\x84", "\xC4"}, // Ä
        {"\xC3\xA5", "\xE5"}, // å
        {"\xC3\x96sterg\xC3\xB6tland", "\xD6sterg\xF6tland"},
        {"\xE6\x97\xA5", ""},             // a CJK character
        {"x\xE2\x82\xACy", "xy"},         // the euro sign is not Latin-1
        {"\xF0\x9F\x8E\x84!", "!"},       // beyond the basic plane
        {"\xC2\xA0\xC3\xBF", "\xA0\xFF"}, // the ends of the upper half
        {"\x01\x7F\xC2\x85", ""},         // control characters
        {"", ""},
        // Not UTF-8 at all: already Latin-1 bytes.
        {"\xC4pple", "\xC4pple"},
        {"\xC3", "\xC3"},
    };
    for (const auto& [utf8, latin1] : cases)
        EXPECT_EQ(Latin1FromUtf8(utf8), latin1) << "input \"" << utf8 << "\"";
    // Null must be accepted and treated as empty text.
    EXPECT_EQ(Latin1FromUtf8(nullptr), "");
}

TEST(TypedText, Latin1BecomesUtf8BothWays) {
    const char* texts[] = {"Glimmerfrost", "V\xC4LJ SPR\xC5K", "\xA0\xFF\xE5"};
    // The temporary UTF-8 string lives until the end of the whole expression, so the pointer from
    // c_str() stays valid during the call.
    for (const char* text : texts)
        EXPECT_EQ(Latin1FromUtf8(Utf8FromLatin1(text).c_str()), text);
    // The round trip alone would also pass if Utf8FromLatin1 returned its input unchanged, because
    // the accented samples are not valid UTF-8 and would come back as they are. Checking the exact
    // bytes rules that out: 0xC4 splits into 0xC0 | 3 and 0x80 | 4.
    EXPECT_EQ(Utf8FromLatin1("\xC4"), "\xC3\x84");
}
