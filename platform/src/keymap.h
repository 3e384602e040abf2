// Key and text tables: SDL scan codes as DirectInput scan codes and Windows virtual keys, the
// control characters of key-downs, and typed text as the program's Latin-1 characters.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace platform {

// The DirectInput scan code of a key: its PC set-1 make code, 0x80 | code for an extended key;
// 0 for a key that has none.
uint8_t DikFromScancode(SDL_Scancode code);

// The Windows virtual-key code of a key, 0 for none. Letters and digits follow the layout's
// symbol, as Windows' do; every other key its position.
uint8_t VkFromKey(SDL_Scancode code, SDL_Keycode symbol);

// The character a key-down gives that no text event carries: Backspace 8, Tab 9, Return and
// keypad Enter 13, Escape 27, Ctrl+letter 1..26; 0 for none. With Alt alone held the key is a
// system key and gives none.
uint8_t ControlCharFromKey(uint8_t vk, bool ctrl, bool alt);

// Typed text as Latin-1 bytes: characters outside Latin-1 and control characters are dropped.
// Text that is not valid UTF-8 is taken as Latin-1 bytes already.
std::string Latin1FromUtf8(const char* text);

// The program's Latin-1 text as UTF-8 for SDL and the terminal.
std::string Utf8FromLatin1(const char* text);

} // namespace platform
