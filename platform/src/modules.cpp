// Run-time modules over dlopen: Windows module names found beside the program or in the
// working directory, ".dll" names answered by the ".so" beside them.
#include "platform_internal.h"

#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, (size_t)n);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string WorkingFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool EndsWithDll(const std::string& name) {
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0;
}

// The real file for a Windows-form path: as written (any letter case), else with ".so" for a
// ".dll" ending; empty when neither exists.
std::string ResolveModule(const std::string& windowsPath) {
    std::string real = NativePath(windowsPath);
    if (IsFile(real))
        return real;
    if (EndsWithDll(windowsPath)) {
        real = NativePath(windowsPath.substr(0, windowsPath.size() - 4) + ".so");
        if (IsFile(real))
            return real;
    }
    return {};
}

} // namespace
} // namespace platform

using namespace platform;

extern "C" {

// A name without a folder is looked for beside the program, then in the working directory;
// never along the library search path, so a module is always the one the program ships.
HMODULE LoadLibraryA(LPCSTR fileName) {
    if (!fileName || !*fileName)
        return nullptr;
    std::string name = fileName;
    for (char& c : name) {
        if (c == '\\')
            c = '/';
    }
    std::vector<std::string> candidates;
    if (name.find('/') == std::string::npos) {
        std::string besideProgram = ProgramFolder();
        if (!besideProgram.empty())
            candidates.push_back(besideProgram + "/" + name);
        std::string working = WorkingFolder();
        if (!working.empty())
            candidates.push_back(working + "/" + name);
    } else {
        candidates.push_back(name);
    }
    for (const std::string& candidate : candidates) {
        std::string real = ResolveModule(candidate);
        if (real.empty())
            continue;
        // dlopen searches the library path for a name without a slash.
        if (real.find('/') == std::string::npos)
            real = "./" + real;
        void* module = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            std::fprintf(stderr, "LoadLibraryA: %s\n", why ? why : real.c_str());
            return nullptr;
        }
        return reinterpret_cast<HMODULE>(module);
    }
    std::fprintf(stderr, "LoadLibraryA: %s: no such module%s\n", fileName,
                 name.find('/') == std::string::npos
                     ? " beside the program or in the working directory"
                     : "");
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!module || !procName)
        return nullptr;
    if ((uintptr_t)procName < 0x10000) {
        Unsupported("GetProcAddress", "lookup by ordinal");
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(reinterpret_cast<void*>(module), procName);
    if (!symbol) {
        const char* why = dlerror();
        std::fprintf(stderr, "GetProcAddress: %s\n", why ? why : procName);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    if (!module)
        return FALSE;
    if (dlclose(reinterpret_cast<void*>(module)) != 0) {
        const char* why = dlerror();
        std::fprintf(stderr, "FreeLibrary: %s\n", why ? why : "dlclose failed");
        return FALSE;
    }
    return TRUE;
}

} // extern "C"
