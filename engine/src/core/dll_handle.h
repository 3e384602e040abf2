// A loaded module: the handle and whether it is held.
#pragma once

#include "platform/win32.h"

#include <string>

class CDllHandle {
public:
    CDllHandle() = default;
    ~CDllHandle() { Free(); }
    CDllHandle(const CDllHandle&) = delete;
    CDllHandle& operator=(const CDllHandle&) = delete;

    // A module held before is not released first.
    bool Load(std::string name);
    // NULL when not loaded.
    FARPROC GetProc(std::string name);
    // Afterwards no module is held, so a second Free does nothing.
    void Free();

    HMODULE module = nullptr;
    bool loaded = false;
};

// An entry point as the function type it really has.
template <class Function> Function ProcAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}
