// CChime: sound effects by id and one looping music module, all read whole through the engine's
// file systems and handed to the audio library from memory.
#include "chime.h"

#include "file_interface.h"
#include "log_interface.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int kMaxSoundId = CChime::kSoundIds - 1;

enum class ReadResult { NoFile, NoMemory, Done };

// An empty or unmeasurable file counts as one whose memory cannot be had. The file is closed
// on every path.
ReadResult ReadWhole(const std::string& path, std::unique_ptr<uint8_t[]>* data, int* size) {
    IFile* file = g_fileSystem->OpenFile(path, FILE_READ);
    if (file == nullptr) {
        return ReadResult::NoFile;
    }
    *size = file->GetSize();
    if (*size > 0) {
        data->reset(new (std::nothrow) uint8_t[*size]);
    }
    if (!*data) {
        g_fileSystem->CloseFile(&file);
        return ReadResult::NoMemory;
    }
    file->Read(data->get(), *size);
    g_fileSystem->CloseFile(&file);
    return ReadResult::Done;
}

} // namespace

CChime::CChime() : m_module(0), m_moduleName(), m_enabled(true) {
    for (HSAMPLE& sample : m_samples) {
        sample = kFreeId;
    }
}

CChime::~CChime() {}

bool CChime::Init(HWND window) {
    m_moduleName[0] = '\0';
    // Global settings of the library: they hold from the moment it starts.
    Mod_SetVolume(100);
    Sfx_SetVolume(50);
    if (BASS_GetVersion() != 0x20002) {
        MessageBoxA(nullptr, "BASS version 2.2 was not loaded", "Incorrect BASS.DLL", MB_OK);
        return false;
    }
    return BASS_Init(1, 22050, 0, window, nullptr) != FALSE;
}

void CChime::Shutdown() {
    Mod_Free();
    BASS_Stop();
    BASS_Free();
}

bool CChime::IsEnabled() { return m_enabled; }

void CChime::SetEnabled(bool enabled) { m_enabled = enabled; }

void CChime::Release() {
    Shutdown();
    delete this;
}

void CChime::Pause() { BASS_Pause(); }

void CChime::Resume() { BASS_Start(); }

void CChime::Stop() { BASS_Stop(); }

bool CChime::Mod_Free() {
    if (m_module != 0) {
        BASS_ChannelStop(m_module);
        BASS_MusicFree(m_module);
        m_module = 0;
    }
    return true;
}

bool CChime::Mod_Load(std::string name) {
    if (!m_enabled) {
        return false;
    }
    std::unique_ptr<uint8_t[]> data;
    int size = 0;
    switch (ReadWhole(name, &data, &size)) {
    case ReadResult::NoFile:
        g_log->Log("CChime::Mod_Load FAILED open file %s", name.c_str());
        return false;
    case ReadResult::NoMemory:
        return false;
    case ReadResult::Done:
        break;
    }
    // The library keeps its own copy. The module loaded before, and its playing, stay until this
    // one has decoded, so a failed load changes nothing.
    const HMUSIC module =
        BASS_MusicLoad(TRUE, data.get(), 0, (DWORD)size, BASS_MUSIC_LOOP | BASS_MUSIC_RAMP, 0);
    if (module == 0) {
        g_log->Log("CChime::Mod_Load FAILED couldn't decode %s", name.c_str());
        return false;
    }
    Mod_Free();
    m_module = module;
    // The field only feeds log lines, so a longer name is cut rather than refused.
    snprintf(m_moduleName, sizeof(m_moduleName), "%s", name.c_str());
    return true;
}

bool CChime::Mod_Play() {
    if (!m_enabled) {
        return false;
    }
    if (m_module == 0) {
        return true;
    }
    if (!BASS_ChannelPlay(m_module, TRUE)) {
        g_log->Log("CChime::Mod_Play FAILED Couldn't play mod %s", m_moduleName);
        return false;
    }
    return true;
}

