// The online client against a real HTTP server on port 80 of the loopback, which the test runs
// in a private network and mount namespace of its own, with a hosts file that sends the
// server's host name there: the wire form of the three requests, the edge cases of the init
// wait and its workers, and a table of faulty servers.
#include "game_module.h"
#include "game_settings.h"
#include "online_highscore.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// ---- The private network ------------------------------------------------------------------

struct PrivateNetwork {
    std::string unavailable; // why there is none; empty when it is made
    TempDir* files = nullptr;
};

PrivateNetwork& Network() {
    static PrivateNetwork network;
    return network;
}

std::string HostsWith(const std::string& serverLine) {
    return "127.0.0.1 localhost\n" + serverLine;
}

void WriteHosts(const std::string& content) {
    std::ofstream(Network().files->File("hosts"), std::ios::trunc) << content;
}

bool BindFile(const std::string& source, const char* target, std::string* why) {
    if (mount(source.c_str(), target, nullptr, MS_BIND, nullptr) == 0)
        return true;
    *why = std::string("cannot bind-mount over ") + target + ": " + std::strerror(errno);
    return false;
}

// Made before any thread starts: a new mount namespace cannot be had once threads share the
// process's file-system data.
std::string MakePrivateNetwork() {
    if (geteuid() != 0)
        return "not running as root";
    if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    // Nothing mounted from here on may reach the machine's own mount namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP | IFF_RUNNING;
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    int err = errno;
    if (fd >= 0)
        close(fd);
    if (!up)
        return std::string("cannot bring the loopback up: ") + std::strerror(err);

    static TempDir files;
    Network().files = &files;
    WriteHosts(HostsWith(std::string("127.0.0.1 ") + HIGHSCORE_SERVER_HOST + "\n"));
    // Names the hosts file lacks fail at once: the only name server is a closed loopback port.
    files.Write("resolv.conf", "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n");
    std::string why;
    if (!BindFile(files.File("hosts"), "/etc/hosts", &why) ||
        !BindFile(files.File("resolv.conf"), "/etc/resolv.conf", &why))
        return why;
    return "";
}

class PrivateNetworkEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Network().unavailable = MakePrivateNetwork(); }
};

::testing::Environment* const g_networkEnvironment =
    ::testing::AddGlobalTestEnvironment(new PrivateNetworkEnvironment);

// ---- The test server ----------------------------------------------------------------------

// What the server does with one connection.
struct Behaviour {
    std::string reply;
    bool readRequest = true; // read the request before answering
    int delayMs = 0;         // before the first byte of the reply
    int chunk = 0;           // bytes per write; 0 writes the reply at once
    int pauseMs = 0;         // between writes
    bool hold = false;       // after the reply, keep the connection until the client closes
};

// HTTP/1.0 on port 80 of the loopback: records each request as it came, byte for byte, and
// answers each connection in a thread of its own by the behaviour for its number (the last one
// for every later connection).
class TestServer {
public:
    explicit TestServer(std::vector<Behaviour> behaviours) : m_behaviours(std::move(behaviours)) {
        if (pipe2(m_stop, O_CLOEXEC) != 0)
            return;
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(HIGHSCORE_SERVER_PORT);
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_listener, 16) != 0) {
            m_error = std::string("cannot listen on port 80: ") + std::strerror(errno);
            return;
        }
        m_acceptor = std::thread([this] { AcceptLoop(); });
    }

    ~TestServer() {
        m_stopping = true;
        char byte = 1;
        if (write(m_stop[1], &byte, 1) != 1)
            std::abort();
        if (m_acceptor.joinable())
            m_acceptor.join();
        for (std::thread& t : m_connections)
            t.join();
        close(m_listener);
        close(m_stop[0]);
        close(m_stop[1]);
    }

    const std::string& Error() const { return m_error; }

    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // Connections whose reply went out whole (those with an empty one do not count).
    int Delivered() const { return m_delivered; }
    // Connections that have ended, by the client's close or the server's.
    int Ended() const { return m_ended; }

