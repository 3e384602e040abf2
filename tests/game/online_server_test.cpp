// The online client against a real HTTP server on port 80 of the loopback, which the test runs
// in a private network and mount namespace of its own, with a hosts file that sends the
// server's host name there: the wire form of the three requests, the edge cases of the init
// wait and its workers, replies on connections the server keeps open, and a table of faulty
// servers.
#include "game_module.h"
#include "game_settings.h"
#include "online_highscore.h"

#include "support/highscore_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The cast drops the fraction, so 999.9 ms reads as 999. The lower-bound checks below therefore
// pass only once the full wait is over.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Made before any thread starts.
[[maybe_unused]] const bool kPrivateNetwork = (UsePrivateNetwork(), true);

// These strings are built at start-up in the order they stand here. The fault table further down
// is put together from them, so it has to stay below them.
const std::string kHost = HIGHSCORE_SERVER_HOST;
// The tests compare whole requests byte for byte, so the bare line feeds and the underscore are
// part of the expected form.
const std::string kHeader = " HTTP/1.0\nUser_Agent: TwkHighscore\n\n";
// Ends with the blank line that closes the headers, 45 bytes in all. It gives no length, so a
// reply built on it ends only when the connection closes.
const std::string kStatus = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// The longest the game may stand still for one submit or list request.
const long long kRequestBoundMs = HIGHSCORE_CONNECT_TIMEOUT_MS + HIGHSCORE_REQUEST_TIMEOUT_MS;
// Slack for a loaded machine.
const long long kSlackMs = 3000;

class OnlineServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once, so the hosts file is written only inside the private
        // namespace. The test body does not run then, but TearDown still does.
        if (!PrivateNetworkUnavailable().empty())
            GTEST_SKIP() << "SKIPPED: no private network namespace for the high-score server ("
                         << PrivateNetworkUnavailable() << ")";
        // Written anew for each test, because one of them empties the file.
        WriteHosts(ServerHostLine());
    }
    // Every worker must have ended before the test's server goes.
    void TearDown() override { OnlineHighscore_Shutdown(); }

    // Fixes all fields but the name and the check value. In the query they come out as pv=6,
    // gmav=1, gmiv=2, plylp=0, plylpc=0, plys=12345, dv=1 and plyl=7; the client adds hsv=2
    // itself.
    bool Submit(const char* name, const char* plysc, char* reply, int* result) {
        return OnlineHighscore_Submit("6", "1", "2", name, "0", "0", "12345", plysc, "1", "7",
                                      reply, result);
    }

    char reply[ONLINE_REPLY_SIZE];
    // No test expects -1, so a call that leaves the result unset is noticed.
    int result = -1;
};

TEST_F(OnlineServerTest, InitSendsItsRequestAndTakesResultOne) {
    TestServer server({Answer(kStatus + "RESULT 1\n")});
    // A server that could not start would make the later checks fail for the wrong reason, so each
    // test stops here first.
    ASSERT_EQ(server.Error(), "");
    EXPECT_TRUE(OnlineHighscore_Init());
    // Comparing the whole list also proves that one init sends exactly one request.
    EXPECT_EQ(server.Requests(),
              std::vector<std::string>{"GET http://" + kHost + "/reg/hsinit.php" + kHeader});
}

TEST_F(OnlineServerTest, InitTakesNoOtherResult) {
    // One reply has a number other than 1, the other has no RESULT line at all. A submit, by
    // contrast, takes any number but 0 as success.
    TestServer server({Answer(kStatus + "RESULT 2\n"), Answer(kStatus + "NAME x\n")});
    ASSERT_EQ(server.Error(), "");
    EXPECT_FALSE(OnlineHighscore_Init());
    EXPECT_FALSE(OnlineHighscore_Init());
}

