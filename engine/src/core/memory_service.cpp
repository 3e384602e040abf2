// Memory that crosses module boundaries, and simple pointer lists.
#include "memory_service.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Hands out malloc blocks and frees them through the same heap, and builds lists that own an
// 8-byte copy of each item added. Both release calls clear the caller's pointer, so a second call
// with it does nothing.
CPointerList::CPointerList() { std::memset(m_default, 0, sizeof(m_default)); }

CPointerList::~CPointerList() {
    for (uint8_t* item : m_items)
        delete[] item;
    m_items.clear();
}

void CPointerList::Add(const void* item) {
    uint8_t* copy = new (std::nothrow) uint8_t[8];
    if (!copy)
        return;
    // Exactly 8 bytes are read, so the item must point to at least that many.
    std::memcpy(copy, item, 8);
    m_items.push_back(copy);
}

void* CPointerList::Get(int index) {
    // A bad index yields the list's own spare block, not null.
    if (index < 0 || index >= (int)m_items.size())
        return m_default;
    return m_items[index];
}

void* CMemoryService::Alloc(void** out, int bytes) {
    void* block = bytes < 0 ? nullptr : std::malloc((size_t)bytes);
    if (out)
        *out = block;
    return block;
}

void CMemoryService::Free(void** block) {
    if (!block || !*block)
        return;
    std::free(*block);
    *block = nullptr;
}

void CMemoryService::CreateList(IPointerList** out) {
    if (out)
        *out = new (std::nothrow) CPointerList;
}

void CMemoryService::ReleaseList(IPointerList** list) {
    if (!list || !*list)
        return;
    delete *list;
    *list = nullptr;
}
