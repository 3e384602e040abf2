// Finds and loads plug-in libraries from the "plugins" folder of the working directory.
#include "plugin_manager.h"

#include "engine_globals.h"
#include "log_interface.h"

#include <cstring>

namespace {

// The working directory at whatever length it has: the size is asked first, and asked again
// should the directory have grown in between.
std::string CurrentDirectory() {
    std::string dir;
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    while (size > 0) {
        dir.assign(size, '\0');
        const DWORD length = GetCurrentDirectoryA(size, &dir[0]);
        if (length < size) {
            dir.resize(length);
            return dir;
        }
        size = length;
    }
    return ".";
}

} // namespace

CPluginManager::~CPluginManager() {
    for (CDllHandle* dll : m_dlls) {
        dll->Free();
        delete dll;
    }
    m_dlls.clear();
}

void CPluginManager::Enumerate() {
    const std::string folder = CurrentDirectory() + "\\plugins\\";
    const std::string pattern = folder + GetPattern();
    g_log->Log("CPluginManager::Enumerate - %s", pattern.c_str());
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            LoadDLL(folder + std::string(found.cFileName, strnlen(found.cFileName, MAX_PATH)));
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    OnEnumerated();
}

bool CPluginManager::LoadDLL(std::string path) {
    CDllHandle* dll = new CDllHandle;
    g_log->Log("CPluginManager::LoadDLL - %s", path.c_str());
    if (!dll->Load(path)) {
        g_log->Log("CPluginManager::LoadDLL FAILED - %s", path.c_str());
        delete dll;
        return false;
    }
    if (InitDLL(dll)) {
        m_dlls.push_back(dll);
        return true;
    }
    dll->Free();
    delete dll;
    return false;
}