bool CChime::Mod_Restart() {
    if (!m_enabled) {
        return false;
    }
    if (m_module == 0 || m_moduleName[0] == '\0') {
        return true;
    }
    if (!BASS_ChannelPlay(m_module, FALSE)) {
        g_log->Log("CChime::Mod_Restart FAILED Couldn't restart mod %s", m_moduleName);
        return false;
    }
    return true;
}

void CChime::Mod_SetVolume(int volume) { BASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, (DWORD)volume); }

bool CChime::Mod_Stop() {
    if (m_module != 0) {
        BASS_ChannelStop(m_module);
    }
    return true;
}

void CChime::Sfx_Add(int id, std::string name, int maxPlaybacks) {
    if ((unsigned)id >= (unsigned)kSoundIds) {
        g_log->Log("CChime::Sfx_Add FAILED sound id to big, max id is %d", kMaxSoundId);
        return;
    }
    if (m_samples[id] != kFreeId) {
        g_log->Log("CChime::Sfx_Add FAILED sound id already in use %d", id);
        return;
    }
    std::string path = name + ".wav";
    if (!g_fileSystem->FileExists(path)) {
        path = name + ".ogg";
        if (!g_fileSystem->FileExists(path)) {
            g_log->Log("CChime::Sfx_Add FAILED couldn't locate file %s", name.c_str());
            return;
        }
    }
    std::unique_ptr<uint8_t[]> data;
    int size = 0;
    switch (ReadWhole(path, &data, &size)) {
    case ReadResult::NoFile:
        g_log->Log("CChime::Sfx_Add FAILED open file %s", path.c_str());
        return;
    case ReadResult::NoMemory:
        g_log->Log("CChime::Sfx_Add FAILED couldn't allocate data for sound file %s", name.c_str());
        return;
    case ReadResult::Done:
        break;
    }
    // Data the library cannot decode leaves the id in use and silent.
    m_samples[id] = BASS_SampleLoad(TRUE, data.get(), 0, (DWORD)size, (DWORD)maxPlaybacks,
                                    BASS_SAMPLE_OVER_POS);
    if (m_samples[id] == 0) {
        g_log->Log("CChime::Sfx_Add FAILED couldn't decode %s", path.c_str());
    }
}

void CChime::Sfx_Delete(int id) {
    if ((unsigned)id >= (unsigned)kSoundIds) {
        g_log->Log("CChime::Sfx_Delete FAILED sound id to big, max id is %d", kMaxSoundId);
        return;
    }
    if (m_samples[id] != kFreeId) {
        BASS_SampleFree(m_samples[id]);
        m_samples[id] = kFreeId;
    }
}

void CChime::Sfx_DeleteAll() {
    for (HSAMPLE& sample : m_samples) {
        if (sample != kFreeId) {
            BASS_SampleFree(sample);
            sample = kFreeId;
        }
    }
}

void CChime::Sfx_Play(int id) {
    if (!m_enabled) {
        return;
    }
    if ((unsigned)id >= (unsigned)kSoundIds) {
        g_log->Log("CChime::Sfx_Play FAILED sound id to big, max id is %d", kMaxSoundId);
        return;
    }
    if (m_samples[id] == kFreeId) {
        g_log->Log("CChime::Sfx_Play FAILED sound id not loaded %d", id);
        return;
    }
    // With every playback busy, the library takes over the one that has played longest.
    HCHANNEL channel = BASS_SampleGetChannel(m_samples[id], FALSE);
    BASS_ChannelPlay(channel, TRUE);
}

void CChime::Sfx_SetVolume(int volume) { BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, (DWORD)volume); }

void CChime::Sfx_Stop(int id) {
    if ((unsigned)id >= (unsigned)kSoundIds) {
        g_log->Log("CChime::Sfx_Stop FAILED sound id to big, max id is %d", kMaxSoundId);
        return;
    }
    if (m_samples[id] == kFreeId) {
        g_log->Log("CChime::Sfx_Stop FAILED sound id not loaded %d", id);
        return;
    }
    BASS_SampleStop(m_samples[id]);
}
