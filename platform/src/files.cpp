// Windows paths on a POSIX file system: the one place that turns ".\gfx.bnd" and names in any
// letter case into real paths, and the directory search and file calls built on it.
#include "platform_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Serves Windows file and search calls with POSIX ones. Names are resolved by NativePath before
// the disk is searched or a file opened, and OpenRegularFile does the opening for both CreateFileA
// and OpenFileBuffer. A search is a snapshot: FindFirstFileA collects and sorts the hits, and
// FindNextFileA steps through them. Handles are heap pointers listed in g_findHandles or
// g_fileHandles under g_handleLock, and a call uses one only after finding it in the matching set.
bool Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing and keeps its name
    // instead of being looked up in another case.
    return lstat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring ASCII case, or empty. Of several, the first
// in byte order, so the answer never depends on the directory's order.
std::string MatchIgnoringCase(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string best;
    while (dirent* e = readdir(d)) {
        // Byte order puts capitals first: of "Data.bnd" and "data.bnd" the former wins, 'D' being
        // 0x44 and 'd' 0x64.
        if (strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || best > e->d_name))
            best = e->d_name;
    }
    closedir(d);
    return best;
}

// An empty folder leaves the name bare, "." gives "./name", and a folder that already ends in a
// slash, as NativePath returns it for "data/", gets no second one.
std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".")
        return dir.empty() ? name : "./" + name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Changes A to Z only, whatever the locale, so the bytes of non-ASCII names are compared as they
// are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

bool MatchFrom(const char* p, const char* s) {
    for (; *p; ++p) {
        if (*p == '*') {
            while (p[1] == '*')
                ++p;
            if (!p[1])
                return true;
            // Tries the rest of the pattern at each remaining character: "*.bnd" on "gfx.bnd"
            // fails at g, f and x, then matches from the dot. The end of the name needs no try,
            // because the rest begins with something other than a star and so takes at least one
            // character.
            for (const char* t = s; *t; ++t) {
                if (MatchFrom(p + 1, t))
                    return true;
            }
            return false;
        }
        if (!*s)
            return false;
        if (*p != '?' && Lower(*p) != Lower(*s))
            return false;
        ++s;
    }
    // The pattern is used up, so the name must be too: "gfx" does not match "gfx.bnd".
    return !*s;
}

