// Windows Sockets over POSIX on real loopback sockets: start and clean-up, per-thread errors,
// IPv4 look-up, connect, send and receive with their time-outs, and the calls refused loudly.
#include "platform/winsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The cast drops the fraction, so 299.9 ms counts as 299 and a check for at least 300 holds only
// once the full time has passed.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A listening loopback socket on a port of the system's choosing.
class Listener {
public:
    explicit Listener(int backlog = 8) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, which asks the system for a free one; getsockname below
        // then reads back the number it chose.
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, backlog);
        socklen_t size = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { Close(); }
    // A test may close the listener early and the destructor comes here again. The -1 makes the
    // second call do nothing, so a descriptor number reused in between is left alone.
    void Close() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    // Blocks until a connection is waiting. The caller owns the descriptor returned.
    int Accept() { return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }
    uint16_t Port() const { return port_; }
    // Built from the stored port and not from the socket, so it still gives the old address after
    // Close.
    SOCKADDR_IN Address() const {
        SOCKADDR_IN address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port_);
        return address;
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// Holds one start of Winsock around each test, with a listener that is ready before SetUp runs.
// Whatever a test leaves in s and peer is closed by TearDown, so a test that closes one itself
// must set it back to its empty value.
class WinsockTest : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    void TearDown() override {
        // The sockets go first, while the library is still started. A test that cleaned up once
        // too often would fail at the last check.
        CloseOurs();
        ClosePeer();
        EXPECT_EQ(WSACleanup(), 0);
    }

    // The platform's socket connected to the listener and, when accepted, the listener's end.
    void Connect(bool accept = true) {
        SOCKADDR_IN address = listener.Address();
        s = platform::Socket_Connect(&address, 2000);
        ASSERT_NE(s, INVALID_SOCKET);
        if (accept) {
            peer = listener.Accept();
            ASSERT_GE(peer, 0);
        }
    }
    void CloseOurs() {
        if (s != INVALID_SOCKET)
            closesocket(s);
        s = INVALID_SOCKET;
    }
    void ClosePeer() {
        if (peer >= 0)
            close(peer);
        peer = -1;
    }

    Listener listener;
    SOCKET s = INVALID_SOCKET;
    int peer = -1;
};