TEST_F(OnlineServerTest, SubmitSendsTheQueryInOrderWithTheNameEncoded) {
    TestServer server({Answer(kStatus + "RESULT 4711\n")});
    ASSERT_EQ(server.Error(), "");
    // The check value travels as a signed number: 0xDEADBEEF is 3735928559, and less 4294967296
    // that is -559038737, as the query below shows.
    std::string check = ToString(static_cast<int>(0xDEADBEEFu));
    // The name holds a space, an ampersand that would otherwise split the query, and one byte
    // above 127, which must become a single %C4. The letter s also ends the hex escape; a hex
    // digit there would be read as part of it.
    EXPECT_TRUE(Submit("Bob & \xC4sa", check.c_str(), reply, &result));
    EXPECT_EQ(result, 4711);
    // The reply keeps the status line and headers, not just the body, so the parsers have to find
    // their lines behind them.
    EXPECT_EQ(std::string(reply), kStatus + "RESULT 4711\n");
    EXPECT_EQ(server.Requests(),
              std::vector<std::string>{"GET http://" + kHost +
                                       "/reg/hs.php?pv=6&hsv=2&gmav=1&gmiv=2&plyn=Bob%20%26%20%C4sa"
                                       "&plylp=0&plylpc=0&plys=12345&plysc=-559038737&dv=1&plyl=7" +
                                       kHeader});
}

TEST_F(OnlineServerTest, ListSendsTheIdAndGivesThePositionAndTheRows) {
    const std::string body = "RESULT 12\nNAME Bob\nSCORE 500\nLEVEL 3\nNAME Eve\nSCORE 400\n"
                             "LEVEL 2\n";
    TestServer server({Answer(kStatus + body)});
    ASSERT_EQ(server.Error(), "");
    EXPECT_TRUE(OnlineHighscore_List(ToString(-42).c_str(), reply, &result));
    EXPECT_EQ(result, 12);
    EXPECT_EQ(server.Requests(),
              std::vector<std::string>{"GET http://" + kHost + "/reg/hslist.php?hsv=2&hsid=-42" +
                                       kHeader});
    // One row more than the limit of 4 passed to the parser, all zeroed. The reply fills two rows,
    // so the third must still be invalid.
    OnlineScoreRow rows[5] = {};
    OnlineHighscore_ParseList(reply, rows, 4);
    EXPECT_STREQ(rows[0].name, "Bob");
    EXPECT_EQ(rows[1].score, 400u);
    EXPECT_EQ(rows[2].valid, 0);
}

TEST_F(OnlineServerTest, ARefusedSubmitCarriesTheServersErrorTexts) {
    TestServer server({Answer(kStatus + "RESULT 0\nERROR_ENG1:NAME IS TAKEN\r\n"
                                        "ERROR_SWE1:NAMNET \xC4R TAGET\r\n")});
    ASSERT_EQ(server.Error(), "");
    // The exchange itself works, but RESULT 0 makes the call return false. The reply stays in the
    // buffer, which is what lets the error texts be looked up afterwards.
    EXPECT_FALSE(Submit("Bob", "1", reply, &result));
    EXPECT_EQ(result, 0);
    char text[ONLINE_ERROR_TEXT_SIZE];
    ASSERT_TRUE(OnlineHighscore_FindErrorText(reply, "ERROR_SWE1", text));
    // The text stops before the carriage return, so no line end reaches the screen.
    EXPECT_STREQ(text, "NAMNET \xC4R TAGET");
    // ERROR_ENG1 is in the reply and differs only in its last character, so the key has to match
    // in full.
    EXPECT_FALSE(OnlineHighscore_FindErrorText(reply, "ERROR_ENG2", text));
}

TEST_F(OnlineServerTest, AHostThatDoesNotResolveEndsTheInitBeforeItsWait) {
    // Without the host line the name has no address. The next SetUp writes the line back.
    WriteHosts("");
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(OnlineHighscore_Init());
    EXPECT_LT(MsSince(start), HIGHSCORE_INIT_WAIT_MS);
    start = Clock::now();
    EXPECT_FALSE(OnlineHighscore_List("1", reply, &result));
    EXPECT_LT(MsSince(start), HIGHSCORE_INIT_WAIT_MS);
    // A failed request leaves an empty string and 0, not the old contents or the -1 from the
    // fixture.
    EXPECT_STREQ(reply, "");
    EXPECT_EQ(result, 0);
}

TEST_F(OnlineServerTest, AServerThatNeverAnswersEndsTheInitAtItsWait) {
    TestServer server({Silent()});
    ASSERT_EQ(server.Error(), "");
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(OnlineHighscore_Init());
    EXPECT_GE(MsSince(start), HIGHSCORE_INIT_WAIT_MS);
    EXPECT_LT(MsSince(start), HIGHSCORE_INIT_WAIT_MS + kSlackMs);
}