// Wildcards as the Windows search knows them, ignoring case: * any run, ? one character; "*.*"
// is everything and "name.*" also finds "name" without an extension.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*")
        return true;
    if (MatchFrom(pattern.c_str(), name.c_str()))
        return true;
    // "gfx.*" is cut to "gfx", which must then match the whole name. The size check keeps a bare
    // ".*" from becoming an empty pattern.
    if (pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
        return MatchFrom(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return false;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

struct FoundEntry {
    std::string name;
    bool directory;
    uint64_t size;
    timespec modified;
    timespec accessed;
};

struct FindHandle {
    std::vector<FoundEntry> entries;
    // Index of the entry FindNextFileA hands out next; FindFirstFileA sets it to 1 after
    // delivering entry 0.
    size_t next = 0;
};

struct FileHandle {
    // Owned by this record; CloseHandle closes it and then deletes the record.
    int fd;
};

// Guards both sets and the position inside each search. The sets are separate so that a search
// handle given to CloseHandle, or a file handle given to FindClose, is refused instead of being
// cast to the wrong type.
std::mutex g_handleLock;
std::set<void*> g_findHandles;
std::set<void*> g_fileHandles;

bool Describe(const std::string& path, const std::string& name, FoundEntry* out) {
    struct stat st;
    // stat follows links, so a link to a folder is reported as a folder; lstat steps in for a
    // dangling link, which is then described by itself.
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0)
        return false;
    out->name = name;
    out->directory = S_ISDIR(st.st_mode);
    out->size = out->directory ? 0 : (uint64_t)st.st_size;
    out->modified = st.st_mtim;
    out->accessed = st.st_atim;
    return true;
}

FILETIME FileTimeOf(const timespec& t) {
    // 100-nanosecond steps since 1601, as Windows counts.
    const uint64_t kEpochDifference = 116444736000000000ull;
    // One second and 500 nanoseconds after the start of 1970 adds 10000000 + 5 steps. For earlier
    // dates the negative tv_sec wraps in unsigned arithmetic, and the sum still comes out right.
    uint64_t v = kEpochDifference + (uint64_t)t.tv_sec * 10000000ull + (uint64_t)t.tv_nsec / 100;
    return {(DWORD)(v & 0xFFFFFFFFu), (DWORD)(v >> 32)};
}

void Fill(const FoundEntry& e, WIN32_FIND_DATAA* data) {
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = e.directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // stat gives no creation time, so the time of the last change to the contents stands in for
    // it.
    data->ftCreationTime = FileTimeOf(e.modified);
    data->ftLastWriteTime = FileTimeOf(e.modified);
    data->ftLastAccessTime = FileTimeOf(e.accessed);
    data->nFileSizeHigh = (DWORD)(e.size >> 32);
    data->nFileSizeLow = (DWORD)(e.size & 0xFFFFFFFFu);
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", e.name.c_str());
}

// A descriptor on the regular file at path, or -1. Opened without waiting, so that a FIFO or a
// device at the name cannot block the open; only a regular file is kept, and it is then read
// and written in the ordinary, waiting way.
int OpenRegularFile(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return -1;
    struct stat st;
    const int kept = fcntl(fd, F_GETFL);
    // The type is checked on the open descriptor, not on the path, so the file tested is the one
    // later read even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || kept < 0 ||
        fcntl(fd, F_SETFL, kept & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Looks the handle up by address before anything is read through it, so an unknown or closed one
// gives null. The lock covers the lookup only: a file must not be closed while another thread is
// still using it.
FileHandle* LiveFile(HANDLE handle) {
    std::lock_guard<std::mutex> hold(g_handleLock);
    return g_fileHandles.count(handle) ? static_cast<FileHandle*>(handle) : nullptr;
}

} // namespace

// Walks the path from the left, correcting one component at a time. With "GFX.BND" on disk,
// ".\gfx.bnd" splits into "." and "gfx.bnd"; "." is kept, "./gfx.bnd" does not exist, and the
// match in "./" makes it "./GFX.BND".
std::string NativePath(const std::string& windowsPath) {
    std::string path = windowsPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty())
        return path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Empty components are dropped, so "a//b" resolves as "a/b"; a leading or trailing slash
        // is put back separately below.
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    std::string result = path[0] == '/' ? "/" : "";
    // Once one component is missing the rest cannot exist either; it is kept as written.
    bool missing = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string candidate = result + part;
        // A name that exists exactly as written wins over one in another case, and the folder is
        // read only when there is none.
        if (!missing && part != "." && part != ".." && !Exists(candidate)) {
            std::string match = MatchIgnoringCase(result.empty() ? "." : result, part);
            if (match.empty())
                missing = true;
            else
                candidate = result + match;
        }
        result = candidate;
        if (i + 1 < parts.size())
            result += '/';
    }
    // A trailing slash survives, as FindFirstFileA passes its folder with one. For "/" alone the
    // result already ends in a slash and gets no other.
    if (path.back() == '/' && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

std::filebuf* OpenFileBuffer(const std::string& windowsPath, std::ios::openmode mode,
                             OpenRule rule) {
    // Only these four bits choose the flags; others, such as ate, still reach the buffer through
    // mode.
    const std::ios::openmode kinds =
        mode & (std::ios::in | std::ios::out | std::ios::app | std::ios::trunc);
    // in | out needs an existing file, out alone empties or creates one, and app creates one and
    // writes at its end. A mix without a meaning, such as trunc with app, gives null.
    int flags;
    if (kinds == std::ios::in)
        flags = O_RDONLY;
    else if (kinds == std::ios::out || kinds == (std::ios::out | std::ios::trunc))
        flags = O_WRONLY | O_CREAT | O_TRUNC;
    else if (kinds == (std::ios::out | std::ios::app) || kinds == std::ios::app)
        flags = O_WRONLY | O_CREAT | O_APPEND;
    else if (kinds == (std::ios::in | std::ios::out))
        flags = O_RDWR;
    else if (kinds == (std::ios::in | std::ios::out | std::ios::trunc))
        flags = O_RDWR | O_CREAT | O_TRUNC;
    else if (kinds == (std::ios::in | std::ios::out | std::ios::app) ||
             kinds == (std::ios::in | std::ios::app))
        flags = O_RDWR | O_CREAT | O_APPEND;
    else
        return nullptr;
    if (rule == OpenRule::NoLink) {
        // Refuses a link as the last component only; links among the folders before it are still
        // followed.
        flags |= O_NOFOLLOW;
    } else if (rule == OpenRule::NewOnly) {
        // A mode that never creates a file, such as in alone, cannot meet a rule that demands a
        // new one.
        if (!(flags & O_CREAT))
            return nullptr;
        // O_EXCL makes the open fail if the name is taken, so there is never old content to
        // truncate or append to.
        flags = (flags & ~(O_TRUNC | O_APPEND)) | O_EXCL | O_NOFOLLOW;
    }
    const int fd = OpenRegularFile(NativePath(windowsPath), flags);
    if (fd < 0)
        return nullptr;
    // The buffer owns the descriptor from here and closes it with the file.
    auto* buffer = new __gnu_cxx::stdio_filebuf<char>(fd, mode | std::ios::binary);
    // A buffer that failed to open has not taken over the descriptor, so it is closed here.
    if (!buffer->is_open()) {
        delete buffer;
        close(fd);
        return nullptr;
    }
    return buffer;
}

bool SyncFileBuffer(std::filebuf* buffer) {
    // The cast yields null for a null pointer or an ordinary filebuf, so only buffers of the kind
    // OpenFileBuffer makes can be synced.
    auto* file = dynamic_cast<__gnu_cxx::stdio_filebuf<char>*>(buffer);
    // Buffered bytes must reach the kernel before fsync, which can only push out what the kernel
    // already holds.
    if (!file || file->pubsync() != 0)
        return false;
    int result;
    do {
        result = fsync(file->fd());
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

std::string UniqueTempName(const std::string& name) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // From the system's random source, never the game's generator, whose sequence its seed fixes.
    // Without one the time and the process stand in: an exclusive open refuses a name in use.
    uint8_t bytes[8];
    if (getrandom(bytes, sizeof bytes, 0) != (ssize_t)sizeof bytes) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        uint64_t mix = (uint64_t)now.tv_nsec * 0x9E3779B97F4A7C15ull ^ (uint64_t)now.tv_sec ^
                       ((uint64_t)getpid() << 32);
        for (uint8_t& b : bytes) {
            b = (uint8_t)mix;
            mix = mix * 6364136223846793005ull + 1442695040888963407ull;
        }
    }
    std::string result = name + ".";
    // sizeof counts the closing zero, hence the minus one: 62 letters, so byte 61 gives '9' and
    // byte 62 starts again at 'A'.
    for (uint8_t b : bytes)
        result += kLetters[b % (sizeof kLetters - 1)];
    return result + ".tmp";
}

} // namespace platform

using namespace platform;

extern "C" {

// "." and ".." are never reported; hits come sorted by name ignoring case, so the order never
// depends on the file system.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data)
        return INVALID_HANDLE_VALUE;
    std::string path = pattern;
    std::replace(path.begin(), path.end(), '\\', '/');
    size_t slash = path.rfind('/');
    // "data\*.bnd" splits into "data/" and "*.bnd". The slash stays with the folder, so that a
    // pattern in the root still searches "/".
    std::string dirPart = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.empty())
        return INVALID_HANDLE_VALUE;
    auto* find = new FindHandle;
    if (!HasWildcard(dirPart + last)) {
        std::string real = NativePath(path);
        size_t cut = real.rfind('/');
        // The name is taken from the resolved path, so the caller sees the letter case on disk
        // rather than the one it asked with.
        std::string name = cut == std::string::npos ? real : real.substr(cut + 1);
        FoundEntry e;
        if (Describe(real, name, &e))
            find->entries.push_back(e);
    } else if (!HasWildcard(dirPart)) {
        std::string dir = dirPart.empty() ? "." : NativePath(dirPart);
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* de = readdir(d)) {
                std::string name = de->d_name;
                if (name == "." || name == ".." || !WildcardMatch(last, name))
                    continue;
                FoundEntry e;
                if (Describe(Join(dir, name), name, &e))
                    find->entries.push_back(e);
            }
            closedir(d);
        }
        std::sort(find->entries.begin(), find->entries.end(),
                  [](const FoundEntry& a, const FoundEntry& b) {
                      // Names that differ only in case compare equal here; the byte comparison
                      // then settles their order.
                      int c = strcasecmp(a.name.c_str(), b.name.c_str());
                      return c != 0 ? c < 0 : a.name < b.name;
                  });
    } else {
        Unsupported("FindFirstFileA", "wildcards in a folder name");
    }
    // A missing folder, no match and an unsupported pattern all end here, so a registered search
    // has at least one entry.
    if (find->entries.empty()) {
        delete find;
        return INVALID_HANDLE_VALUE;
    }
    Fill(find->entries[0], data);
    find->next = 1;
    std::lock_guard<std::mutex> hold(g_handleLock);
    g_findHandles.insert(find);
    return find;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data) {
    if (!data)
        return FALSE;
    // Held until the entry is copied, so that FindClose on another thread cannot delete the search
    // midway and two callers never get the same entry.
    std::lock_guard<std::mutex> hold(g_handleLock);
    if (!g_findHandles.count(handle))
        return FALSE;
    auto* find = static_cast<FindHandle*>(handle);
    // At the end data is left untouched and the handle stays valid until FindClose.
    if (find->next >= find->entries.size())
        return FALSE;
    Fill(find->entries[find->next++], data);
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    std::lock_guard<std::mutex> hold(g_handleLock);
    // erase doubles as the check: a second close finds nothing and returns FALSE instead of
    // deleting twice.
    if (!g_findHandles.erase(handle))
        return FALSE;
    delete static_cast<FindHandle*>(handle);
    return TRUE;
}

