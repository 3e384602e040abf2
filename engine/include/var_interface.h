// Named engine variables. Records live in the registry's fixed storage for the engine's life.
#pragma once

#include <cstdint>

struct VarEntry {
    char name[64];
    int32_t hash;
    int32_t intValue;
    uint8_t flag;
    int32_t intValue2;
    VarEntry* next;
};

class IVarManager {
public:
    virtual ~IVarManager() = default;
    virtual VarEntry* Find(const char* name) = 0;
    virtual VarEntry* Declare(const char* name) = 0;
};
