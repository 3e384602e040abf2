// The online high-score client: the init, submit and list requests to the high-score server
// over HTTP/1.0, and the scans of their replies.
#pragma once

#include <cstdint>
#include <string>

// A reply buffer; a reply holds at most ONLINE_REPLY_SIZE - 1 bytes and is always terminated.
constexpr int ONLINE_REPLY_SIZE = 65536;
constexpr int ONLINE_NAME_SIZE = 50;
// An error text of a refused submit: at most 70 characters and the NUL.
constexpr int ONLINE_ERROR_TEXT_SIZE = 71;

// One line of the shown online list.
struct OnlineScoreRow {
    uint8_t valid;               // holds a score and is drawn
    uint8_t highlight;           // the player's own row (it blinks)
    char name[ONLINE_NAME_SIZE]; // NUL-terminated, at most 49 characters
    uint32_t score;
    uint32_t level;
    uint32_t rank; // position in the online list, 0 when none is given
};

// The init request, on a worker thread that the caller waits for at most
// HIGHSCORE_INIT_WAIT_MS: true only when the server answered RESULT 1 within that wait. A worker
// that answers later counts for nothing, now or in a later attempt.
bool OnlineHighscore_Init();

// The submit request with these query values, in this order; name goes out percent-encoded, the
// others as given. reply (ONLINE_REPLY_SIZE bytes, may be null) gets the whole reply, empty when
// there was none; result the RESULT number (the score's online id), 0 when there is none. True
// when the result is not 0. Blocks the calling thread for at most the connect and request
// time-outs.
bool OnlineHighscore_Submit(const char* pv, const char* gmav, const char* gmiv, const char* name,
                            const char* plylp, const char* plylpc, const char* plys,
                            const char* plysc, const char* dv, const char* plyl, char* reply,
                            int* result);

// The list request for an online id, with the same outputs; the result is the player's position.
bool OnlineHighscore_List(const char* id, char* reply, int* result);

// Fills rows from the NAME, SCORE and LEVEL lines of a reply (NUL-terminated); a LEVEL line ends
// a row, and after maxRows rows the rest is ignored. Fields no line sets keep what they held;
// the rank is never set.
void OnlineHighscore_ParseList(const char* reply, OnlineScoreRow* rows, int maxRows);

// The number of the first "RESULT %d" line of a reply (NUL-terminated), 0 without one.
int OnlineHighscore_ScanResult(const char* reply);

// The size of a whole reply as its HTTP headers announce it: the status line and the headers up
// to the empty line, plus the body length of their "Content-Length" (the name in any case, the
// value at most ONLINE_MAX_LENGTH_DIGITS digits; repeated, it must repeat its value). Reads the
// first size bytes, NULs included. ONLINE_SIZE_PENDING while the headers are not all there;
// ONLINE_SIZE_NONE when they announce no length a client may rely on, so that the reply is
// whole only when the server closes.
constexpr int ONLINE_MAX_LENGTH_DIGITS = 9;
constexpr long long ONLINE_SIZE_PENDING = -1;
constexpr long long ONLINE_SIZE_NONE = -2;
long long OnlineHighscore_AnnouncedSize(const char* bytes, int size);

// The text after the first occurrence of marker ("ERROR_ENG1", "ERROR_SWE2", ...) and one
// separator, up to the first CR or LF and at most 70 characters, into text
// (ONLINE_ERROR_TEXT_SIZE bytes). False, and text untouched, when the marker is not there.
bool OnlineHighscore_FindErrorText(const char* reply, const char* marker, char* text);

// Writes a reply to the engine log as one "%s" line, also while logging is off, and leaves
// logging as it found it.
void OnlineHighscore_LogReply(const char* reply);

// Waits for init workers that still run (each ends within its own time-outs); the module must
// not be unloaded before. FreeGameDLL calls it.
void OnlineHighscore_Shutdown();

// The signed decimal text used for every number in a query.
std::string ToString(int value);

// Every byte but the letters, digits, hyphen, full stop, underscore and tilde as %XX.
std::string OnlineHighscore_PercentEncode(const char* text);