TEST_F(OnlineServerTest, ALateWorkerCountsForNoLaterAttempt) {
    // The late answer comes 300 ms after the init wait; the 500 leaves a margin over that, so the
    // worker has not given up by then.
    static_assert(HIGHSCORE_WORKER_TIMEOUT_MS > HIGHSCORE_INIT_WAIT_MS + 500,
                  "the first worker must still be reading when its answer comes");
    Behaviour late = Answer(kStatus + "RESULT 1\n");
    late.delayMs = HIGHSCORE_INIT_WAIT_MS + 300;
    // The behaviours serve the connections in order: a good answer, one that comes too late, and
    // silence.
    TestServer server({Answer(kStatus + "RESULT 1\n"), late, Silent()});
    ASSERT_EQ(server.Error(), "");
    EXPECT_TRUE(OnlineHighscore_Init());
    // Its worker gets its 1 while the next attempt waits.
    EXPECT_FALSE(OnlineHighscore_Init());
    // This attempt's own connection stays silent, so a true here could only come from the late
    // worker's 1 or from the first success.
    EXPECT_FALSE(OnlineHighscore_Init());
    // Proves that the late answer did go out; otherwise the test could pass without the case it is
    // about.
    EXPECT_EQ(server.Delivered(), 2);
}

TEST_F(OnlineServerTest, FreeingTheModuleWaitsForAWorkerThatStillRuns) {
    TestServer server({Silent()});
    ASSERT_EQ(server.Error(), "");
    EXPECT_FALSE(OnlineHighscore_Init());
    // The init gave up, but its worker still holds the connection. Had it ended already, the free
    // below would have nothing to wait for.
    EXPECT_EQ(server.Ended(), 0);
    Clock::time_point start = Clock::now();
    GameModule_Free();
    EXPECT_LT(MsSince(start), HIGHSCORE_WORKER_TIMEOUT_MS + kSlackMs);
    // The worker closed its connection before FreeGameDLL returned.
    for (int i = 0; i < 300 && server.Ended() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The server sees the close on its own time, hence the polling of up to 3 s (300 times 10 ms).
    EXPECT_EQ(server.Ended(), 1);
}

// ---- Replies on a connection the server keeps open ------------------------------------------

// Well inside every time-out, so that a reply taken at once cannot pass for one taken at its end.
const long long kAtOnceMs = 1500;

TEST_F(OnlineServerTest, AKeptOpenReplyWithItsLengthIsTakenAtOnce) {
    const std::string list = "RESULT 12\nNAME Bob\nSCORE 500\nLEVEL 3\n";
    // The server does not hang up, so the client must stop reading at the announced length instead
    // of waiting for the close.
    TestServer server({KeptOpen(WithLength("RESULT 1\n")), KeptOpen(WithLength("RESULT 4711\n")),
                       KeptOpen(WithLength(list))});
    ASSERT_EQ(server.Error(), "");
    Clock::time_point start = Clock::now();
    EXPECT_TRUE(OnlineHighscore_Init());
    EXPECT_LT(MsSince(start), kAtOnceMs) << "init";

    // The clock starts afresh for each request, so a slow one cannot hide behind a fast one.
    start = Clock::now();
    EXPECT_TRUE(Submit("Bob", "1", reply, &result));
    EXPECT_LT(MsSince(start), kAtOnceMs) << "submit";
    EXPECT_EQ(result, 4711);
    EXPECT_EQ(std::string(reply), WithLength("RESULT 4711\n"));

    start = Clock::now();
    EXPECT_TRUE(OnlineHighscore_List("4711", reply, &result));
    EXPECT_LT(MsSince(start), kAtOnceMs) << "list";
    EXPECT_EQ(result, 12);
    OnlineScoreRow rows[5] = {};
    OnlineHighscore_ParseList(reply, rows, 4);
    EXPECT_STREQ(rows[0].name, "Bob");
    EXPECT_EQ(rows[0].score, 500u);

    // The client closed each connection itself.
    for (int i = 0; i < 300 && server.Ended() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.Ended(), 3);
}

TEST_F(OnlineServerTest, AKeptOpenInitReplyWithoutALengthIsNoReply) {
    // The same bytes count as success when the server closes after them. Here RESULT 1 has
    // arrived, but nothing marks the end of the reply, so the init waits out its time.
    TestServer server({KeptOpen(kStatus + "RESULT 1\n")});
    ASSERT_EQ(server.Error(), "");
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(OnlineHighscore_Init());
    EXPECT_GE(MsSince(start), HIGHSCORE_INIT_WAIT_MS);
}

// ---- Faulty servers -----------------------------------------------------------------------

struct Fault {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores. The test also picks its extra checks by it.
    const char* name;
    // When false, no server is started and the connection is refused.
    bool listening;
    Behaviour behaviour;
    bool list; // the list request, else the submit
    // The expected number. Anything but 0 also means that the call must return true.
    int result;
    // The reply the client keeps, or null for "whatever the server sent".
    const char* reply;
    size_t replyLength; // checked when reply is null; 0: not checked
    // When true, the call must last at least the request time-out; when false, it must end before
    // it.
    bool waitsForTheTimeOut;
};

// Bytes of every value but NUL, so the whole buffer is text.
std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    // A fixed start value gives the same bytes on every run.
    uint32_t v = 12345;
    for (char& c : bytes) {
        v = v * 1103515245u + 12345u;
        // The top byte of v is 0 to 255, the remainder 0 to 254, and adding 1 gives 1 to 255, so
        // NUL cannot occur. The first round has 211 on top and yields 212.
        c = char(1 + (v >> 24) % 255);
    }
    return bytes;
}

