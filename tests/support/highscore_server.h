// The high-score server of the tests: a private network and mount namespace made by the test
// process (as root), in which the loopback is up and a hosts file of the test's own sends the
// game's server host name to 127.0.0.1, and an HTTP/1.0 server on port 80 of that loopback that
// records each request and answers each connection as it is told. The product runs unchanged.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Registers the namespace as a GoogleTest environment, so it is made before any thread starts
// (a new mount namespace cannot be had once threads share the process's file-system data).
// Every process the test starts afterwards, the real program included, shares it.
void UsePrivateNetwork();
// Why there is no private network (not root, no namespaces, ...); empty when there is one.
const std::string& PrivateNetworkUnavailable();
// The hosts file of the namespace: "127.0.0.1 localhost" and then the line given.
void WriteHosts(const std::string& serverLine);
// The line that sends the game's server host name to the loopback.
std::string ServerHostLine();

// What the server does with one connection.
struct Behaviour {
    std::string reply;
    bool readRequest = true; // read the request before answering
    int delayMs = 0;         // before the first byte of the reply
    int chunk = 0;           // bytes per write; 0 writes the reply at once
    int pauseMs = 0;         // between writes
    bool hold = false;       // after the reply, keep the connection until the client closes
};

Behaviour Answer(const std::string& reply);
// Answers and keeps the connection until the client closes it.
Behaviour KeptOpen(const std::string& reply);
// Answers after a delay, then closes.
Behaviour Late(const std::string& reply, int delayMs);
// An HTTP/1.0 reply whose headers announce the body's length.
std::string WithLength(const std::string& body);
// Takes the connection and never answers.
Behaviour Silent();

// HTTP/1.0 on the game's server port of the loopback: records each request as it came, byte for
// byte, and answers each connection in a thread of its own by the behaviour for its number (the
// last one for every later connection).
class TestServer {
public:
    explicit TestServer(std::vector<Behaviour> behaviours);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Why the server does not listen; empty when it does.
    const std::string& Error() const { return m_error; }

    std::vector<std::string> Requests();
    // Connections whose reply went out whole (those with an empty one do not count).
    int Delivered() const { return m_delivered; }
    // Connections that have ended, by the client's close or the server's.
    int Ended() const { return m_ended; }

private:
    bool Wait(int ms, int fd = -1);
    void AcceptLoop();
    void Serve(int connection, const Behaviour& behaviour);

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
