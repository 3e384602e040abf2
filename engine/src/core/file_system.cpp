// A directory as a file system.
#include "file_system.h"

#include "engine_globals.h"
#include "file.h"
#include "log_interface.h"
#include "platform/win32.h"

// Serves files from one directory by joining each name to m_root as plain text, so Mount has to
// run first. The first Mount tests its path through FileExists while m_root is still empty, so
// that path is looked up as given.
bool CFileSystem::FileExists(const std::string& name) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((m_root + name).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

IFile* CFileSystem::OpenFile(const std::string& name, int mode) {
    CFile* file = new CFile;
    if (!file->Open(m_root + name, mode)) {
        delete file;
        return nullptr;
    }
    return file;
}

bool CFileSystem::Mount(const std::string& path) {
    if (!path.empty() && !FileExists(path)) {
        g_log->Log("CFileSystem::Mount FAILED, path %s doesn't exist", path.c_str());
        return false;
    }
    m_root = path.empty() ? "." : path;
    // An empty path ends up as ".\" and "data" as "data\".
    if (m_root.back() != '\\')
        m_root += '\\';
    g_log->Log("CFileSystem Added, path: %s", m_root.c_str());
    return true;
}
