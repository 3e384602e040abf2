// Finds and loads plug-in libraries from the "plugins" folder of the working directory.
#pragma once

#include "dll_handle.h"

#include <string>
#include <vector>

class CPluginManager {
public:
    virtual const char* GetPattern() = 0;
    virtual bool InitDLL(CDllHandle* dll) = 0;
    virtual void OnEnumerated() = 0;
    // Unloads and deletes every handle.
    virtual ~CPluginManager();

    void Enumerate();
    bool LoadDLL(std::string path);

protected:
    std::vector<CDllHandle*> m_dlls;
};
