// The mounted directories and archives.
#include "file_system_manager.h"

#include "engine_globals.h"
#include "file_system.h"
#include "file_system_zip.h"
#include "log_interface.h"

// Answers lookups from an owned list of file systems, in which the earliest mounted match wins. An
// archive is itself looked for through that list, so a directory that holds it must be mounted
// first. UnmountAll, also run on destruction, deletes the file systems, so pointers taken from
// FileSystems() end there.
CFileSystemManager::~CFileSystemManager() { UnmountAll(); }

void CFileSystemManager::CloseFile(IFile** file) {
    if (!file || !*file)
        return;
    delete *file;
    *file = nullptr;
}

bool CFileSystemManager::FileExists(const std::string& name) {
    for (IFileSystem* fileSystem : m_fileSystems) {
        if (fileSystem->FileExists(name))
            return true;
    }
    return false;
}

IFile* CFileSystemManager::OpenFile(const std::string& name, int mode) {
    for (IFileSystem* fileSystem : m_fileSystems) {
        // An archive returns null for every mode but FILE_READ, so a write falls through to the
        // first directory that can open the name.
        IFile* file = fileSystem->OpenFile(name, mode);
        if (file)
            return file;
    }
    g_log->Log("CFileSystemManager::OpenFile FAILED, file: %s", name.c_str());
    return nullptr;
}

void CFileSystemManager::MountFileSystem(const std::string& path) {
    if (path.find(".zip") != std::string::npos || path.find(".bnd") != std::string::npos) {
        if (!FileExists(path)) {
            g_log->Log("CFileSystemManager::MountFileSystem (CFileSystemZip) FAILED, file %s "
                       "doesn't exist",
                       path.c_str());
            return;
        }
        CFileSystemZip* archive = new CFileSystemZip;
        // The result needs no check because it is always true; an archive that cannot be read
        // joins the list without members.
        archive->Mount(path);
        m_fileSystems.push_back(archive);
        return;
    }
    CFileSystem* directory = new CFileSystem;
    if (directory->Mount(path)) {
        m_fileSystems.push_back(directory);
        return;
    }
    directory->Unmount();
    delete directory;
}

void CFileSystemManager::UnmountAll() {
    for (IFileSystem* fileSystem : m_fileSystems) {
        fileSystem->Unmount();
        delete fileSystem;
    }
    m_fileSystems.clear();
}
