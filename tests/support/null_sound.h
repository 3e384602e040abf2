// A sound plug-in that plays nothing and whose every call succeeds, for fakes that record or
// check only some of their calls.
#pragma once

#include "sound_interface.h"

#include <string>

class CNullSound : public ISoundAPI {
public:
    bool Init(HWND) override { return true; }
    void Shutdown() override {}
    bool IsEnabled() override { return true; }
    void SetEnabled(bool) override {}
    void Release() override {}
    void Pause() override {}
    void Resume() override {}
    void Stop() override {}
    bool Mod_Free() override { return true; }
    bool Mod_Load(std::string) override { return true; }
    bool Mod_Play() override { return true; }
    bool Mod_Restart() override { return true; }
    void Mod_SetVolume(int) override {}
    bool Mod_Stop() override { return true; }
    void Sfx_Add(int, std::string, int) override {}
    void Sfx_Delete(int) override {}
    void Sfx_DeleteAll() override {}
    void Sfx_Play(int) override {}
    void Sfx_SetVolume(int) override {}
    void Sfx_Stop(int) override {}
};