private:
    // Waits up to ms for the stop signal or, when fd is given, for it to become readable:
    // false when the server stops.
    bool Wait(int ms, int fd = -1) {
        pollfd entries[2] = {{m_stop[0], POLLIN, 0}, {fd, POLLIN, 0}};
        Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            int left = int(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            int ready = poll(entries, fd >= 0 ? 2 : 1, left > 0 ? left : 0);
            if (ready < 0 && errno == EINTR)
                continue;
            if (entries[0].revents)
                return false;
            return true;
        }
    }

    void AcceptLoop() {
        int count = 0;
        while (Wait(60000, m_listener) && !m_stopping) {
            int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            const Behaviour& behaviour =
                m_behaviours[size_t(count) < m_behaviours.size() ? size_t(count)
                                                                 : m_behaviours.size() - 1];
            ++count;
            m_connections.emplace_back([this, connection, behaviour] {
                Serve(connection, behaviour);
                close(connection);
                ++m_ended;
            });
        }
    }

    void Serve(int connection, const Behaviour& behaviour) {
        if (behaviour.readRequest) {
            std::string request;
            char buffer[4096];
            while (request.find("\n\n") == std::string::npos && Wait(3000, connection)) {
                ssize_t n = read(connection, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
        }
        if (behaviour.delayMs && !Wait(behaviour.delayMs))
            return;
        size_t chunk = behaviour.chunk ? size_t(behaviour.chunk) : behaviour.reply.size();
        for (size_t at = 0; at < behaviour.reply.size(); at += chunk) {
            if (at > 0 && behaviour.pauseMs && !Wait(behaviour.pauseMs))
                return;
            size_t size = std::min(chunk, behaviour.reply.size() - at);
            size_t sent = 0;
            while (sent < size) {
                ssize_t n =
                    send(connection, behaviour.reply.data() + at + sent, size - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    return;
                sent += size_t(n);
            }
        }
        if (!behaviour.reply.empty())
            ++m_delivered;
        if (behaviour.hold) {
            char byte;
            while (Wait(60000, connection) && read(connection, &byte, 1) > 0) {
            }
        }
    }

    std::vector<Behaviour> m_behaviours;
    int m_stop[2] = {-1, -1};
    int m_listener = -1;
    std::string m_error;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::atomic<int> m_delivered{0};
    std::atomic<int> m_ended{0};
};

Behaviour Answer(const std::string& reply) {
    Behaviour b;
    b.reply = reply;
    return b;
}

Behaviour Silent() {
    Behaviour b;
    b.hold = true;
    return b;
}

const std::string kHost = HIGHSCORE_SERVER_HOST;
const std::string kHeader = " HTTP/1.0\nUser_Agent: TwkHighscore\n\n";
const std::string kStatus = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// The longest the game may stand still for one submit or list request.
const long long kRequestBoundMs = HIGHSCORE_CONNECT_TIMEOUT_MS + HIGHSCORE_REQUEST_TIMEOUT_MS;
// Slack for a loaded machine.
const long long kSlackMs = 3000;

class OnlineServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Network().unavailable.empty())
            GTEST_SKIP() << "SKIPPED: no private network namespace for the high-score server ("
                         << Network().unavailable << ")";
        WriteHosts(HostsWith("127.0.0.1 " + kHost + "\n"));
    }
    // Every worker must have ended before the test's server goes.
    void TearDown() override { OnlineHighscore_Shutdown(); }

    bool Submit(const char* name, const char* plysc, char* reply, int* result) {
        return OnlineHighscore_Submit("6", "1", "2", name, "0", "0", "12345", plysc, "1", "7",
                                      reply, result);
    }

    char reply[ONLINE_REPLY_SIZE];
    int result = -1;
};

TEST_F(OnlineServerTest, InitSendsItsRequestAndTakesResultOne) {
    TestServer server({Answer(kStatus + "RESULT 1\n")});
    ASSERT_EQ(server.Error(), "");
    EXPECT_TRUE(OnlineHighscore_Init());
    EXPECT_EQ(server.Requests(),
              std::vector<std::string>{"GET http://" + kHost + "/reg/hsinit.php" + kHeader});
}

TEST_F(OnlineServerTest, InitTakesNoOtherResult) {
    TestServer server({Answer(kStatus + "RESULT 2\n"), Answer(kStatus + "NAME x\n")});
    ASSERT_EQ(server.Error(), "");
    EXPECT_FALSE(OnlineHighscore_Init());
    EXPECT_FALSE(OnlineHighscore_Init());
}

TEST_F(OnlineServerTest, SubmitSendsTheQueryInOrderWithTheNameEncoded) {
    TestServer server({Answer(kStatus + "RESULT 4711\n")});
    ASSERT_EQ(server.Error(), "");
    std::string check = ToString(static_cast<int>(0xDEADBEEFu));
    EXPECT_TRUE(Submit("Bob & \xC4sa", check.c_str(), reply, &result));
    EXPECT_EQ(result, 4711);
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
    EXPECT_FALSE(Submit("Bob", "1", reply, &result));
    EXPECT_EQ(result, 0);
    char text[ONLINE_ERROR_TEXT_SIZE];
    ASSERT_TRUE(OnlineHighscore_FindErrorText(reply, "ERROR_SWE1", text));
    EXPECT_STREQ(text, "NAMNET \xC4R TAGET");
    EXPECT_FALSE(OnlineHighscore_FindErrorText(reply, "ERROR_ENG2", text));
}

