// Windows Sockets over POSIX sockets: the start count, per-thread errors, and connect, send and
// receive on non-blocking sockets that wait with poll for at most their time-outs.
#include "platform/winsock.h"

#include "platform_internal.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// Gives the program Winsock-style calls on POSIX sockets. WSAStartup and WSACleanup keep a count
// that resolving and connecting require to be above zero. Connect, send and receive each fix one
// deadline at the start, try the system call first and enter WaitFor only when it would block, so
// the time-out covers the whole call. Failures of the socket calls leave a Winsock code in
// t_lastError, which WSAGetLastError reads on the same thread.
std::mutex g_startMutex;
// Guarded by g_startMutex.
int g_starts = 0;
// Success does not clear it, so it has meaning only right after a failed call on this thread.
thread_local int t_lastError = 0;

// Lets a caller record the error and return SOCKET_ERROR in one statement; functions with another
// result type set the code and return their own value.
int Fail(int error) {
    t_lastError = error;
    return SOCKET_ERROR;
}

// Several errno values share one code: EPIPE, from sending on a broken connection, reads as a
// reset. Values without a case become WSASYSCALLFAILED.
int ErrorFromErrno(int err) {
    switch (err) {
    case EINTR:
        return WSAEINTR;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EAGAIN:
    case EINPROGRESS:
        return WSAEWOULDBLOCK;
    case EBADF:
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    default:
        return WSASYSCALLFAILED;
    }
}

bool Started() {
    std::lock_guard<std::mutex> lock(g_startMutex);
    return g_starts > 0;
}

bool ValidTimeout(const char* call, int timeoutMs) {
    if (timeoutMs >= 0)
        return true;
    Unsupported(call, "a negative time-out");
    t_lastError = WSAEINVAL;
    return false;
}

// The range is checked before the cast, so a large handle cannot be cut down to the number of some
// other open descriptor. The result is -1 for a handle that cannot be one.
int FileOf(SOCKET socket) {
    if (socket == INVALID_SOCKET || socket > (SOCKET)INT32_MAX)
        return -1;
    return (int)socket;
}

using Clock = std::chrono::steady_clock;

// Waits for the events until the deadline, through interruptions: 1 when they came (or the
// socket failed, which the next call tells), 0 at the deadline, -1 on an error of poll itself.
int WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // The remaining time is worked out anew on each pass, so interruptions do not lengthen the
        // wait. With 250.3 ms left poll gets 251; past the deadline it gets 0 and still looks
        // once, which makes a time-out of 0 a plain check.
        Clock::time_point now = Clock::now();
        // Rounded up, so the wait never ends before the deadline.
        long long ms = now < deadline
                           ? std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()
                           : 0;
        pollfd entry{fd, events, 0};
        // poll takes an int, so a longer wait is cut to INT32_MAX and continued by the loop.
        int ready = poll(&entry, 1, int(ms < INT32_MAX ? ms : INT32_MAX));
        if (ready > 0)
            return 1;
        if (ready == 0) {
            if (Clock::now() >= deadline)
                return 0;
            continue;
        }
        if (errno != EINTR)
            return -1;
    }
}

// Uses the steady clock, so setting the system time does not move a deadline.
Clock::time_point DeadlineIn(int timeoutMs) {
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

} // namespace

// Takes the first IPv4 result. The lookup has no time-out and blocks for as long as getaddrinfo
// does.
bool Socket_ResolveIPv4(const char* host, uint16_t port, SOCKADDR_IN* address) {
    if (!Started()) {
        t_lastError = WSANOTINITIALISED;
        return false;
    }
    if (!host || !address) {
        Unsupported("Socket_ResolveIPv4", "a null host or address");
        t_lastError = WSAEFAULT;
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int status = getaddrinfo(host, nullptr, &hints, &found);
    if (status != 0 || !found) {
        if (status == EAI_AGAIN)
            t_lastError = WSATRY_AGAIN;
        else if (status == EAI_FAIL || status == EAI_MEMORY || status == EAI_SYSTEM)
            t_lastError = WSANO_RECOVERY;
        else
            t_lastError = WSAHOST_NOT_FOUND;
        if (found)
            freeaddrinfo(found);
        return false;
    }
    std::memset(address, 0, sizeof *address);
    // Relies on SOCKADDR_IN having the layout of the system's IPv4 socket address.
    std::memcpy(address, found->ai_addr, sizeof *address);
    address->sin_family = AF_INET;
    // No service was passed to getaddrinfo, so the port is filled in here, in network byte order:
    // 80 is stored as bytes 00 50.
    address->sin_port = htons(port);
    freeaddrinfo(found);
    return true;
}

SOCKET Socket_Connect(const SOCKADDR_IN* address, int timeoutMs) {
    if (!Started()) {
        t_lastError = WSANOTINITIALISED;
        return INVALID_SOCKET;
    }
    if (!address) {
        Unsupported("Socket_Connect", "a null address");
        t_lastError = WSAEFAULT;
        return INVALID_SOCKET;
    }
    if (!ValidTimeout("Socket_Connect", timeoutMs))
        return INVALID_SOCKET;
    Clock::time_point deadline = DeadlineIn(timeoutMs);
    // The socket stays non-blocking for life; Socket_Send and Socket_Receive need that to keep
    // their time-outs. Close-on-exec keeps it out of programs started by exec.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        Fail(ErrorFromErrno(errno));
        return INVALID_SOCKET;
    }
    int error = 0;
    if (connect(fd, reinterpret_cast<const sockaddr*>(address), sizeof *address) != 0) {
        error = errno;
        // An interrupted connect goes on in the background just like one in progress, so both are
        // waited for and connect is not called again.
        if (error == EINPROGRESS || error == EINTR) {
            int ready = WaitFor(fd, POLLOUT, deadline);
            if (ready == 0) {
                error = ETIMEDOUT;
            } else if (ready < 0) {
                error = errno;
            } else {
                // Becoming writable only means the attempt has ended. SO_ERROR tells how, and
                // writes 0 into error on success.
                socklen_t size = sizeof error;
                if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                    error = errno;
            }
        }
    }
    if (error != 0) {
        // The cause is already held in error, so close cannot disturb it by changing errno.
        close(fd);
        Fail(ErrorFromErrno(error));
        return INVALID_SOCKET;
    }
    return (SOCKET)fd;
}

