// The online high-score client: one connection per request, the init request's worker threads
// and the line scans of the replies.
#include "online_highscore.h"

#include "game_globals.h"
#include "game_settings.h"
#include "log_interface.h"
#include "platform/winsock.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

// The result of the latest init attempt; written by that attempt's worker only.
int g_hsInitResult = 0;

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
    Clock::time_point now = Clock::now();
    if (now >= deadline)
        return 0;
    return int(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
}

Clock::time_point DeadlineIn(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// Calls visit (line, length without the LF) for each line of text, from each line's first
// byte, until visit returns false or a line begins at the end of the text.
template <class Visit> void ForEachLine(const char* text, Visit visit) {
    if (!text)
        return;
    const size_t size = strnlen(text, ONLINE_REPLY_SIZE);
    size_t start = 0;
    while (start < size) {
        const void* lf = std::memchr(text + start, '\n', size - start);
        size_t end = lf ? size_t(static_cast<const char*>(lf) - text) : size;
        if (!visit(text + start, end - start) || !lf)
            return;
        start = end + 1;
    }
}

// After word and any white space within the line: true with the index of the next byte when
// that byte is inside the line.
bool AfterWord(const char* line, size_t length, const char* word, size_t* next) {
    size_t wordLength = std::strlen(word);
    if (length < wordLength || std::memcmp(line, word, wordLength) != 0)
        return false;
    size_t i = wordLength;
    while (i < length && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    *next = i;
    return i < length;
}

// "word %d" with the number in [low, high].
bool MatchNumber(const char* line, size_t length, const char* word, long long low, long long high,
                 long long* value) {
    size_t i = 0;
    if (!AfterWord(line, length, word, &i))
        return false;
    char first = line[i];
    if (!(first == '-' || first == '+' || (first >= '0' && first <= '9')))
        return false;
    // The reply is terminated and digits never run past the line's LF.
    const char* start = line + i;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// SCORE and LEVEL are unsigned: the server may write them either way, as the signed decimal of
// the bits or as the unsigned value.
bool MatchU32(const char* line, size_t length, const char* word, uint32_t* value) {
    long long v = 0;
    if (!MatchNumber(line, length, word, INT32_MIN, UINT32_MAX, &v))
        return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

// An ASCII name in any case.
bool IsName(const char* text, size_t length, const char* name) {
    return length == std::strlen(name) && strncasecmp(text, name, length) == 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A Content-Length value: digits between blanks, at most ONLINE_MAX_LENGTH_DIGITS of them; -1
// for anything else.
long long LengthValue(const char* text, size_t length) {
    size_t i = 0;
    while (i < length && IsBlank(text[i]))
        ++i;
    long long value = 0;
    int digits = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (++digits > ONLINE_MAX_LENGTH_DIGITS)
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    while (i < length && IsBlank(text[i]))
        ++i;
    return digits > 0 && i == length ? value : -1;
}

std::string RequestText(const std::string& pathAndQuery) {
    return std::string("GET http://") + HIGHSCORE_SERVER_HOST + pathAndQuery +
           " HTTP/1.0\nUser_Agent: TwkHighscore\n\n";
}

// One request's connection; closes what it opened, once, when it goes.
class CHighscoreConnection {
public:
    CHighscoreConnection() { std::memset(m_buffer, 0, sizeof m_buffer); }
    ~CHighscoreConnection() { Close(); }
    CHighscoreConnection(const CHighscoreConnection&) = delete;
    CHighscoreConnection& operator=(const CHighscoreConnection&) = delete;

    bool Connect();
    bool SendInit(Clock::time_point deadline) { return Send("/reg/hsinit.php", deadline); }
    bool SendSubmit(const char* pv, const char* gmav, const char* gmiv, const char* name,
                    const char* plylp, const char* plylpc, const char* plys, const char* plysc,
                    const char* dv, const char* plyl, Clock::time_point deadline);
    bool SendList(const char* id, Clock::time_point deadline) {
        return Send(std::string("/reg/hslist.php?hsv=2&hsid=") + id, deadline);
    }
    // Reads until the server closes, the body holds the length its headers announce, the
    // buffer is full or the deadline passes, then scans; a reply cut off by the deadline or a
    // failed connection counts as none. A server may keep the connection open after a reply
    // whose length it announced; bytes after that length that came with it are kept.
    void Poll(Clock::time_point deadline);
    void CopyReply(char* out) const { std::memcpy(out, m_buffer, sizeof m_buffer); }
    void CloseSocket();
    void Close();

    int result = 0;
    bool done = false;

private:
    bool Send(const std::string& pathAndQuery, Clock::time_point deadline);
    void Receive(Clock::time_point deadline);

    SOCKET m_socket = INVALID_SOCKET;
    bool m_started = false;
    SOCKADDR_IN m_address{};
    int m_received = 0;
    long long m_announced = ONLINE_SIZE_PENDING;
    bool m_complete = false;
    char m_buffer[ONLINE_REPLY_SIZE];
};

bool CHighscoreConnection::Connect() {
    result = 0;
    done = false;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return false;
    m_started = true;
    if (!platform::Socket_ResolveIPv4(HIGHSCORE_SERVER_HOST, HIGHSCORE_SERVER_PORT, &m_address)) {
        Close();
        return false;
    }
    m_socket = platform::Socket_Connect(&m_address, HIGHSCORE_CONNECT_TIMEOUT_MS);
    if (m_socket == INVALID_SOCKET) {
        Close();
        return false;
    }
    return true;
}

bool CHighscoreConnection::SendSubmit(const char* pv, const char* gmav, const char* gmiv,
                                      const char* name, const char* plylp, const char* plylpc,
                                      const char* plys, const char* plysc, const char* dv,
                                      const char* plyl, Clock::time_point deadline) {
    std::string query = std::string("/reg/hs.php?pv=") + pv + "&hsv=2&gmav=" + gmav +
                        "&gmiv=" + gmiv + "&plyn=" + OnlineHighscore_PercentEncode(name) +
                        "&plylp=" + plylp + "&plylpc=" + plylpc + "&plys=" + plys +
                        "&plysc=" + plysc + "&dv=" + dv + "&plyl=" + plyl;
    return Send(query, deadline);
}

bool CHighscoreConnection::Send(const std::string& pathAndQuery, Clock::time_point deadline) {
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_received = 0;
    m_announced = ONLINE_SIZE_PENDING;
    m_complete = false;
    std::string text = RequestText(pathAndQuery);
    if (platform::Socket_Send(m_socket, text.data(), int(text.size()), MsLeft(deadline)) !=
        int(text.size())) {
        done = true;
        CloseSocket();
        return false;
    }
    return true;
}

void CHighscoreConnection::Receive(Clock::time_point deadline) {
    int room = ONLINE_REPLY_SIZE - 1 - m_received;
    char* at = m_buffer + m_received;
    int got = platform::Socket_Receive(m_socket, at, room, MsLeft(deadline));
    if (got > 0) {
        m_received += got;
        // The headers can end only with a new line; once they have, their answer stands.
        if (m_announced == ONLINE_SIZE_PENDING && std::memchr(at, '\n', size_t(got)))
            m_announced = OnlineHighscore_AnnouncedSize(m_buffer, m_received);
        if (m_received == ONLINE_REPLY_SIZE - 1 ||
            (m_announced >= 0 && m_received >= m_announced)) {
            m_complete = true;
            done = true;
        }
        return;
    }
    m_complete = got == 0;
    done = true;
}

void CHighscoreConnection::Poll(Clock::time_point deadline) {
    while (!done && m_socket != INVALID_SOCKET)
        Receive(deadline);
    done = true;
    CloseSocket();
    if (!m_complete)
        m_received = 0;
    std::memset(m_buffer + m_received, 0, sizeof m_buffer - size_t(m_received));
    result = OnlineHighscore_ScanResult(m_buffer);
}

void CHighscoreConnection::CloseSocket() {
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    m_socket = INVALID_SOCKET;
}

void CHighscoreConnection::Close() {
    CloseSocket();
    if (m_started)
        WSACleanup();
    m_started = false;
}

// Submit and list on the calling thread; send sends the request on the connection.
template <class Send> bool Request(Send send, char* reply, int* result) {
    CHighscoreConnection connection;
    bool answered = false;
    if (connection.Connect()) {
        Clock::time_point deadline = DeadlineIn(HIGHSCORE_REQUEST_TIMEOUT_MS);
        answered = send(connection, deadline);
        if (answered)
            connection.Poll(deadline);
    }
    if (reply) {
        if (answered)
            connection.CopyReply(reply);
        else
            reply[0] = '\0';
    }
    int got = answered ? connection.result : 0;
    if (result)
        *result = got;
    connection.Close();
    return got != 0;
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

// The init attempts. Each attempt has a generation; only a worker of the current one may store
// its result, and the main thread moves the generation on as soon as its wait ends.
std::mutex g_hsMutex;
std::condition_variable g_hsChanged;
uint32_t g_hsGeneration = 0;
bool g_hsInitDone = false;

// Workers that outlive their attempt's wait end within their own time-outs; they are joined
// when a later attempt finds them finished, or at shutdown.
struct WorkerSlot {
    // Should the module be unloaded without FreeGameDLL, the process still must not end with a
    // thread object that runs.
    ~WorkerSlot() {
        if (thread.joinable())
            thread.join();
    }
    std::thread thread;
    std::atomic<bool> finished{false};
};
constexpr int MAX_WORKERS = 4;
WorkerSlot g_workers[MAX_WORKERS];

int HsInitThreadProc(uint32_t generation) {
    int got = 0;
    {
        CHighscoreConnection connection;
        if (connection.Connect()) {
            Clock::time_point deadline = DeadlineIn(HIGHSCORE_WORKER_TIMEOUT_MS);
            if (connection.SendInit(deadline))
                connection.Poll(deadline);
            got = connection.result;
        }
    }
    std::lock_guard<std::mutex> lock(g_hsMutex);
    if (generation == g_hsGeneration) {
        g_hsInitResult = got;
        g_hsInitDone = true;
        g_hsChanged.notify_all();
    }
    return 0;
}

WorkerSlot* FreeWorkerSlot() {
    for (WorkerSlot& slot : g_workers) {
        if (slot.thread.joinable() && slot.finished.load())
            slot.thread.join();
    }
    for (WorkerSlot& slot : g_workers) {
        if (!slot.thread.joinable())
            return &slot;
    }
    return nullptr;
}

} // namespace

bool OnlineHighscore_Init() {
    WorkerSlot* slot = FreeWorkerSlot();
    if (!slot)
        return false;
    uint32_t generation;
    {
        std::lock_guard<std::mutex> lock(g_hsMutex);
        generation = ++g_hsGeneration;
        g_hsInitResult = 0;
        g_hsInitDone = false;
    }
    slot->finished = false;
    try {
        slot->thread = std::thread([slot, generation] {
            HsInitThreadProc(generation);
            slot->finished = true;
        });
    } catch (const std::system_error&) {
        return false;
    }
    std::unique_lock<std::mutex> lock(g_hsMutex);
    g_hsChanged.wait_until(lock, DeadlineIn(HIGHSCORE_INIT_WAIT_MS), [] { return g_hsInitDone; });
    bool accepted = g_hsInitDone && g_hsInitResult == 1;
    ++g_hsGeneration;
    return accepted;
}

bool OnlineHighscore_Submit(const char* pv, const char* gmav, const char* gmiv, const char* name,
                            const char* plylp, const char* plylpc, const char* plys,
                            const char* plysc, const char* dv, const char* plyl, char* reply,
                            int* result) {
    auto send = [&](CHighscoreConnection& connection, Clock::time_point deadline) {
        return connection.SendSubmit(OrEmpty(pv), OrEmpty(gmav), OrEmpty(gmiv), OrEmpty(name),
                                     OrEmpty(plylp), OrEmpty(plylpc), OrEmpty(plys), OrEmpty(plysc),
                                     OrEmpty(dv), OrEmpty(plyl), deadline);
    };
    return Request(send, reply, result);
}

bool OnlineHighscore_List(const char* id, char* reply, int* result) {
    auto send = [&](CHighscoreConnection& connection, Clock::time_point deadline) {
        return connection.SendList(OrEmpty(id), deadline);
    };
    return Request(send, reply, result);
}

int OnlineHighscore_ScanResult(const char* reply) {
    int found = 0;
    ForEachLine(reply, [&](const char* line, size_t length) {
        long long v = 0;
        if (!MatchNumber(line, length, "RESULT", INT32_MIN, INT32_MAX, &v))
            return true;
        found = int(v);
        return false;
    });
    return found;
}

long long OnlineHighscore_AnnouncedSize(const char* bytes, int size) {
    static const char kVersion[] = "HTTP/";
    if (!bytes || size <= 0)
        return ONLINE_SIZE_PENDING;
    const size_t total = size_t(size);
    const size_t versionLength = std::min(total, sizeof kVersion - 1);
    if (std::memcmp(bytes, kVersion, versionLength) != 0)
        return ONLINE_SIZE_NONE;
    long long announced = ONLINE_SIZE_NONE;
    bool agreed = true;
    // The status line is never a header.
    bool first = true;
    size_t start = 0;
    while (start < total) {
        const void* lf = std::memchr(bytes + start, '\n', total - start);
        if (!lf)
            break;
        const size_t end = size_t(static_cast<const char*>(lf) - bytes);
        const char* line = bytes + start;
        size_t length = end - start;
        if (length > 0 && line[length - 1] == '\r')
            --length;
        start = end + 1;
        if (first) {
            first = false;
            continue;
        }
        if (length == 0)
            return agreed && announced >= 0 ? static_cast<long long>(start) + announced
                                            : ONLINE_SIZE_NONE;
        const void* colon = std::memchr(line, ':', length);
        if (!colon)
            continue;
        const size_t nameLength = size_t(static_cast<const char*>(colon) - line);
        if (!IsName(line, nameLength, "Content-Length"))
            continue;
        const long long value = LengthValue(line + nameLength + 1, length - nameLength - 1);
        if (value < 0 || (announced >= 0 && value != announced))
            agreed = false;
        announced = value;
    }
    return ONLINE_SIZE_PENDING;
}

void OnlineHighscore_ParseList(const char* reply, OnlineScoreRow* rows, int maxRows) {
    if (!rows || maxRows <= 0)
        return;
    int current = 0;
    ForEachLine(reply, [&](const char* line, size_t length) {
        OnlineScoreRow& row = rows[current];
        size_t next = 0;
        if (AfterWord(line, length, "NAME", &next)) {
            size_t start = length < 5 ? length : 5;
            size_t nameLength = length - start;
            if (nameLength > ONLINE_NAME_SIZE - 1)
                nameLength = ONLINE_NAME_SIZE - 1;
            std::memcpy(row.name, line + start, nameLength);
            row.name[nameLength] = '\0';
            row.valid = 1;
        } else if (!MatchU32(line, length, "SCORE", &row.score) &&
                   MatchU32(line, length, "LEVEL", &row.level)) {
            ++current;
        }
        return current < maxRows;
    });
}

bool OnlineHighscore_FindErrorText(const char* reply, const char* marker, char* text) {
    if (!reply || !marker || !*marker || !text)
        return false;
    const char* found = std::strstr(reply, marker);
    if (!found)
        return false;
    // The separator is the byte after the marker; a reply that ends there has no text.
    const char* start = found + std::strlen(marker);
    int length = 0;
    if (*start != '\0') {
        ++start;
        while (length < ONLINE_ERROR_TEXT_SIZE - 1 && start[length] != '\0' &&
               start[length] != '\r' && start[length] != '\n')
            ++length;
    }
    std::memcpy(text, start, size_t(length));
    text[length] = '\0';
    return true;
}

void OnlineHighscore_LogReply(const char* reply) {
    if (!g_log)
        return;
    bool wasEnabled = g_log->IsEnabled();
    g_log->SetEnabled(true);
    g_log->Log("%s", reply ? reply : "");
    g_log->SetEnabled(wasEnabled);
}

void OnlineHighscore_Shutdown() {
    {
        std::lock_guard<std::mutex> lock(g_hsMutex);
        ++g_hsGeneration;
    }
    for (WorkerSlot& slot : g_workers) {
        if (slot.thread.joinable())
            slot.thread.join();
    }
}

std::string ToString(int value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string OnlineHighscore_PercentEncode(const char* text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p;
         ++p) {
        unsigned char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}
