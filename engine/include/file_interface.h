// Files and the file-system manager. File objects are deleted only through
// IFileSystemManager::CloseFile; the manager itself belongs to the engine.
#pragma once

#include <string>

// Open modes of every file.
enum FileOpenMode {
    FILE_READ = 0,           // the file must exist
    FILE_WRITE = 1,          // created, emptied when it exists
    FILE_APPEND = 2,         // created when missing, writes go to the end
    FILE_WRITE_TRUNCATE = 3, // created, emptied when it exists
    // Created only when nothing of that name exists (no link is followed); each write also
    // reaches the disk. For a temporary file that no other writer can share.
    FILE_WRITE_NEW = 4,
};

class IFile {
public:
    virtual ~IFile() = default;
    virtual void Close() = 0;
    virtual bool IsEOF() = 0;
    virtual int Tell() = 0;
    virtual bool IsValid() = 0;
    virtual bool Open(const std::string& path, int mode) = 0;
    virtual bool Read(void* buffer, int bytes) = 0;
    virtual bool ReadFloat(float* out) = 0;
    virtual bool ReadInt(int* out) = 0;
    virtual bool ReadLine(char* buffer, int size) = 0;
    virtual bool ReadWord(char* buffer, int size) = 0;
    virtual void Rewind() = 0;
    virtual void Skip(int bytes) = 0;
    virtual void SetSize(int bytes) = 0;
    virtual void SetBaseOffset(int offset) = 0;
    virtual int GetSize() = 0;
    virtual bool Write(const void* buffer, int bytes) = 0;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual bool FileExists(const std::string& name) = 0;
    virtual bool IsDirectory() = 0;
    virtual IFile* OpenFile(const std::string& name, int mode) = 0;
    virtual bool Mount(const std::string& path) = 0;
    virtual void Unmount() = 0;
};

class IFileSystemManager {
public:
    // Deletes *file and sets it to NULL; a NULL *file is ignored.
    virtual void CloseFile(IFile** file) = 0;
    virtual bool FileExists(const std::string& name) = 0;
    // The first mounted file system that can open name; NULL (and a log line) when none can.
    virtual IFile* OpenFile(const std::string& name, int mode) = 0;
    virtual void MountFileSystem(const std::string& path) = 0;

protected:
    ~IFileSystemManager() = default;
};
