// The sound tests' engine: log lines kept in memory, files through the engine's own manager.
#include "sound/plugin_engine.h"

#include "engine_globals.h"

namespace soundtest {
namespace {

// A real file whose size answer is replaced.
class SizedFile : public IFile {
public:
    // Passes file requests to the engine's real manager while recording the names asked for,
    // counting open files and making chosen names misbehave. OpenFile picks the behaviour by exact
    // name: refuse, hand out the real file, or wrap it in a SizedFile, which forwards its calls
    // except those about size.
    SizedFile(IFile* inner, int size) : m_inner(inner), m_size(size) {}
    // The wrapper owns the real file, so deleting the wrapper deletes both.
    ~SizedFile() override { delete m_inner; }

    void Close() override { m_inner->Close(); }
    bool IsEOF() override { return m_inner->IsEOF(); }
    int Tell() override { return m_inner->Tell(); }
    bool IsValid() override { return m_inner->IsValid(); }
    bool Open(const std::string& path, int mode) override { return m_inner->Open(path, mode); }
    bool Read(void* buffer, int bytes) override { return m_inner->Read(buffer, bytes); }
    bool ReadFloat(float* out) override { return m_inner->ReadFloat(out); }
    bool ReadInt(int* out) override { return m_inner->ReadInt(out); }
    bool ReadLine(char* buffer, int size) override { return m_inner->ReadLine(buffer, size); }
    bool ReadWord(char* buffer, int size) override { return m_inner->ReadWord(buffer, size); }
    void Rewind() override { m_inner->Rewind(); }
    void Skip(int bytes) override { m_inner->Skip(bytes); }
    // Changes only the reported size; the wrapped file isn't told.
    void SetSize(int bytes) override { m_size = bytes; }
    void SetBaseOffset(int offset) override { m_inner->SetBaseOffset(offset); }
    int GetSize() override { return m_size; }
    bool Write(const void* buffer, int bytes) override { return m_inner->Write(buffer, bytes); }

private:
    IFile* m_inner;
    int m_size;
};

} // namespace

CWatchedFiles::CWatchedFiles(ILog* log) {
    g_log = log;
    m_real.MountFileSystem("");
}

void CWatchedFiles::CloseFile(IFile** file) {
    // Counted before the call below gets the chance to change the pointer. Null is passed on but
    // not counted.
    if (file != nullptr && *file != nullptr) {
        --openFiles;
    }
    m_real.CloseFile(file);
}

IFile* CWatchedFiles::OpenFile(const std::string& name, int mode) {
    // Recorded before the outcome is known, so refused, failed and repeated opens are listed too.
    opened.push_back(name);
    if (refuseOpen.count(name)) {
        g_log->Log("CFileSystemManager::OpenFile FAILED, file: %s", name.c_str());
        return nullptr;
    }
    IFile* file = m_real.OpenFile(name, mode);
    if (file == nullptr) {
        return nullptr;
    }
    // Only successful opens count, which lets CloseFile bring the number back to zero.
    ++openFiles;
    auto size = reportedSize.find(name);
    return size == reportedSize.end() ? file : new SizedFile(file, size->second);
}

} // namespace soundtest
