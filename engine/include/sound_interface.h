// The sound interface: one music module and sound effects by id 0 to 63. The object comes from
// the sound module's GetSoundAPI and is released only through ISoundAPI::Release.
#pragma once

#include "module_export.h"
#include "platform/win32.h"

#include <string>

class ISoundAPI {
public:
    virtual ~ISoundAPI() = default;
    virtual bool Init(HWND window) = 0;
    virtual void Shutdown() = 0;
    virtual bool IsEnabled() = 0;
    // Nothing playing is stopped; new music and effects are refused while disabled.
    virtual void SetEnabled(bool enabled) = 0;
    // Shutdown, then the object deletes itself.
    virtual void Release() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual bool Mod_Free() = 0;
    virtual bool Mod_Load(std::string name) = 0;
    virtual bool Mod_Play() = 0;
    virtual bool Mod_Restart() = 0;
    // 0..100
    virtual void Mod_SetVolume(int volume) = 0;
    virtual bool Mod_Stop() = 0;
    virtual void Sfx_Add(int id, std::string name, int maxPlaybacks) = 0;
    virtual void Sfx_Delete(int id) = 0;
    virtual void Sfx_DeleteAll() = 0;
    virtual void Sfx_Play(int id) = 0;
    // 0..100
    virtual void Sfx_SetVolume(int volume) = 0;
    virtual void Sfx_Stop(int id) = 0;
};

class IEngine;

// The sound module's entry point: a new sound object for the engine, which keeps it until it
// calls ISoundAPI::Release.
typedef ISoundAPI* GetSoundAPIProc(IEngine* engine);
typedef GetSoundAPIProc* GetSoundAPIFn;
MODULE_EXPORT GetSoundAPIProc GetSoundAPI;
