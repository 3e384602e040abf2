// The registry of named engine variables.
#include "var_manager.h"

#include "engine_globals.h"
#include "log_interface.h"

#include <cstring>

namespace {

// Stores variables in a fixed array and finds them through chains hanging from hash buckets. Find
// and Declare cut a name the same way before hashing or comparing it, so an overlong name finds
// its own record again. Records are never moved or removed, so a returned pointer holds for as
// long as the registry does.
void CutName(const char* name, char* out) {
    size_t length = std::strlen(name);
    if (length > CVarManager::NAME_LENGTH)
        length = CVarManager::NAME_LENGTH;
    std::memcpy(out, name, length);
    out[length] = '\0';
}

} // namespace

CVarManager::CVarManager() : m_count(0) {
    std::memset(m_buckets, 0, sizeof(m_buckets));
    std::memset(m_storage, 0, sizeof(m_storage));
    std::memset(&m_default, 0, sizeof(m_default));
    std::strcpy(m_default.name, "default");
}

int CVarManager::Hash(const char* name) {
    unsigned sum = 0;
    for (unsigned i = 0; i < NAME_LENGTH && name[i]; ++i) {
        unsigned c = (unsigned char)name[i];
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        // The weight grows with position, so order matters: "ab" sums to 23303 and lands in bucket
        // 7, "ba" to 23302 and bucket 6.
        sum += c * (119 + i);
    }
    return (int)(sum % BUCKETS);
}

VarEntry* CVarManager::Find(const char* name) {
    char cut[NAME_LENGTH + 1];
    CutName(name, cut);
    for (VarEntry* entry = m_buckets[Hash(cut)]; entry; entry = entry->next) {
        // The comparison is case-sensitive, so "Speed" and "speed" share a chain but are separate
        // variables.
        if (std::strcmp(entry->name, cut) == 0)
            return entry;
    }
    return nullptr;
}

VarEntry* CVarManager::Declare(const char* name) {
    VarEntry* found = Find(name);
    if (found)
        return found;
    if (m_count >= CAPACITY) {
        g_log->Log("CVarManager - Too many variables declared");
        return &m_default;
    }
    VarEntry* entry = &m_storage[m_count++];
    CutName(name, entry->name);
    entry->intValue = 0;
    entry->flag = 0;
    entry->intValue2 = 0;
    entry->next = nullptr;
    entry->hash = Hash(entry->name);

    VarEntry** link = &m_buckets[entry->hash];
    while (*link)
        link = &(*link)->next;
    *link = entry;
    return entry;
}
