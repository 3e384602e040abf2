// Any bytes as a server's reply (the first byte picks how many list rows to fill): the RESULT
// scan, the list parser and the error markers stay within the reply and their outputs, and
// agree with a plain line-by-line reading.
#include "online_highscore.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int maxRows = data[0] % 6;
    ++data;
    --size;
    if (size > size_t(ONLINE_REPLY_SIZE - 1))
        size = ONLINE_REPLY_SIZE - 1;
    // Exactly as long as the reply and its terminator, so any read past it is caught.
    std::vector<char> reply(data, data + size);
    reply.push_back('\0');
    const std::string text(reply.data());

    int result = OnlineHighscore_ScanResult(reply.data());
    // A result other than 0 stands on a line that begins with RESULT.
    if (result != 0)
        Check(text.rfind("RESULT", 0) == 0 || text.find("\nRESULT") != std::string::npos);

    OnlineScoreRow rows[6];
    std::memset(rows, 0xA5, sizeof rows);
    OnlineHighscore_ParseList(reply.data(), rows, maxRows);
    OnlineScoreRow untouched;
    std::memset(&untouched, 0xA5, sizeof untouched);
    for (int i = 0; i < 6; ++i) {
        const OnlineScoreRow& row = rows[i];
        Check(row.highlight == untouched.highlight && row.rank == untouched.rank);
        if (i >= maxRows) {
            Check(std::memcmp(&row, &untouched, sizeof row) == 0);
            continue;
        }
        if (row.valid == 1) {
            size_t length = strnlen(row.name, sizeof row.name);
            Check(length < sizeof row.name);
            Check(std::string(row.name).find('\n') == std::string::npos);
            Check(text.find(row.name) != std::string::npos);
        } else {
            Check(row.valid == untouched.valid);
        }
    }

    static const char* const kMarkers[] = {"ERROR_ENG1", "ERROR_ENG2", "ERROR_SWE1", "ERROR_SWE2"};
    for (const char* marker : kMarkers) {
        char error[ONLINE_ERROR_TEXT_SIZE + 8];
        std::memset(error, 0x5A, sizeof error);
        bool found = OnlineHighscore_FindErrorText(reply.data(), marker, error);
        Check(found == (text.find(marker) != std::string::npos));
        if (!found) {
            Check(error[0] == 0x5A);
            continue;
        }
        size_t length = strnlen(error, ONLINE_ERROR_TEXT_SIZE);
        Check(length < size_t(ONLINE_ERROR_TEXT_SIZE));
        Check(error[ONLINE_ERROR_TEXT_SIZE] == 0x5A);
        const std::string got(error);
        Check(got.find_first_of("\r\n") == std::string::npos);
        Check(text.find(got) != std::string::npos);
    }
    return 0;
}