TEST_F(OnlineServerTest, AHostThatDoesNotResolveEndsTheInitBeforeItsWait) {
    WriteHosts(HostsWith(""));
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(OnlineHighscore_Init());
    EXPECT_LT(MsSince(start), HIGHSCORE_INIT_WAIT_MS);
    start = Clock::now();
    EXPECT_FALSE(OnlineHighscore_List("1", reply, &result));
    EXPECT_LT(MsSince(start), HIGHSCORE_INIT_WAIT_MS);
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
    static_assert(HIGHSCORE_WORKER_TIMEOUT_MS > HIGHSCORE_INIT_WAIT_MS + 500,
                  "the first worker must still be reading when its answer comes");
    Behaviour late = Answer(kStatus + "RESULT 1\n");
    late.delayMs = HIGHSCORE_INIT_WAIT_MS + 300;
    TestServer server({Answer(kStatus + "RESULT 1\n"), late, Silent()});
    ASSERT_EQ(server.Error(), "");
    EXPECT_TRUE(OnlineHighscore_Init());
    // Its worker gets its 1 while the next attempt waits.
    EXPECT_FALSE(OnlineHighscore_Init());
    EXPECT_FALSE(OnlineHighscore_Init());
    EXPECT_EQ(server.Delivered(), 2);
}

TEST_F(OnlineServerTest, FreeingTheModuleWaitsForAWorkerThatStillRuns) {
    TestServer server({Silent()});
    ASSERT_EQ(server.Error(), "");
    EXPECT_FALSE(OnlineHighscore_Init());
    EXPECT_EQ(server.Ended(), 0);
    Clock::time_point start = Clock::now();
    GameModule_Free();
    EXPECT_LT(MsSince(start), HIGHSCORE_WORKER_TIMEOUT_MS + kSlackMs);
    // The worker closed its connection before FreeGameDLL returned.
    for (int i = 0; i < 300 && server.Ended() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.Ended(), 1);
}

// ---- Faulty servers -----------------------------------------------------------------------

struct Fault {
    const char* name;
    bool listening;
    Behaviour behaviour;
    bool list; // the list request, else the submit
    int result;
    // The reply the client keeps, or null for "whatever the server sent".
    const char* reply;
    size_t replyLength; // checked when reply is null; 0: not checked
    bool waitsForTheTimeOut;
};

// Bytes of every value but NUL, so the whole buffer is text.
std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t v = 12345;
    for (char& c : bytes) {
        v = v * 1103515245u + 12345u;
        c = char(1 + (v >> 24) % 255);
    }
    return bytes;
}

Behaviour Slow() {
    Behaviour b = Answer(kStatus + "RESULT 17\n");
    b.chunk = 1;
    b.pauseMs = 1000;
    return b;
}

Behaviour ClosesAtOnce() {
    Behaviour b;
    b.readRequest = false;
    return b;
}

Behaviour Split() {
    Behaviour b = Answer(kStatus + "RESULT 17\n");
    b.chunk = 7;
    b.pauseMs = 150;
    return b;
}

const std::string kLongName = "RESULT 9\nNAME " + std::string(200, 'N') + "\nSCORE 5\nLEVEL 1\n";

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
    {"LfOnlyLineEnds", true, Answer("HTTP/1.0 200 OK\nContent-Type: text/plain\n\nRESULT 17\n"),
     false, 17, nullptr, 0, false},
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class OnlineServerFault : public OnlineServerTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(OnlineServerFault, NeverBlocksBeyondItsTimeOutsNorCrashes) {
    const Fault& fault = GetParam();
    std::unique_ptr<TestServer> server;
    if (fault.listening) {
        server = std::make_unique<TestServer>(std::vector<Behaviour>{fault.behaviour});
        ASSERT_EQ(server->Error(), "");
    }
    std::memset(reply, 'x', sizeof reply);
    Clock::time_point start = Clock::now();
    bool answered =
        fault.list ? OnlineHighscore_List("3", reply, &result) : Submit("Bob", "1", reply, &result);
    long long took = MsSince(start);

    EXPECT_EQ(answered, fault.result != 0);
    EXPECT_EQ(result, fault.result);
    EXPECT_LT(took, kRequestBoundMs + kSlackMs);
    if (fault.waitsForTheTimeOut) {
        EXPECT_GE(took, HIGHSCORE_REQUEST_TIMEOUT_MS);
    }
    size_t length = strnlen(reply, sizeof reply);
    ASSERT_LT(length, sizeof reply) << "the reply is not terminated";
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
    EXPECT_EQ(rows[4].valid, 0);
    if (std::string(fault.name) == "NameOf200Characters") {
        EXPECT_EQ(std::string(rows[0].name), std::string(49, 'N'));
        EXPECT_EQ(rows[0].score, 5u);
    }
    if (std::string(fault.name).rfind("Garbage", 0) == 0) {
        // The buffer is full to its last byte but the terminator.
        EXPECT_EQ(length, size_t(ONLINE_REPLY_SIZE - 1));
        EXPECT_EQ(std::memcmp(reply, fault.behaviour.reply.data(), length), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OnlineServerFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
