// The test-side engine services of the game tests.
#include "game_fakes.h"

#include "game_globals.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// A stream file with the engine's semantics: a short read stores what was there and fails, a
// write flushes and reports whether the stream stayed good.
class CDiskFile : public IFile {
public:
    explicit CDiskFile(bool failWrites) : m_failWrites(failWrites) {}

    void Close() override {
        if (m_stream.good())
            m_stream.close();
    }
    bool IsEOF() override { return m_stream.eof(); }
    int Tell() override { return m_stream.good() ? int(m_stream.tellg()) : -1; }
    bool IsValid() override { return true; }
    bool Open(const std::string& path, int mode) override {
        std::ios::openmode how = std::ios::binary;
        if (mode == FILE_READ)
            how |= std::ios::in;
        else if (mode == FILE_WRITE || mode == FILE_WRITE_TRUNCATE)
            how |= std::ios::out | std::ios::trunc;
        else if (mode == FILE_APPEND)
            how |= std::ios::out | std::ios::app;
        else
            return false;
        m_stream.open(path, how);
        return m_stream.good();
    }
    bool Read(void* buffer, int bytes) override {
        m_stream.read(static_cast<char*>(buffer), bytes);
        return m_stream.good();
    }
    bool ReadFloat(float* out) override { return bool(m_stream >> *out); }
    bool ReadInt(int* out) override { return bool(m_stream >> *out); }
    bool ReadLine(char* buffer, int size) override {
        m_stream.getline(buffer, size);
        return m_stream.good();
    }
    bool ReadWord(char* buffer, int size) override {
        std::string word;
        m_stream >> word;
        std::snprintf(buffer, size_t(size), "%s", word.c_str());
        return m_stream.good();
    }
    void Rewind() override { m_stream.seekg(m_base); }
    void Skip(int bytes) override { m_stream.seekg(bytes, std::ios::cur); }
    void SetSize(int bytes) override {
        m_size = bytes;
        m_sizeFixed = true;
    }
    void SetBaseOffset(int offset) override { m_base = offset; }
    int GetSize() override {
        if (!m_sizeFixed) {
            if (!m_stream.good()) {
                m_size = -1;
            } else {
                std::streampos here = m_stream.tellg();
                m_stream.seekg(0, std::ios::end);
                m_size = int(m_stream.tellg());
                m_stream.seekg(here);
            }
            m_sizeFixed = true;
        }
        return m_size;
    }
    bool Write(const void* buffer, int bytes) override {
        if (!m_stream.good() || m_failWrites)
            return false;
        m_stream.write(static_cast<const char*>(buffer), bytes);
        bool good = m_stream.good();
        m_stream.flush();
        return good;
    }

private:
    std::fstream m_stream;
    bool m_failWrites;
    bool m_sizeFixed = false;
    int m_size = 0;
    int m_base = 0;
};

} // namespace

void CDiskFileSystemManager::CloseFile(IFile** file) {
    if (!*file)
        return;
    delete *file;
    *file = nullptr;
}

bool CDiskFileSystemManager::FileExists(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(name, error);
}

IFile* CDiskFileSystemManager::OpenFile(const std::string& name, int mode) {
    opened.push_back(name + " " + std::to_string(mode));
    if (std::find(unopenable.begin(), unopenable.end(), name) != unopenable.end())
        return nullptr;
    CDiskFile* file = new CDiskFile(failWrites);
    if (!file->Open(name, mode)) {
        delete file;
        return nullptr;
    }
    return file;
}

IFont* CTestFontManager::CreateFont(const FontDesc* desc) {
    created.push_back(*desc);
    return refuse ? nullptr : new CTestFont();
}

void CTestFontManager::ReleaseFont(IFont** font) {
    ++released;
    delete *font;
    *font = nullptr;
}

void CTestSound::Sfx_Add(int id, std::string name, int maxPlaybacks) {
    calls.push_back("Sfx_Add " + std::to_string(id) + " " + name + " " +
                    std::to_string(maxPlaybacks));
}

void CTestSound::Sfx_Delete(int id) { calls.push_back("Sfx_Delete " + std::to_string(id)); }

void CTestSound::Sfx_Play(int id) { calls.push_back("Sfx_Play " + std::to_string(id)); }

void* CTestMemory::Alloc(void** out, int bytes) {
    *out = bytes > 0 ? std::malloc(size_t(bytes)) : nullptr;
    if (*out)
        ++outstanding;
    return *out;
}

void CTestMemory::Free(void** block) {
    if (!*block)
        return;
    std::free(*block);
    *block = nullptr;
    --outstanding;
}

bool CTestImages::LoadImage(const std::string& name, CImage* image) {
    for (const auto& entry : m_pictures) {
        if (entry.first != name)
            continue;
        const Picture& p = entry.second;
        void* block = nullptr;
        if (!m_memory->Alloc(&block, int(p.rgba.size())))
            return false;
        std::memcpy(block, p.rgba.data(), p.rgba.size());
        image->pixels = static_cast<uint8_t*>(block);
        image->bytesPerPixel = 4;
        image->width = p.width;
        image->height = p.height;
        return true;
    }
    return false;
}

void CTestImages::Add(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    m_pictures.push_back({name, {width, height, std::move(rgba)}});
}

void ResetGameGlobals() {
    g_engine = nullptr;
    g_cameraHolder = nullptr;
    g_fileSystem = nullptr;
    g_fontManager = nullptr;
    g_gfx = nullptr;
    g_imageLoader = nullptr;
    g_inputManager = nullptr;
    g_input = nullptr;
    g_log = nullptr;
    g_memory = nullptr;
    g_cursor = nullptr;
    g_sound = nullptr;
    g_timer = nullptr;
    g_font = nullptr;
}
