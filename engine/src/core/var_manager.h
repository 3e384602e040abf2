// The registry of named engine variables: 256 records in fixed storage, hashed into 256 buckets.
#pragma once

#include "var_interface.h"

class CVarManager : public IVarManager {
public:
    enum {
        BUCKETS = 256,
        CAPACITY = 256,
        NAME_LENGTH = 63,
    };

    CVarManager();

    // Names are cut to 63 characters, in lookups and declarations alike.
    VarEntry* Find(const char* name) override;
    // Beyond the capacity every new name gets the one record "default".
    VarEntry* Declare(const char* name) override;

    // Case-insensitive: names differing only in case share a bucket.
    static int Hash(const char* name);
    int GetCount() const { return m_count; }

private:
    VarEntry* m_buckets[BUCKETS];
    VarEntry m_storage[CAPACITY];
    VarEntry m_default;
    int m_count;
};
