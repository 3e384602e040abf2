// The mounted directories and archives, asked in mount order.
#pragma once

#include "file_interface.h"

#include <string>
#include <vector>

class CFileSystemManager : public IFileSystemManager {
public:
    CFileSystemManager() = default;
    virtual ~CFileSystemManager();
    CFileSystemManager(const CFileSystemManager&) = delete;
    CFileSystemManager& operator=(const CFileSystemManager&) = delete;

    void CloseFile(IFile** file) override;
    bool FileExists(const std::string& name) override;
    IFile* OpenFile(const std::string& name, int mode) override;
    // A path holding ".zip" or ".bnd" is an archive, anything else a directory.
    void MountFileSystem(const std::string& path) override;

    void UnmountAll();
    const std::vector<IFileSystem*>& FileSystems() const { return m_fileSystems; }

private:
    std::vector<IFileSystem*> m_fileSystems;
};
