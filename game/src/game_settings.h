// The game's settings: the check values of the delivered archives and of the high-score list,
// the window title and the web pages.
#pragma once

#include <cstdint>

// GFX_ARCHIVE_CHECK and SOUNDS_ARCHIVE_CHECK, generated with the archives they belong to.
#include "archive_checks.h"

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

// The web pages the game sends the player to. Each address is kept scrambled: one element per
// character, the character's code plus the code of WEB_LINK_KEY's character at the same place
// (the key repeated), ended by 0. The README names the four pages; they live under
// glimmerfrost.example, a placeholder until the game has pages of its own.
constexpr char WEB_LINK_KEY[] = "Gl1mm3rFr0st-Sn0wK3y";

constexpr int32_t HOME_PAGE_URL_SWE[] = {175, 224, 165, 221, 224, 109, 161, 117, 217, 156, 220,
                                         225, 154, 184, 224, 150, 233, 186, 166, 237, 117, 209,
                                         169, 206, 218, 163, 222, 171, 161, 163, 233, 163, 0};
constexpr int32_t HOME_PAGE_URL_ENG[] = {175, 224, 165, 221, 224, 109, 161, 117, 217, 156, 220,
                                         225, 154, 184, 224, 150, 233, 186, 166, 237, 117, 209,
                                         169, 206, 218, 163, 222, 171, 161, 149, 225, 163, 0};
constexpr int32_t FULL_LIST_URL_SWE[] = {175, 224, 165, 221, 224, 109, 161, 117, 217, 156, 220,
                                         225, 154, 184, 224, 150, 233, 186, 166, 237, 117, 209,
                                         169, 206, 218, 163, 222, 171, 161, 163, 233, 163, 161,
                                         194, 222, 160, 227, 180, 166, 237, 168, 155, 0};
constexpr int32_t FULL_LIST_URL_ENG[] = {175, 224, 165, 221, 224, 109, 161, 117, 217, 156, 220,
                                         225, 154, 184, 224, 150, 233, 186, 166, 237, 117, 209,
                                         169, 206, 218, 163, 222, 171, 161, 149, 225, 163, 149,
                                         188, 213, 152, 234, 174, 162, 235, 172, 223, 96,  0};

// The two check values of a stored address, worked out from the array and the key when the game
// is built, so they always belong to the addresses above: the sum of the elements, and the sum
// of the descrambled character codes, both wrapping at 32 bits.
constexpr int32_t WebLinkTableSum(const int32_t* table) {
    uint32_t sum = 0;
    for (; *table != 0; ++table)
        sum += uint32_t(*table);
    return int32_t(sum);
}

constexpr int32_t WebLinkCharSum(const int32_t* table, const char* key) {
    uint32_t sum = 0;
    const char* k = key;
    for (; *table != 0; ++table) {
        sum += uint32_t(*table - int32_t(int8_t(*k)));
        if (*++k == 0)
            k = key;
    }
    return int32_t(sum);
}

constexpr int32_t HOME_PAGE_URL_SWE_SUM = WebLinkTableSum(HOME_PAGE_URL_SWE);
constexpr int32_t HOME_PAGE_URL_SWE_CHARS = WebLinkCharSum(HOME_PAGE_URL_SWE, WEB_LINK_KEY);
constexpr int32_t HOME_PAGE_URL_ENG_SUM = WebLinkTableSum(HOME_PAGE_URL_ENG);
constexpr int32_t HOME_PAGE_URL_ENG_CHARS = WebLinkCharSum(HOME_PAGE_URL_ENG, WEB_LINK_KEY);
constexpr int32_t FULL_LIST_URL_SWE_SUM = WebLinkTableSum(FULL_LIST_URL_SWE);
constexpr int32_t FULL_LIST_URL_SWE_CHARS = WebLinkCharSum(FULL_LIST_URL_SWE, WEB_LINK_KEY);
constexpr int32_t FULL_LIST_URL_ENG_SUM = WebLinkTableSum(FULL_LIST_URL_ENG);
constexpr int32_t FULL_LIST_URL_ENG_CHARS = WebLinkCharSum(FULL_LIST_URL_ENG, WEB_LINK_KEY);
