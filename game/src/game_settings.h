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

// The online high-score server: looked up at each request, always on port 80. No server runs
// yet, so the name is one under a domain reserved for examples, which never reaches a stranger.
constexpr const char* HIGHSCORE_SERVER_HOST = "highscore.glimmerfrost.example";
constexpr uint16_t HIGHSCORE_SERVER_PORT = 80;
// How long the main thread waits for the init request's worker.
constexpr int HIGHSCORE_INIT_WAIT_MS = 5000;
// A connection not made within this time fails as if it had been refused.
constexpr int HIGHSCORE_CONNECT_TIMEOUT_MS = 3000;
// Sending a submit or list request and reading its whole reply; the game stands still meanwhile.
constexpr int HIGHSCORE_REQUEST_TIMEOUT_MS = 5000;
// The init worker's own bound on sending and reading; it may outlive the main thread's wait,
// but unloading the module waits for it, so it is kept short.
constexpr int HIGHSCORE_WORKER_TIMEOUT_MS = 6000;