// Some data comes every second, so a limit on each single read would not trip. The 55 bytes would
// take almost a minute; only a limit on the whole request ends it.
Behaviour Slow() {
    Behaviour b = Answer(kStatus + "RESULT 17\n");
    b.chunk = 1;
    b.pauseMs = 1000;
    return b;
}

Behaviour ClosesAtOnce() {
    Behaviour b;
    // The connection closes with the request unread and nothing sent.
    b.readRequest = false;
    return b;
}

Behaviour Split() {
    Behaviour b = Answer(kStatus + "RESULT 17\n");
    // Cuts the 55 bytes into eight pieces. The seventh ends at byte 49, which splits the result
    // line into "RESU" and "LT 17", so the client must join the pieces before it parses.
    b.chunk = 7;
    b.pauseMs = 150;
    return b;
}

Behaviour KeptOpenInPieces() {
    Behaviour b = KeptOpen(WithLength("RESULT 17\n"));
    // Seven bytes are fewer than the name of the length header, so the length too can be read only
    // after joining pieces.
    b.chunk = 7;
    b.pauseMs = 100;
    return b;
}

// The body has 10 bytes but 11 are announced. The last one never comes, so the request runs into
// its time-out and the reply is dropped.
const std::string kShortOfItsLength = "HTTP/1.0 200 OK\r\nContent-Length: 11\r\n\r\nRESULT 17\n";
// Announces more than the buffer holds: the buffer's worth is the reply.
const std::string kBeyondTheBuffer =
    "HTTP/1.0 200 OK\r\nContent-Length: 999999999\r\n\r\nRESULT 17\n" + Garbage(1 << 17);

// Sent with no status line or headers, and still taken as a reply. The lines after the overlong
// name check that the parser finds its place again.
const std::string kLongName = "RESULT 9\nNAME " + std::string(200, 'N') + "\nSCORE 5\nLEVEL 1\n";

