// The game's settings: the check values of the delivered archives and of the high-score list.
#pragma once

#include <cstdint>

#ifdef GAME_HAS_ARCHIVE_CHECKS
// GFX_ARCHIVE_CHECK and SOUNDS_ARCHIVE_CHECK, generated with the archives they belong to.
#include "archive_checks.h"
#else
// Stand-ins while the data build does not yet generate the values: no real archive matches
// them, so the check fails visibly. 0xFFFFFFFF is not used: an empty or unreadable file gives it.
constexpr uint32_t GFX_ARCHIVE_CHECK = 0x00000000u;
constexpr uint32_t SOUNDS_ARCHIVE_CHECK = 0x00000000u;
#endif

// Start value of every high-score check value; the high-score server uses the same.
constexpr uint32_t CHECK_VALUE_START = 0x5A17C0DEu;

// The title of the program's window.
constexpr const char* GAME_WINDOW_TITLE = "Glimmerfrost";
