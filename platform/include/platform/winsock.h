// The Windows Sockets calls the online high-score client uses, declared here for Linux and
// implemented over POSIX sockets, with the layer's own calls where a Windows call would block
// without bound: IPv4 name look-up, connect, send and receive, each with a time-out.
#pragma once

#include "platform/platform_export.h"
#include "platform/win32.h"

#include <netinet/in.h>

#include <cstdint>

typedef uintptr_t SOCKET;
#define INVALID_SOCKET ((SOCKET) ~(uintptr_t)0)
#define SOCKET_ERROR (-1)

typedef struct sockaddr_in SOCKADDR_IN;

inline WORD MAKEWORD(BYTE low, BYTE high) { return (WORD)(low | (WORD)high << 8); }

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};

// Error codes, as WSAGetLastError gives them.
#define WSAEINTR 10004
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSASYSCALLFAILED 10107
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_RECOVERY 11003
#define WSANO_DATA 11004

extern "C" {
// Only version 2.x is supported (2.2 is granted); every other request fails loudly with
// WSAVERNOTSUPPORTED. Each successful start needs one WSACleanup.
PLATFORM_API int WSAStartup(WORD versionRequested, WSADATA* data);
// 0, or SOCKET_ERROR with WSANOTINITIALISED when there is no start left to end.
PLATFORM_API int WSACleanup();
// The calling thread's error of its last failed socket call.
PLATFORM_API int WSAGetLastError();
// 0, or SOCKET_ERROR with WSAENOTSOCK for INVALID_SOCKET or a socket already closed.
PLATFORM_API int closesocket(SOCKET socket);
}

namespace platform {

// Time-outs are milliseconds from the call; a negative one is refused loudly (WSAEINVAL).

// The first IPv4 address of the host (getaddrinfo, thread-safe) with the port in network byte
// order. False with WSAHOST_NOT_FOUND, WSATRY_AGAIN or WSANO_RECOVERY when the name does not
// resolve, WSANOTINITIALISED without WSAStartup.
PLATFORM_API bool Socket_ResolveIPv4(const char* host, uint16_t port, SOCKADDR_IN* address);

// A TCP stream socket connected to the address within the time-out, or INVALID_SOCKET
// (WSAETIMEDOUT, WSAECONNREFUSED, ...). The socket is never inherited by started programs and
// never blocks: the calls below wait for it with their own time-outs.
PLATFORM_API SOCKET Socket_Connect(const SOCKADDR_IN* address, int timeoutMs);

// Sends all length bytes, as many writes as it takes, within the time-out; a peer that has gone
// is an error (WSAECONNRESET), never a signal. length, or SOCKET_ERROR (WSAETIMEDOUT, ...).
PLATFORM_API int Socket_Send(SOCKET socket, const void* data, int length, int timeoutMs);

// Waits up to the time-out for data, then reads once: the bytes read (at most capacity), 0 when
// the peer has closed, or SOCKET_ERROR (WSAETIMEDOUT when nothing came in time).
PLATFORM_API int Socket_Receive(SOCKET socket, void* buffer, int capacity, int timeoutMs);

} // namespace platform
