// The tests' private network and their high-score server.
#include "support/highscore_server.h"

#include "game_settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct PrivateNetwork {
    std::string unavailable; // why there is none; empty when it is made
    TempDir* files = nullptr;
};

PrivateNetwork& Network() {
    static PrivateNetwork network;
    return network;
}

// Rewrites the file in place: the bind mount over /etc/hosts refers to this very file, so new
// content shows there at once, while a replacement file under the same name would not. Needs
// Network().files to be set.
void WriteHostsFile(const std::string& content) {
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
    // Needs root rights, hence the check above. The new network namespace starts with its loopback
    // down, so it has to be brought up below.
    if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    // Nothing mounted from here on may reach the machine's own mount namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The present flags are read first so that setting them adds to them instead of clearing the
    // others. Each later step is skipped after a failure, which leaves errno with the first error.
    bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP | IFF_RUNNING;
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    // Saved before close(), which may overwrite errno.
    int err = errno;
    if (fd >= 0)
        close(fd);
    if (!up)
        return std::string("cannot bring the loopback up: ") + std::strerror(err);

    // Static because Network() keeps a pointer to it after this function returns. The pointer must
    // be set before WriteHostsFile() uses it.
    static TempDir files;
    Network().files = &files;
    WriteHostsFile("127.0.0.1 localhost\n" + ServerHostLine());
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
    // A failure is stored rather than reported, so each test can ask PrivateNetworkUnavailable()
    // and decide for itself.
    void SetUp() override { Network().unavailable = MakePrivateNetwork(); }
};

} // namespace

void UsePrivateNetwork() {
    static bool registered = false;
    // GoogleTest takes ownership of the environment and would set up each one registered, so
    // repeated calls must add just one.
    if (!registered)
        ::testing::AddGlobalTestEnvironment(new PrivateNetworkEnvironment);
    registered = true;
}

const std::string& PrivateNetworkUnavailable() {
    static const std::string notMade = "the private network was never asked for";
    // No folder and no reason together mean that SetUp() has not run; a failed setup always leaves
    // a reason.
    if (!Network().files && Network().unavailable.empty())
        return notMade;
    return Network().unavailable;
}

void WriteHosts(const std::string& serverLine) {
    WriteHostsFile("127.0.0.1 localhost\n" + serverLine);
}

std::string ServerHostLine() { return std::string("127.0.0.1 ") + HIGHSCORE_SERVER_HOST + "\n"; }

Behaviour Answer(const std::string& reply) {
    Behaviour b;
    b.reply = reply;
    return b;
}

Behaviour KeptOpen(const std::string& reply) {
    Behaviour b = Answer(reply);
    b.hold = true;
    return b;
}

Behaviour Late(const std::string& reply, int delayMs) {
    Behaviour b = Answer(reply);
    b.delayMs = delayMs;
    return b;
}

// The length counts the bytes of the body alone: "abc" is announced as 3.
std::string WithLength(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The request is still read and recorded, but the empty reply leaves Delivered() unchanged.
Behaviour Silent() {
    Behaviour b;
    b.hold = true;
    return b;
}

// behaviours must hold at least one entry, as the last one serves all later connections. The
// accepting thread starts only once the socket listens, so a client may connect as soon as the
// constructor returns without an error.
TestServer::TestServer(std::vector<Behaviour> behaviours) : m_behaviours(std::move(behaviours)) {
    if (pipe2(m_stop, O_CLOEXEC) != 0)
        return;
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    // Lets a new server bind the port while closed connections of an earlier one still linger in
    // TIME_WAIT.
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

TestServer::~TestServer() {
    m_stopping = true;
    char byte = 1;
    // Nobody reads this byte, so the pipe stays readable and the one write wakes every thread in
    // Wait(), now or later.
    if (write(m_stop[1], &byte, 1) != 1)
        std::abort();
    // The acceptor goes first because it adds to m_connections; after its end the list can be
    // walked without a lock. The descriptors are closed last, when no thread uses them.
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread& t : m_connections)
        t.join();
    close(m_listener);
    close(m_stop[0]);
    close(m_stop[1]);
}

std::vector<std::string> TestServer::Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// False means that the server is stopping. True means that fd has something to report or that the
// time ran out; without an fd this is a pause that the destructor can cut short.
bool TestServer::Wait(int ms, int fd) {
    pollfd entries[2] = {{m_stop[0], POLLIN, 0}, {fd, POLLIN, 0}};
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Worked out anew on each pass, so an interrupted poll does not extend the wait. It is
        // clamped to 0 below because poll takes a negative timeout as endless.
        int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        int ready = poll(entries, fd >= 0 ? 2 : 1, left > 0 ? left : 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (entries[0].revents)
            return false;
        return true;
    }
}

void TestServer::AcceptLoop() {
    int count = 0;
    while (Wait(60000, m_listener) && !m_stopping) {
        int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // With two behaviours, connections 0 and 1 get entries 0 and 1, and connection 2 gets
        // entry 1 again.
        const Behaviour& behaviour =
            m_behaviours[size_t(count) < m_behaviours.size() ? size_t(count)
                                                             : m_behaviours.size() - 1];
        ++count;
        // The behaviour is captured by value, so the thread has its own copy. Ended() goes up
        // after the close, so a counted connection is already closed on this side.
        m_connections.emplace_back([this, connection, behaviour] {
            Serve(connection, behaviour);
            close(connection);
            ++m_ended;
        });
    }
}

void TestServer::Serve(int connection, const Behaviour& behaviour) {
    if (behaviour.readRequest) {
        std::string request;
        char buffer[4096];
        while (request.find("\n\n") == std::string::npos && Wait(3000, connection)) {
            ssize_t n = read(connection, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, size_t(n));
        }
        // Connection threads run side by side and Requests() may be called meanwhile. Whatever
        // arrived is recorded, even if the client closed early.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    if (behaviour.delayMs && !Wait(behaviour.delayMs))
        return;
    // A 10-byte reply with chunk 4 goes out as 4, 4 and 2 bytes with two pauses between them. An
    // empty reply gives a chunk of 0, but then the loop does not run.
    size_t chunk = behaviour.chunk ? size_t(behaviour.chunk) : behaviour.reply.size();
    for (size_t at = 0; at < behaviour.reply.size(); at += chunk) {
        if (at > 0 && behaviour.pauseMs && !Wait(behaviour.pauseMs))
            return;
        size_t size = std::min(chunk, behaviour.reply.size() - at);
        size_t sent = 0;
        while (sent < size) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client's
            // early close into an error here instead of a SIGPIPE that would end the test process.
            ssize_t n =
                send(connection, behaviour.reply.data() + at + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += size_t(n);
        }
    }
    // Counted before the hold, so a test can see the delivery while the connection is still open.
    if (!behaviour.reply.empty())
        ++m_delivered;
    if (behaviour.hold) {
        char byte;
        while (Wait(60000, connection) && read(connection, &byte, 1) > 0) {
        }
    }
}
