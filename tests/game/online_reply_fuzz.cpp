// Any bytes as a server's reply (the first byte picks how many list rows to fill): the RESULT
// scan, the list parser, the error markers and the size the headers announce stay within the
// reply and their outputs, and give exactly what a plain reading of the reply's own gives, every
// number taken or refused exactly at its bounds.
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

// The bounds of the reply's numbers, written out here rather than taken from the client.
constexpr long long kInt32Min = -2147483648LL;
constexpr long long kInt32Max = 2147483647LL;
constexpr long long kUint32Max = 4294967295LL;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text's lines, each without its LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

// A line that begins with the word, with something but white space after it: the index of that
// something.
bool After(const std::string& line, const char* word, size_t* at) {
    const size_t length = std::strlen(word);
    if (line.compare(0, length, word) != 0)
        return false;
    size_t i = length;
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    *at = i;
    return i < line.size();
}

// "word %d" with a decimal number of any length: true with its value when it lies within
// [low, high].
bool Number(const std::string& line, const char* word, long long low, long long high,
            long long* value) {
    size_t i = 0;
    if (!After(line, word, &i))
        return false;
    bool negative = false;
    if (line[i] == '+' || line[i] == '-') {
        negative = line[i] == '-';
        ++i;
    }
    const size_t first = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    if (i == first)
        return false;
    size_t significant = first;
    while (significant < i - 1 && line[significant] == '0')
        ++significant;
    // Eleven digits are beyond every bound.
    if (i - significant > 10)
        return false;
    long long v = 0;
    for (size_t k = significant; k < i; ++k)
        v = v * 10 + (line[k] - '0');
    if (negative)
        v = -v;
    if (v < low || v > high)
        return false;
    *value = v;
    return true;
}

int ExpectedResult(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        long long v = 0;
        if (Number(line, "RESULT", kInt32Min, kInt32Max, &v))
            return int(v);
    }
    return 0;
}

// What a row of the list parser must hold; fields without a value stay as the test left them.
struct ExpectedRow {
    bool valid = false;
    std::string name;
    bool scored = false;
    uint32_t score = 0;
    bool levelled = false;
    uint32_t level = 0;
};

std::vector<ExpectedRow> ExpectedRows(const std::vector<std::string>& lines, int maxRows) {
    std::vector<ExpectedRow> rows(size_t(maxRows > 0 ? maxRows : 0));
    size_t current = 0;
    for (const std::string& line : lines) {
        if (current >= rows.size())
            break;
        ExpectedRow& row = rows[current];
        size_t at = 0;
        long long v = 0;
        if (After(line, "NAME", &at)) {
            row.valid = true;
            row.name = line.substr(line.size() < 5 ? line.size() : 5, ONLINE_NAME_SIZE - 1);
        } else if (Number(line, "SCORE", kInt32Min, kUint32Max, &v)) {
            row.scored = true;
            row.score = uint32_t(v);
        } else if (Number(line, "LEVEL", kInt32Min, kUint32Max, &v)) {
            row.levelled = true;
            row.level = uint32_t(v);
            ++current;
        }
    }
    return rows;
}

// The first occurrence of the marker, then one separator, then up to 70 characters to a CR or LF.
bool ExpectedErrorText(const std::string& text, const char* marker, std::string* error) {
    size_t at = text.find(marker);
    if (at == std::string::npos)
        return false;
    size_t start = at + std::strlen(marker);
    error->clear();
    if (start < text.size()) {
        ++start;
        while (start < text.size() && error->size() < 70 && text[start] != '\r' &&
               text[start] != '\n')
            error->push_back(text[start++]);
    }
    return true;
}

bool IsContentLength(const std::string& name) {
    static const char kName[] = "content-length";
    if (name.size() != sizeof kName - 1)
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != kName[i])
            return false;
    }
    return true;
}

