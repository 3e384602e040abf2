// The online client's texts without a server: the RESULT scan, the reply size the headers
// announce, the list parser, the error markers, the query's numbers and name, and the reply
// written to the log.
#include "online_highscore.h"

#include "game_globals.h"
#include "support/line_log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// A result of 0 also means that no line matched, so a reply of RESULT 0 cannot be told from one
// without a result.
struct ResultCase {
    const char* reply;
    int result;
};

TEST(OnlineResultScan, FindsTheFirstResultLineFromEachLinesFirstByte) {
    // The word must start its line, and white space before the number is optional but may not run
    // into the next line, so "RESULT\n5" gives 0. A line whose number is missing or out of range
    // is passed over rather than clamped, and the search goes on. In the last case the text ends
    // at the NUL, before the second RESULT.
    const ResultCase cases[] = {
        {"RESULT 17\n", 17},
        {"RESULT17", 17},
        {"RESULT \t -5\n", -5},
        {"RESULT +8", 8},
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nRESULT 17\n", 17},
        // A lone LF is a line of its own and does not hide the next one.
        {"\nRESULT 3\n", 3},
        {"HTTP/1.0 200 OK\n\nRESULT 4\n", 4},
        {"RESULT 5\nRESULT 6\n", 5},
        {"RESULT abc\nRESULT 4\n", 4},
        {"xRESULT 5\n", 0},
        {" RESULT 5\n", 0},
        {"RESULT\n5\n", 0},
        {"RESULT -\n", 0},
        {"", 0},
        {"RESULT 2147483647", INT_MAX},
        {"RESULT -2147483648", INT_MIN},
        // Out of range is no match; a later line may still match.
        {"RESULT 2147483648\n", 0},
        {"RESULT -2147483649\n", 0},
        {"RESULT 99999999999999999999999\nRESULT 9\n", 9},
        // Lines end at LF only: a CR-only reply is one line.
        {"HTTP/1.0 200 OK\r\rRESULT 17\r", 0},
        {"RESULT 17\rNAME Bob\r", 17},
        {"RES\0RESULT 1", 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(OnlineHighscore_ScanResult(c.reply), c.result);
    }
    // A missing reply gives the same 0 as one without a match.
    EXPECT_EQ(OnlineHighscore_ScanResult(nullptr), 0);
}

struct SizeCase {
    std::string reply;
    long long size; // the whole reply's, or ONLINE_SIZE_PENDING / ONLINE_SIZE_NONE
};

// The size counts from the first byte of the status line to the end of the body. PENDING means
// that more bytes could still settle it, NONE that they cannot.
TEST(OnlineAnnouncedSize, IsTheHeadersAndTheirOneContentLength) {
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n";
    // The head is 17 + 20 + 2 = 39 bytes, so with its 10 announced bytes the whole reply is 49.
    const long long headSize = static_cast<long long>(head.size());
    // In the third case the lines are 16, 17 and 1 bytes long, which gives 34, plus a body of 3.
    // The digits are counted, not the value, so 0000000001 is refused. "HTT" can still grow into
    // "HTTP/" and is pending, while "R" cannot and is refused at once. The case with a NUL names
    // its length of 40, because a plain literal would end at the NUL.
    const SizeCase cases[] = {
        {head, headSize + 10},
        {head + "RESULT 17\n", headSize + 10},
        {"HTTP/1.0 200 OK\ncontent-length:3\n\nabc", 34 + 3},
        {"HTTP/1.1 200 OK\r\nCONTENT-LENGTH: \t 0 \t\r\n\r\n", 42},
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 7\r\nX: y\r\n\n", 69 + 7},
        // The same length twice still counts; two lengths leave none to rely on.
        {"HTTP/1.0 200 OK\nContent-Length: 2\nContent-Length: 2\n\n", 53 + 2},
        {"HTTP/1.0 200 OK\nContent-Length: 2\nContent-Length: 3\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Length: x\nContent-Length: 3\n\n", ONLINE_SIZE_NONE},
        // Digits are bounded: nine are taken, ten are not.
        {"HTTP/1.0 200 OK\nContent-Length: 999999999\n\n", 43 + 999999999LL},
        {"HTTP/1.0 200 OK\nContent-Length: 0000000001\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Length: 99999999999999999999999\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Length: -1\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Length: +1\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Length: 1 2\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Length: 1,1\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Length: 0x10\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Length:\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Length : 1\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nX-Content-Length: 1\n\n", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 OK\nContent-Type: text/plain\n\nContent-Length: 1\n\n", ONLINE_SIZE_NONE},
        // The status line is not a header, and a reply without one has no headers.
        {"Content-Length: 1\n\nx", ONLINE_SIZE_NONE},
        {"HTTP/1.0 200 Content-Length: 1\n\nx", ONLINE_SIZE_NONE},
        {"RESULT 17\n", ONLINE_SIZE_NONE},
        {"R", ONLINE_SIZE_NONE},
        // Not all there yet.
        {"", ONLINE_SIZE_PENDING},
        {"HTT", ONLINE_SIZE_PENDING},
        {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n", ONLINE_SIZE_PENDING},
        {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r", ONLINE_SIZE_PENDING},
        // CR alone ends no line.
        {"HTTP/1.0 200 OK\rContent-Length: 1\r\rx", ONLINE_SIZE_PENDING},
        // NULs are bytes like any other.
        {std::string("HTTP/1.0 200 OK\nA: \0\nContent-Length: 4\n\n", 40), 40 + 4},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.reply);
        // Data and length are passed separately so that a NUL does not cut the reply short.
        EXPECT_EQ(OnlineHighscore_AnnouncedSize(c.reply.data(), int(c.reply.size())), c.size);
    }
    // No buffer counts as nothing received yet, whatever length is given.
    EXPECT_EQ(OnlineHighscore_AnnouncedSize(nullptr, 5), ONLINE_SIZE_PENDING);
    // Only the bytes given are read.
    EXPECT_EQ(OnlineHighscore_AnnouncedSize(head.data(), int(head.size()) - 1),
              ONLINE_SIZE_PENDING);
}

class OnlineListParse : public ::testing::Test {
protected:
    // The rows start with recognisable values, so a field the parser leaves alone can be told from
    // one it set to zero. valid and highlight start at 0 from the memset.
    OnlineListParse() {
        for (OnlineScoreRow& row : rows) {
            std::memset(&row, 0, sizeof row);
            row.score = 111;
            row.level = 222;
            row.rank = 333;
            std::strcpy(row.name, "untouched");
        }
    }
    // Two more rows than the limit of 4 that the tests pass, so a write beyond the limit shows up.
    OnlineScoreRow rows[6];
};

// NAME and SCORE fill the current row and LEVEL closes it, moving on to the next. The RESULT line
// matches none of these and is skipped.
TEST_F(OnlineListParse, FillsOneRowPerLevelLine) {
    OnlineHighscore_ParseList("RESULT 12\nNAME Bob\nSCORE 500\nLEVEL 3\nNAME Eve\nSCORE 400\n"
                              "LEVEL 2\n",
                              rows, 4);
    EXPECT_EQ(rows[0].valid, 1);
    EXPECT_STREQ(rows[0].name, "Bob");
    EXPECT_EQ(rows[0].score, 500u);
    EXPECT_EQ(rows[0].level, 3u);
    EXPECT_EQ(rows[1].valid, 1);
    EXPECT_STREQ(rows[1].name, "Eve");
    EXPECT_EQ(rows[1].score, 400u);
    EXPECT_EQ(rows[1].level, 2u);
    EXPECT_EQ(rows[2].valid, 0);
    EXPECT_STREQ(rows[2].name, "untouched");
    for (const OnlineScoreRow& row : rows) {
        // The parser does not set rank or highlight, so both keep what the caller put there.
        EXPECT_EQ(row.rank, 333u);
        EXPECT_EQ(row.highlight, 0);
    }
}

TEST_F(OnlineListParse, ANameWithoutItsLevelLeavesTheOtherFieldsAsTheyWere) {
    OnlineHighscore_ParseList("NAME Bob\n", rows, 4);
    // valid comes from the NAME line alone; the row needs neither a score nor a level for it.
    EXPECT_EQ(rows[0].valid, 1);
    EXPECT_STREQ(rows[0].name, "Bob");
    EXPECT_EQ(rows[0].score, 111u);
    EXPECT_EQ(rows[0].level, 222u);
}

TEST_F(OnlineListParse, RowsBeyondTheLimitAreIgnored) {
    std::string reply;
    // Six complete rows are sent, two more than the limit allows.
    for (int i = 0; i < 6; ++i)
        reply +=
            "NAME P" + std::to_string(i) + "\nSCORE " + std::to_string(100 - i) + "\nLEVEL 1\n";
    OnlineHighscore_ParseList(reply.c_str(), rows, 4);
    EXPECT_STREQ(rows[3].name, "P3");
    EXPECT_EQ(rows[4].valid, 0);
    EXPECT_STREQ(rows[4].name, "untouched");
    EXPECT_EQ(rows[4].score, 111u);
    // With a limit of 0 not even the first row may be written, here the last one of the array.
    OnlineHighscore_ParseList(reply.c_str(), rows + 5, 0);
    EXPECT_STREQ(rows[5].name, "untouched");
}

// 49 characters and the terminator fill the name. The rest of the long line is dropped and does
// not become another row. Lines end at LF only, so the CR of a CR LF ending stays in the name.
TEST_F(OnlineListParse, NamesAreCutAtFortyNineCharactersAndKeepTheirCr) {
    std::string longName(200, 'n');
    OnlineHighscore_ParseList(("NAME " + longName + "\nLEVEL 1\nNAME Al\r\nLEVEL 1\n").c_str(),
                              rows, 4);
    EXPECT_EQ(std::string(rows[0].name), std::string(49, 'n'));
    EXPECT_STREQ(rows[1].name, "Al\r");
}

TEST_F(OnlineListParse, NameLinesNeedATextWithinTheLine) {
    // A bare NAME and one with only spaces are no name lines, so the first row is closed by its
    // LEVEL with valid still 0. In the third NAME line one space is the separator and the second
    // belongs to the name.
    OnlineHighscore_ParseList("NAME\nSCORE 5\nNAME   \nLEVEL 1\nNAME  \xC4ke\nLEVEL 1\n", rows, 4);
    EXPECT_EQ(rows[0].valid, 0);
    EXPECT_EQ(rows[0].score, 5u);
    EXPECT_EQ(rows[0].level, 1u);
    EXPECT_EQ(rows[1].valid, 1);
    EXPECT_STREQ(rows[1].name, " \xC4ke");
}

TEST_F(OnlineListParse, ScoresAndLevelsAreThirtyTwoBitsWrittenEitherWay) {
    // Negative numbers wrap to 32 bits: -1294967296 + 4294967296 is 3000000000, and -1 becomes
    // 0xFFFFFFFF. Numbers outside the range are ignored like any unknown line, so LEVEL
    // 99999999999 does not close the third row; LEVEL 7 does, with the score still at 111.
    OnlineHighscore_ParseList("SCORE 3000000000\nLEVEL -1\n"
                              "SCORE -1294967296\nLEVEL 4294967295\n"
                              "SCORE 4294967296\nSCORE -2147483649\nLEVEL 99999999999\n"
                              "LEVEL 7\n",
                              rows, 4);
    EXPECT_EQ(rows[0].score, 3000000000u);
    EXPECT_EQ(rows[0].level, 0xFFFFFFFFu);
    EXPECT_EQ(rows[1].score, 3000000000u);
    EXPECT_EQ(rows[1].level, 0xFFFFFFFFu);
    EXPECT_EQ(rows[2].score, 111u);
    EXPECT_EQ(rows[2].level, 7u);
}

struct ErrorCase {
    std::string reply;
    const char* marker;
    bool found;
    std::string text;
};

TEST(OnlineErrorText, IsTheFirstMarkersLineAfterOneSeparator) {
    const std::string seventy(70, 't');
    // The marker may stand anywhere in the reply. One character after it is skipped whatever it
    // is, even an LF, which is why "ERROR_ENG1\nnext line" gives the following line. The text then
    // runs to a CR, an LF or 70 characters, whichever comes first.
    const ErrorCase cases[] = {
        {"RESULT 0\nERROR_ENG1:NAME TAKEN\r\nERROR_ENG2:TRY ANOTHER\n", "ERROR_ENG1", true,
         "NAME TAKEN"},
        {"RESULT 0\nERROR_ENG1:NAME TAKEN\r\nERROR_ENG2:TRY ANOTHER\n", "ERROR_ENG2", true,
         "TRY ANOTHER"},
        {"ERROR_SWE1 NAMNET \xC4R TAGET\n", "ERROR_SWE1", true, "NAMNET \xC4R TAGET"},
        {"xxERROR_ENG1=first\nERROR_ENG1=second\n", "ERROR_ENG1", true, "first"},
        {"ERROR_ENG1:", "ERROR_ENG1", true, ""},
        {"ERROR_ENG1", "ERROR_ENG1", true, ""},
        {"ERROR_ENG1\nnext line", "ERROR_ENG1", true, "next line"},
        {"ERROR_ENG1:" + seventy + "cut\n", "ERROR_ENG1", true, seventy},
        {"ERROR_ENG2:only two\n", "ERROR_ENG1", false, "kept"},
        {"", "ERROR_SWE2", false, "kept"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.reply);
        char text[ONLINE_ERROR_TEXT_SIZE];
        // When the marker is not found the buffer must stay as it was, which this text shows.
        std::strcpy(text, "kept");
        EXPECT_EQ(OnlineHighscore_FindErrorText(c.reply.c_str(), c.marker, text), c.found);
        EXPECT_EQ(std::string(text), c.text);
    }
}

TEST(OnlineQuery, NumbersAreSignedDecimals) {
    EXPECT_EQ(ToString(0), "0");
    EXPECT_EQ(ToString(17), "17");
    EXPECT_EQ(ToString(-1), "-1");
    EXPECT_EQ(ToString(INT_MAX), "2147483647");
    // INT_MIN has no positive counterpart in an int, so it cannot be converted by negating it
    // first.
    EXPECT_EQ(ToString(INT_MIN), "-2147483648");
    // A check value of 2^31 or more goes out negative.
    EXPECT_EQ(ToString(static_cast<int>(0xDEADBEEFu)), "-559038737");
}

TEST(OnlineQuery, NamesArePercentEncodedByteByByte) {
    EXPECT_EQ(OnlineHighscore_PercentEncode("AZaz09-._~"), "AZaz09-._~");
    // A space becomes %20, not a plus sign. A byte above 0x7F must be treated as unsigned, or a
    // signed char would not give exactly two hex digits.
    EXPECT_EQ(OnlineHighscore_PercentEncode("Bob & \xC4nna"), "Bob%20%26%20%C4nna");
    EXPECT_EQ(OnlineHighscore_PercentEncode("%+=?#/\x01\x7F\xFF"), "%25%2B%3D%3F%23%2F%01%7F%FF");
    EXPECT_EQ(OnlineHighscore_PercentEncode(""), "");
    std::string all;
    // The loop starts at 1 because a NUL would end the text passed to the encoder. Each other byte
    // value occurs once, and the output may hold only unreserved characters and escapes.
    for (int c = 1; c < 256; ++c)
        all.push_back(char(c));
    EXPECT_EQ(OnlineHighscore_PercentEncode(all.c_str())
                  .find_first_not_of(
                      "%0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-._~"),
              std::string::npos);
}

class OnlineReplyLog : public ::testing::Test {
protected:
    OnlineReplyLog() { g_log = &log; }
    // The body runs before the members are destroyed, so g_log is cleared while the log it points
    // to still exists.
    ~OnlineReplyLog() override { g_log = nullptr; }
    CLineLog log;
};

TEST_F(OnlineReplyLog, IsWrittenWhileLoggingIsOffAndLoggingStaysOff) {
    log.SetEnabled(false);
    // The reply comes from outside and must be logged as text. Used as a format string, %s and %n
    // would read and write through arguments that were not passed.
    OnlineHighscore_LogReply("RESULT 3\nNAME %s%n\n");
    EXPECT_EQ(log.lines, std::vector<std::string>{"RESULT 3\nNAME %s%n\n"});
    EXPECT_FALSE(log.IsEnabled());
    // A further line is dropped, which shows that logging was switched on only for the reply.
    log.Log("dropped");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(OnlineReplyLog, LeavesLoggingOnWhenItWasOn) {
    OnlineHighscore_LogReply("");
    // An empty reply still leaves a line of its own in the log.
    EXPECT_EQ(log.lines, std::vector<std::string>{""});
    EXPECT_TRUE(log.IsEnabled());
}

} // namespace
