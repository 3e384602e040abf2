// The web links: the four page addresses, checked and descrambled from their stored form, and
// the opening of an address in the user's browser.
#pragma once

#include <cstdint>

// A descrambled address holds at most WEB_LINK_MAX_LENGTH characters and its terminator.
constexpr int WEB_LINK_MAX_LENGTH = 1023;
constexpr int WEB_LINK_BUFFER_SIZE = WEB_LINK_MAX_LENGTH + 1;

// Each takes the key (WEB_LINK_KEY) and returns the address, or null when a check fails or the
// key is null or empty. The result lies in one buffer shared by all getters and stays valid
// until the next getter call.
const char* GetHomePageUrlSwe(const char* key);
const char* GetHomePageUrlEng(const char* key);
const char* GetFullListUrlSwe(const char* key);
const char* GetFullListUrlEng(const char* key);

// The getters' work on any stored address with its two check values.
const char* GetWebLinkUrl(const char* key, const int32_t* table, int32_t tableSum, int32_t charSum);

// True when the elements up to the terminating 0 add up, wrapping, to the expected value.
bool CheckTableSum(const int32_t* table, int32_t expected);
// The text of a stored address into out, which holds WEB_LINK_BUFFER_SIZE bytes. False, with
// out untouched, when the key is null or empty, the address is longer than WEB_LINK_MAX_LENGTH
// or the descrambled codes do not add up to the expected sum.
bool Descramble(const char* key, const int32_t* table, int32_t expectedSum, char* out);

// Hands an http:// or https:// address to the shell's opener; any other text is logged and not
// opened. Null does nothing.
void OpenUrl(const char* url);