// The bytes as they came, NULs and all.
long long ExpectedSize(const std::string& bytes) {
    if (bytes.empty())
        return ONLINE_SIZE_PENDING;
    const size_t version = bytes.size() < 5 ? bytes.size() : 5;
    if (bytes.compare(0, version, "HTTP/", version) != 0)
        return ONLINE_SIZE_NONE;
    std::vector<long long> lengths;
    size_t start = bytes.find('\n');
    while (start != std::string::npos) {
        ++start;
        const size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos)
            break;
        std::string line = bytes.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            if (lengths.empty())
                return ONLINE_SIZE_NONE;
            for (long long length : lengths) {
                if (length < 0 || length != lengths[0])
                    return ONLINE_SIZE_NONE;
            }
            return static_cast<long long>(lf + 1) + lengths[0];
        }
        const size_t colon = line.find(':');
        if (colon != std::string::npos && IsContentLength(line.substr(0, colon))) {
            const std::string value = line.substr(colon + 1);
            const size_t first = value.find_first_not_of(" \t");
            const size_t last = value.find_last_not_of(" \t");
            const std::string digits =
                first == std::string::npos ? "" : value.substr(first, last - first + 1);
            const bool plain = !digits.empty() && digits.size() <= 9 &&
                               digits.find_first_not_of("0123456789") == std::string::npos;
            lengths.push_back(plain ? std::stoll(digits) : -1);
        }
        start = lf;
    }
    return ONLINE_SIZE_PENDING;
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
    // Exactly as long as the bytes, so any read past them is caught.
    {
        std::vector<char> bytes(data, data + size);
        const long long got = OnlineHighscore_AnnouncedSize(bytes.data(), int(bytes.size()));
        Check(got == ExpectedSize(std::string(bytes.begin(), bytes.end())));
    }
    // Exactly as long as the reply and its terminator, so any read past it is caught.
    std::vector<char> reply(data, data + size);
    reply.push_back('\0');
    const std::string text(reply.data());
    const std::vector<std::string> lines = Lines(text);

    Check(OnlineHighscore_ScanResult(reply.data()) == ExpectedResult(lines));

    OnlineScoreRow rows[6];
    std::memset(rows, 0xA5, sizeof rows);
    OnlineHighscore_ParseList(reply.data(), rows, maxRows);
    OnlineScoreRow untouched;
    std::memset(&untouched, 0xA5, sizeof untouched);
    const std::vector<ExpectedRow> expected = ExpectedRows(lines, maxRows);
    for (int i = 0; i < 6; ++i) {
        const OnlineScoreRow& row = rows[i];
        if (i >= maxRows) {
            Check(std::memcmp(&row, &untouched, sizeof row) == 0);
            continue;
        }
        const ExpectedRow& want = expected[size_t(i)];
        Check(row.highlight == untouched.highlight && row.rank == untouched.rank);
        Check(row.score == (want.scored ? want.score : untouched.score));
        Check(row.level == (want.levelled ? want.level : untouched.level));
        if (want.valid) {
            Check(row.valid == 1);
            Check(strnlen(row.name, sizeof row.name) < sizeof row.name);
            Check(want.name == row.name);
        } else {
            Check(row.valid == untouched.valid);
            Check(std::memcmp(row.name, untouched.name, sizeof row.name) == 0);
        }
    }

    static const char* const kMarkers[] = {"ERROR_ENG1", "ERROR_ENG2", "ERROR_SWE1", "ERROR_SWE2"};
    for (const char* marker : kMarkers) {
        char error[ONLINE_ERROR_TEXT_SIZE + 8];
        std::memset(error, 0x5A, sizeof error);
        std::string want;
        const bool found = OnlineHighscore_FindErrorText(reply.data(), marker, error);
        Check(found == ExpectedErrorText(text, marker, &want));
        if (!found) {
            Check(error[0] == 0x5A);
            continue;
        }
        Check(strnlen(error, ONLINE_ERROR_TEXT_SIZE) < size_t(ONLINE_ERROR_TEXT_SIZE));
        Check(error[ONLINE_ERROR_TEXT_SIZE] == 0x5A);
        Check(want == error);
    }
    return 0;
}
