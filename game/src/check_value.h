// The check values of high-score names and scores, shared with the high-score server.
#pragma once

#include <cstdint>

// One byte: the CRC-32 step, its result complemented.
uint32_t CheckValue_Step(uint8_t byte, uint32_t value);
// A NUL-terminated text; an empty text gives ~start.
uint32_t CheckValue_String(const char* text, uint32_t start);
// The number's signed decimal text.
uint32_t CheckValue_Int(int32_t number, uint32_t start);