TEST(Winsock, StartGrantsTwoTwoAndEachStartNeedsOneCleanup) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    // A second start with another accepted version adds to the count: two starts allow two
    // clean-ups, and the third fails.
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(Winsock, OtherVersionsAndCallsBeforeTheStartFailLoudly) {
    WSADATA data;
    testing::internal::CaptureStderr();
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), WSAVERNOTSUPPORTED);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WSAStartup: not supported"),
              std::string::npos);
    // The refused start must not have been counted. This also needs every earlier test in the
    // process to have balanced its own starts.
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);

    SOCKADDR_IN address{};
    EXPECT_FALSE(platform::Socket_ResolveIPv4("localhost", 80, &address));
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(platform::Socket_Connect(&address, 100), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST_F(WinsockTest, ErrorsBelongToTheThreadThatMadeThem) {
    EXPECT_EQ(closesocket(INVALID_SOCKET), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    // The -1 tells a thread that never stored its result from one that read a clean 0. The join
    // comes before the check, so the value is complete when read.
    int seenElsewhere = -1;
    std::thread([&] { seenElsewhere = WSAGetLastError(); }).join();
    EXPECT_EQ(seenElsewhere, 0);
}

TEST_F(WinsockTest, ResolvesAnIPv4AddressWithThePortInNetworkOrder) {
    SOCKADDR_IN address{};
    ASSERT_TRUE(platform::Socket_ResolveIPv4("localhost", 80, &address));
    EXPECT_EQ(address.sin_family, AF_INET);
    EXPECT_EQ(address.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    // Port 80 is 0x0050, stored as the bytes 00 50; a little-endian machine reads that field as
    // 20480.
    EXPECT_EQ(address.sin_port, htons(80));
}

TEST_F(WinsockTest, ConnectsWithASocketThatNeitherBlocksNorIsInherited) {
    ASSERT_NO_FATAL_FAILURE(Connect(false));
    // The SOCKET value is the POSIX descriptor itself, so fcntl can look at its flags directly.
    int fd = int(s);
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK);
    EXPECT_EQ(closesocket(s), 0);
    // Nothing may open a descriptor between the two closes, or the number could be in use again
    // and the second would succeed.
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    s = INVALID_SOCKET;
}

TEST_F(WinsockTest, ARefusedConnectionFailsAtOnce) {
    SOCKADDR_IN address = listener.Address();
    listener.Close();
    Clock::time_point start = Clock::now();
    EXPECT_EQ(platform::Socket_Connect(&address, 5000), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    // The bound lies below the 5000 ms limit, so a refusal reported only after waiting out the
    // limit would fail.
    EXPECT_LT(MsSince(start), 4000);
}

TEST_F(WinsockTest, AConnectionThatIsNeverTakenEndsAtItsTimeOut) {
    // A listener with a full backlog lets new connections hang unanswered.
    Listener full(0);
    SOCKADDR_IN address = full.Address();
    std::vector<SOCKET> held;
    // This s hides the fixture's, which stays INVALID_SOCKET, so TearDown closes none of these
    // sockets.
    SOCKET s = platform::Socket_Connect(&address, 300);
    // How many connections fit a backlog of 0 is up to the system, so up to eight are held open to
    // keep their places until one attempt fails.
    for (int i = 0; i < 8 && s != INVALID_SOCKET; ++i) {
        held.push_back(s);
        s = platform::Socket_Connect(&address, 300);
    }
    ASSERT_EQ(s, INVALID_SOCKET) << "the backlog never filled";
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    // The queue is known to be full by now, so this attempt is the one that is timed.
    Clock::time_point start = Clock::now();
    EXPECT_EQ(platform::Socket_Connect(&address, 300), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    EXPECT_GE(MsSince(start), 300);
    EXPECT_LT(MsSince(start), 5000);
    for (SOCKET h : held)
        closesocket(h);
}

TEST_F(WinsockTest, SendGetsEveryByteOutThroughAFullBuffer) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Far more than the socket buffers hold, so the send must wait and go on several times.
    std::vector<char> data(8 << 20);
    // As 7 is odd, the pattern runs through all 256 byte values before repeating, so most lost or
    // shifted pieces show up in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    std::vector<char> got;
    // The peer must be drained while the send runs; otherwise the buffers fill and the send can
    // only time out.
    std::thread reader([&] {
        char chunk[65536];
        ssize_t n;
        while ((n = read(peer, chunk, sizeof chunk)) > 0)
            got.insert(got.end(), chunk, chunk + n);
    });
    EXPECT_EQ(platform::Socket_Send(s, data.data(), int(data.size()), 20000), int(data.size()));
    // The reader stops when read returns 0, which needs our end closed. Joining first would wait
    // for ever.
    CloseOurs();
    reader.join();
    EXPECT_TRUE(got == data);
}

TEST_F(WinsockTest, SendToAPeerThatNeverReadsEndsAtItsTimeOut) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    std::vector<char> data(64 << 20);
    Clock::time_point start = Clock::now();
    // Some bytes do go out before the buffers fill, yet the result is SOCKET_ERROR and not the
    // partial count.
    EXPECT_EQ(platform::Socket_Send(s, data.data(), int(data.size()), 300), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    EXPECT_GE(MsSince(start), 300);
    EXPECT_LT(MsSince(start), 5000);
}

TEST_F(WinsockTest, SendToAPeerThatHasGoneIsAnErrorNotASignal) {
    // A SIGPIPE would end this test program.
    ASSERT_NO_FATAL_FAILURE(Connect());
    ClosePeer();
    std::vector<char> data(1 << 20);
    int result = 0;
    // The first send may succeed, since the system can take bytes before the peer's reset arrives.
    // Repeating it gives the reset time to show.
    for (int i = 0; i < 20 && result != SOCKET_ERROR; ++i)
        result = platform::Socket_Send(s, data.data(), int(data.size()), 2000);
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST_F(WinsockTest, ReceiveTellsDataCloseAndTimeOut) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    char buffer[16];

    Clock::time_point start = Clock::now();
    // A time-out leaves the connection usable: the same socket receives data just below.
    EXPECT_EQ(platform::Socket_Receive(s, buffer, sizeof buffer, 200), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    EXPECT_GE(MsSince(start), 200);

    ASSERT_EQ(write(peer, "RESULT 17\n", 10), 10);
    // Ten bytes are waiting and six are asked for, so four stay queued. The next call has room for
    // 16 and returns those 4 without waiting for more.
    EXPECT_EQ(platform::Socket_Receive(s, buffer, 6, 2000), 6);
    EXPECT_EQ(std::string(buffer, 6), "RESULT");
    EXPECT_EQ(platform::Socket_Receive(s, buffer, sizeof buffer, 2000), 4);
    EXPECT_EQ(std::string(buffer, 4), " 17\n");
    ClosePeer();
    // An orderly close gives 0, which keeps it apart from the SOCKET_ERROR of a time-out.
    EXPECT_EQ(platform::Socket_Receive(s, buffer, sizeof buffer, 2000), 0);
}

TEST_F(WinsockTest, UnsupportedArgumentsAreRefusedLoudly) {
    SOCKADDR_IN address = listener.Address();
    char buffer[4];
    struct Case {
        const char* call;
        std::function<bool()> refused;
        int error;
    };
    // The socket is truly connected, so the send and receive cases can fail only for their
    // arguments.
    ASSERT_NO_FATAL_FAILURE(Connect(false));
    const Case cases[] = {
        {"Socket_Connect", [&] { return platform::Socket_Connect(&address, -1) == INVALID_SOCKET; },
         WSAEINVAL},
        {"Socket_Send", [&] { return platform::Socket_Send(s, buffer, 4, -5) == SOCKET_ERROR; },
         WSAEINVAL},
        {"Socket_Send", [&] { return platform::Socket_Send(s, buffer, -1, 100) == SOCKET_ERROR; },
         WSAEFAULT},
        {"Socket_Receive",
         [&] { return platform::Socket_Receive(s, buffer, 0, 100) == SOCKET_ERROR; }, WSAEFAULT},
        {"Socket_ResolveIPv4", [&] { return !platform::Socket_ResolveIPv4(nullptr, 80, &address); },
         WSAEFAULT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Captured afresh for each case, so a message from one call cannot satisfy the check of
        // the next.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(c.refused());
        EXPECT_EQ(WSAGetLastError(), c.error);
        EXPECT_NE(
            testing::internal::GetCapturedStderr().find(std::string(c.call) + ": not supported"),
            std::string::npos);
    }
}

} // namespace