// Sends everything or fails: the result is length or SOCKET_ERROR, and after a failure the caller
// is not told how much had gone out. A length of 0 returns 0, even with null data.
int Socket_Send(SOCKET socket, const void* data, int length, int timeoutMs) {
    int fd = FileOf(socket);
    if (fd < 0)
        return Fail(WSAENOTSOCK);
    if (length < 0 || (!data && length > 0)) {
        Unsupported("Socket_Send", "a negative length or null data");
        return Fail(WSAEFAULT);
    }
    if (!ValidTimeout("Socket_Send", timeoutMs))
        return SOCKET_ERROR;
    Clock::time_point deadline = DeadlineIn(timeoutMs);
    const char* bytes = static_cast<const char*>(data);
    int sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL turns a broken connection into EPIPE instead of a SIGPIPE that would end
        // the process. If 600 of 1000 bytes are taken, the next pass offers the other 400.
        ssize_t n = send(fd, bytes + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return Fail(ErrorFromErrno(errno));
        int ready = WaitFor(fd, POLLOUT, deadline);
        if (ready == 0)
            return Fail(WSAETIMEDOUT);
        if (ready < 0)
            return Fail(ErrorFromErrno(errno));
    }
    return sent;
}

// Returns as soon as some bytes are there, so a caller wanting a fixed amount must loop. On a
// connected stream 0 means the peer has finished sending; a capacity of 0 is refused, so it cannot
// be mistaken for that.
int Socket_Receive(SOCKET socket, void* buffer, int capacity, int timeoutMs) {
    int fd = FileOf(socket);
    if (fd < 0)
        return Fail(WSAENOTSOCK);
    if (capacity <= 0 || !buffer) {
        Unsupported("Socket_Receive", "a buffer without room");
        return Fail(WSAEFAULT);
    }
    if (!ValidTimeout("Socket_Receive", timeoutMs))
        return SOCKET_ERROR;
    Clock::time_point deadline = DeadlineIn(timeoutMs);
    for (;;) {
        ssize_t n = recv(fd, buffer, size_t(capacity), 0);
        if (n >= 0)
            return int(n);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Fail(ErrorFromErrno(errno));
        int ready = WaitFor(fd, POLLIN, deadline);
        if (ready == 0)
            return Fail(WSAETIMEDOUT);
        if (ready < 0)
            return Fail(ErrorFromErrno(errno));
    }
}

} // namespace platform

using namespace platform;

extern "C" {

// The low byte holds the major version, so 0x0202 passes. Errors are returned directly and
// t_lastError is left alone. Each success needs its own WSACleanup.
int WSAStartup(WORD versionRequested, WSADATA* data) {
    if ((versionRequested & 0xFF) != 2) {
        Unsupported("WSAStartup", "versions other than 2.x");
        return WSAVERNOTSUPPORTED;
    }
    if (!data) {
        Unsupported("WSAStartup", "a null WSADATA");
        return WSAEFAULT;
    }
    std::memset(data, 0, sizeof *data);
    data->wVersion = MAKEWORD(2, 2);
    data->wHighVersion = MAKEWORD(2, 2);
    // The zeroed structure and the size less one keep both strings terminated.
    std::strncpy(data->szDescription, "POSIX sockets", sizeof data->szDescription - 1);
    std::strncpy(data->szSystemStatus, "Running", sizeof data->szSystemStatus - 1);
    std::lock_guard<std::mutex> lock(g_startMutex);
    ++g_starts;
    return 0;
}

// Only lowers the count; open sockets stay open.
int WSACleanup() {
    std::lock_guard<std::mutex> lock(g_startMutex);
    if (g_starts == 0)
        return Fail(WSANOTINITIALISED);
    --g_starts;
    return 0;
}

int WSAGetLastError() { return t_lastError; }

int closesocket(SOCKET socket) {
    int fd = FileOf(socket);
    if (fd < 0)
        return Fail(WSAENOTSOCK);
    // A socket is always closed, even when close reports an error: retrying could close a
    // descriptor another thread has just been given.
    if (close(fd) != 0 && errno == EBADF)
        return Fail(WSAENOTSOCK);
    return 0;
}

} // extern "C"