// A close ends a reply even when it is cut short: ClosesEarly keeps its 45 + 4 bytes and just
// finds no result. A time-out leaves an empty string instead. 2147483648 is one above the largest
// int and counts as 0. Lines may end in a bare line feed, but not in a bare carriage return.
const Fault kFaults[] = {
    {"Refused", false, {}, false, 0, "", 0, false},
    {"Silent", true, Silent(), false, 0, "", 0, true},
    {"SlowOneByteASecond", true, Slow(), false, 0, "", 0, true},
    {"ClosesAtOnce", true, ClosesAtOnce(), false, 0, "", 0, false},
    {"ClosesEarly", true, Answer(kStatus + "RESU"), false, 0, nullptr, kStatus.size() + 4, false},
    {"Garbage64K", true, Answer(Garbage(64 << 10)), false, 0, nullptr, 0, false},
    {"Garbage1M", true, Answer(Garbage(1 << 20)), true, 0, nullptr, 0, false},
    {"SplitWithPauses", true, Split(), false, 17, nullptr, kStatus.size() + 10, false},
    {"ResultOutOfRange", true, Answer(kStatus + "RESULT 2147483648\n"), false, 0, nullptr, 0,
     false},
    {"NameOf200Characters", true, Answer(kLongName), true, 9, nullptr, kLongName.size(), false},
    {"CrOnlyLineEnds", true, Answer("HTTP/1.0 200 OK\rContent-Type: text/plain\r\rRESULT 17\r"),
     false, 0, nullptr, 0, false},
    {"KeptOpenWithoutALength", true, KeptOpen(kStatus + "RESULT 17\n"), false, 0, "", 0, true},
    {"KeptOpenShortOfItsLength", true, KeptOpen(kShortOfItsLength), true, 0, "", 0, true},
    {"KeptOpenInPieces", true, KeptOpenInPieces(), false, 17, nullptr,
     WithLength("RESULT 17\n").size(), false},
    {"KeptOpenLengthBeyondTheBuffer", true, KeptOpen(kBeyondTheBuffer), true, 17, nullptr,
     size_t(ONLINE_REPLY_SIZE - 1), false},
    {"LfOnlyLineEnds", true, Answer("HTTP/1.0 200 OK\nContent-Type: text/plain\n\nRESULT 17\n"),
     false, 17, nullptr, 0, false},
};

// Lets a failure message show the row's name instead of its raw bytes. The test library finds it
// only in the namespace of Fault.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class OnlineServerFault : public OnlineServerTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(OnlineServerFault, NeverBlocksBeyondItsTimeOutsNorCrashes) {
    const Fault& fault = GetParam();
    std::unique_ptr<TestServer> server;
    if (fault.listening) {
        server = std::make_unique<TestServer>(std::vector<Behaviour>{fault.behaviour});
        ASSERT_EQ(server->Error(), "");
    }
    // Fills the buffer with text, so that a missing terminator or a reply left untouched shows up
    // below.
    std::memset(reply, 'x', sizeof reply);
    Clock::time_point start = Clock::now();
    bool answered =
        fault.list ? OnlineHighscore_List("3", reply, &result) : Submit("Bob", "1", reply, &result);
    long long took = MsSince(start);

    EXPECT_EQ(answered, fault.result != 0);
    EXPECT_EQ(result, fault.result);
    // Holds for every row, as connecting and reading have separate limits that can add up.
    EXPECT_LT(took, kRequestBoundMs + kSlackMs);
    if (fault.waitsForTheTimeOut) {
        EXPECT_GE(took, HIGHSCORE_REQUEST_TIMEOUT_MS);
    } else {
        EXPECT_LT(took, HIGHSCORE_REQUEST_TIMEOUT_MS);
    }
    size_t length = strnlen(reply, sizeof reply);
    ASSERT_LT(length, sizeof reply) << "the reply is not terminated";
    // An empty string is a real expectation here; only null passes on to the length check.
    if (fault.reply) {
        EXPECT_EQ(std::string(reply), fault.reply);
    } else if (fault.replyLength) {
        EXPECT_EQ(length, fault.replyLength);
    }
    // Whatever came, the list parser stays within its rows and their names.
    OnlineScoreRow rows[5] = {};
    OnlineHighscore_ParseList(reply, rows, 4);
    for (const OnlineScoreRow& row : rows)
        EXPECT_LT(strnlen(row.name, sizeof row.name), sizeof row.name);
    // The row beyond the limit must stay as it was.
    EXPECT_EQ(rows[4].valid, 0);
    if (std::string(fault.name) == "NameOf200Characters") {
        // The name is cut to 49 characters plus the terminator, and the score after it is still
        // read.
        EXPECT_EQ(std::string(rows[0].name), std::string(49, 'N'));
        EXPECT_EQ(rows[0].score, 5u);
    }
    if (std::string(fault.name).rfind("Garbage", 0) == 0) {
        // The buffer is full to its last byte but the terminator.
        EXPECT_EQ(length, size_t(ONLINE_REPLY_SIZE - 1));
        // What is kept is the beginning of what was sent, in order and without gaps.
        EXPECT_EQ(std::memcmp(reply, fault.behaviour.reply.data(), length), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OnlineServerFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
