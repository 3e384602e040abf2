// The working directory as the one file system, as the game sees it once the engine has mounted
// it, opened through the engine's own file object (link engine_core).
#pragma once

#include "file.h"
#include "file_interface.h"

#include <filesystem>
#include <string>

class CWorkingDirFiles : public IFileSystemManager {
public:
    void CloseFile(IFile** file) override {
        delete *file;
        *file = nullptr;
    }
    bool FileExists(const std::string& name) override {
        std::error_code error;
        return std::filesystem::exists(name, error);
    }
    IFile* OpenFile(const std::string& name, int mode) override {
        CFile* file = new CFile;
        if (!file->Open(name, mode)) {
            delete file;
            return nullptr;
        }
        return file;
    }
    void MountFileSystem(const std::string& path) override { (void)path; }
};