// The folder is given with slashes; Windows-form paths built on it still resolve, since every
// path passes through NativePath.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    // With a null buffer getcwd allocates the string itself, so each way out below has to free it.
    char* cwd = getcwd(nullptr, 0);
    if (!cwd)
        return 0;
    size_t length = std::strlen(cwd);
    // For "/home" a buffer too small returns 6, the size needed with the closing zero, while
    // success returns 5. The caller tells them apart by comparing with bufferLength.
    if (!buffer || bufferLength < length + 1) {
        std::free(cwd);
        return (DWORD)(length + 1);
    }
    std::memcpy(buffer, cwd, length + 1);
    std::free(cwd);
    return (DWORD)length;
}

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPVOID security, DWORD disposition,
                   DWORD flags, HANDLE templateFile) {
    // The unnamed third parameter, the sharing mode, is accepted without effect; any other request
    // beyond a plain read is refused.
    if (access != GENERIC_READ || disposition != OPEN_EXISTING || security || templateFile ||
        (flags != 0 && flags != FILE_ATTRIBUTE_NORMAL)) {
        char detail[128];
        std::snprintf(detail, sizeof detail,
                      "only reading an existing file (access 0x%08X, disposition %u, flags 0x%X)",
                      (unsigned)access, (unsigned)disposition, (unsigned)flags);
        Unsupported("CreateFileA", detail);
        return INVALID_HANDLE_VALUE;
    }
    if (!fileName)
        return INVALID_HANDLE_VALUE;
    std::string path = NativePath(fileName);
    int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    auto* file = new FileHandle{fd};
    std::lock_guard<std::mutex> hold(g_handleLock);
    g_fileHandles.insert(file);
    return file;
}

DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh) {
    FileHandle* file = LiveFile(handle);
    struct stat st;
    if (!file || fstat(file->fd, &st) != 0)
        return INVALID_FILE_SIZE;
    uint64_t size = (uint64_t)st.st_size;
    if (sizeHigh)
        *sizeHigh = (DWORD)(size >> 32);
    // The size is split in two halves: 5 GiB, 0x140000000, gives 1 in sizeHigh and returns
    // 0x40000000.
    return (DWORD)(size & 0xFFFFFFFFu);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead,
              LPVOID overlapped) {
    // Cleared first, so the early failures below report zero bytes.
    if (bytesRead)
        *bytesRead = 0;
    if (overlapped) {
        Unsupported("ReadFile", "overlapped reads");
        return FALSE;
    }
    FileHandle* file = LiveFile(handle);
    if (!file || (!buffer && bytesToRead > 0))
        return FALSE;
    DWORD total = 0;
    auto* out = static_cast<char*>(buffer);
    // read may deliver less than asked, so it is repeated until the buffer is full or the file
    // ends. The end is no error: the call returns TRUE with a short count, or with 0.
    while (total < bytesToRead) {
        ssize_t got = read(file->fd, out + total, bytesToRead - total);
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes that arrived before the error are still counted for the caller, although the call
        // fails.
        if (got < 0) {
            if (bytesRead)
                *bytesRead = total;
            return FALSE;
        }
        if (got == 0)
            break;
        total += (DWORD)got;
    }
    if (bytesRead)
        *bytesRead = total;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    std::lock_guard<std::mutex> hold(g_handleLock);
    // The handle leaves the set before its descriptor is closed, so a repeated close returns FALSE
    // and cannot hit a descriptor number that has since been reused.
    if (!g_fileHandles.erase(handle))
        return FALSE;
    auto* file = static_cast<FileHandle*>(handle);
    close(file->fd);
    delete file;
    return TRUE;
}

} // extern "C"
