// A loaded module: the handle and whether it is held.
#include "dll_handle.h"

bool CDllHandle::Load(std::string name) {
    module = LoadLibraryA(name.c_str());
    loaded = module != nullptr;
    return loaded;
}

FARPROC CDllHandle::GetProc(std::string name) {
    if (!loaded)
        return nullptr;
    return GetProcAddress(module, name.c_str());
}

void CDllHandle::Free() {
    if (module)
        FreeLibrary(module);
    module = nullptr;
    loaded = false;
}
