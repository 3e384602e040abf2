// Plug-in discovery (shell until the image loader lands).
#include "plugin_manager.h"

CPluginManager::~CPluginManager() {
    for (CDllHandle* dll : m_dlls)
        delete dll;
    m_dlls.clear();
}

void CPluginManager::Enumerate() { OnEnumerated(); }

bool CPluginManager::LoadDLL(std::string path) {
    (void)path;
    return false;
}
