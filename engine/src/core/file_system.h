// A directory as a file system: names are looked up and opened below its root.
#pragma once

#include "file_interface.h"

#include <string>

class CFileSystem : public IFileSystem {
public:
    // The system's test: case-insensitive, and wildcards match any fitting file.
    bool FileExists(const std::string& name) override;
    bool IsDirectory() override { return true; }
    IFile* OpenFile(const std::string& name, int mode) override;
    // An empty path is the working directory.
    bool Mount(const std::string& path) override;
    void Unmount() override {}

    const std::string& Root() const { return m_root; }

private:
    std::string m_root; // ends in a backslash once mounted
};
