// The web links.
#include "web_links.h"

#include "game_globals.h"
#include "game_settings.h"
#include "log_interface.h"
#include "platform/win32.h"

#include <cstring>

namespace {

// Turns stored tables of integers into page addresses and opens them. Each getter hands its table
// and two check values to GetWebLinkUrl, which checks the table's sum before Descramble takes the
// repeating key off and checks the sum of the results. The shared buffer is written only when both
// checks pass, so a failed call leaves the previous address in it.
char s_url[WEB_LINK_BUFFER_SIZE];

bool IsWebAddress(const char* url) {
    return std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0;
}

} // namespace

const char* GetWebLinkUrl(const char* key, const int32_t* table, int32_t tableSum,
                          int32_t charSum) {
    if (!CheckTableSum(table, tableSum))
        return nullptr;
    if (!Descramble(key, table, charSum, s_url))
        return nullptr;
    return s_url;
}

const char* GetHomePageUrlSwe(const char* key) {
    return GetWebLinkUrl(key, HOME_PAGE_URL_SWE, HOME_PAGE_URL_SWE_SUM, HOME_PAGE_URL_SWE_CHARS);
}

const char* GetHomePageUrlEng(const char* key) {
    return GetWebLinkUrl(key, HOME_PAGE_URL_ENG, HOME_PAGE_URL_ENG_SUM, HOME_PAGE_URL_ENG_CHARS);
}

const char* GetFullListUrlSwe(const char* key) {
    return GetWebLinkUrl(key, FULL_LIST_URL_SWE, FULL_LIST_URL_SWE_SUM, FULL_LIST_URL_SWE_CHARS);
}

const char* GetFullListUrlEng(const char* key) {
    return GetWebLinkUrl(key, FULL_LIST_URL_ENG, FULL_LIST_URL_ENG_SUM, FULL_LIST_URL_ENG_CHARS);
}

bool CheckTableSum(const int32_t* table, int32_t expected) {
    if (!table)
        return false;
    // Unsigned, because wrapping is defined there, while signed overflow is not.
    uint32_t sum = 0;
    for (; *table != 0; ++table)
        sum += uint32_t(*table);
    return int32_t(sum) == expected;
}

bool Descramble(const char* key, const int32_t* table, int32_t expectedSum, char* out) {
    if (!key || !*key || !table || !out)
        return false;
    char text[WEB_LINK_BUFFER_SIZE];
    uint32_t sum = 0;
    int length = 0;
    const char* k = key;
    for (; *table != 0; ++table) {
        // Tested before the write, so index 1023 stays free for the terminator.
        if (length == WEB_LINK_MAX_LENGTH)
            return false;
        // The cast through int8_t makes key bytes above 127 negative whether or not plain char is
        // signed: 0xE5 counts as -27.
        const uint32_t d = uint32_t(*table) - uint32_t(int32_t(int8_t(*k)));
        text[length++] = char(d & 0xFF);
        // The whole difference is summed, not just the byte kept, so a change in the upper bits
        // fails the check too.
        sum += d;
        if (*++k == 0)
            k = key;
    }
    text[length] = 0;
    if (int32_t(sum) != expectedSum)
        return false;
    std::memcpy(out, text, size_t(length) + 1);
    return true;
}

void OpenUrl(const char* url) {
    if (!url)
        return;
    if (!IsWebAddress(url)) {
        if (g_log)
            g_log->Log("OpenUrl FAILED not a web address %s", url);
        return;
    }
    ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWMAXIMIZED);
}
