// CChime: the sound interface over the audio library, with 64 sound ids and one music module.
#pragma once

#include "sound_interface.h"

#include "platform/bass.h"

#include <cstdint>
#include <string>

// Keeps sound effects in a table indexed by id, with one music module beside it, both as handles
// of the audio library. Init must succeed before anything is loaded or played. The enabled switch
// gates loading and starting music and playing effects, but not adding effects, stopping or
// volume.
class IFileSystemManager;
class ILog;
class ITimer;

// The engine services, kept by GetSoundAPI.
extern IFileSystemManager* g_fileSystem;
extern ILog* g_log;
extern ITimer* g_timer;

class CChime : public ISoundAPI {
public:
    static constexpr int kSoundIds = 64;
    // Differs from 0 because a failed decode stores 0, which keeps the id taken until it is
    // deleted.
    static constexpr HSAMPLE kFreeId = 0xFFFFFFFFu;
    static constexpr int kModuleNameSize = 255;

    CChime();
    ~CChime() override;

    bool Init(HWND window) override;
    void Shutdown() override;
    bool IsEnabled() override;
    void SetEnabled(bool enabled) override;
    // Deletes the object itself, so it must come from new and not be touched afterwards.
    void Release() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool Mod_Free() override;
    bool Mod_Load(std::string name) override;
    bool Mod_Play() override;
    bool Mod_Restart() override;
    void Mod_SetVolume(int volume) override;
    bool Mod_Stop() override;
    void Sfx_Add(int id, std::string name, int maxPlaybacks) override;
    void Sfx_Delete(int id) override;
    void Sfx_DeleteAll() override;
    void Sfx_Play(int id) override;
    void Sfx_SetVolume(int volume) override;
    void Sfx_Stop(int id) override;

private:
    // 0 while no module is loaded.
    HMUSIC m_module;
    HSAMPLE m_samples[kSoundIds];
    char m_moduleName[kModuleNameSize];
    bool m_enabled;
};
