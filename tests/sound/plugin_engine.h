// A small engine for the sound plug-in's tests: a log that keeps its lines and the engine's own
// file-system manager on the working directory, watched so that tests see what is opened and
// closed, and able to make one file misbehave.
#pragma once

#include "engine_interface.h"
#include "file_system_manager.h"
#include "support/line_log.h"
#include "support/service_engine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace soundtest {

class CWatchedFiles : public IFileSystemManager {
public:
    // Mounts the working directory, as the engine does; log becomes the engine core's log.
    explicit CWatchedFiles(ILog* log);

    void CloseFile(IFile** file) override;
    bool FileExists(const std::string& name) override { return m_real.FileExists(name); }
    IFile* OpenFile(const std::string& name, int mode) override;
    void MountFileSystem(const std::string& path) override { m_real.MountFileSystem(path); }

    // Names whose open fails although they exist, as with a permission error.
    std::set<std::string> refuseOpen;
    // Names whose file object reports this size, whatever the file holds.
    std::map<std::string, int> reportedSize;
    // Every name asked to be opened, in order.
    std::vector<std::string> opened;
    int openFiles = 0;

private:
    CFileSystemManager m_real;
};

class CPluginEngine : public CServiceEngine {
public:
    CPluginEngine() : files(&log) {
        log.lines.clear();
        services.files = &files;
        services.log = &log;
        language = 2;
    }

    CLineLog log;
    CWatchedFiles files;
};

} // namespace soundtest
