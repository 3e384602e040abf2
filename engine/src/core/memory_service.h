// Memory that crosses module boundaries, from the engine's own heap, and simple pointer lists.
#pragma once

#include "memory_interface.h"

#include <cstdint>
#include <vector>

class CPointerList : public IPointerList {
public:
    CPointerList();
    ~CPointerList() override;
    CPointerList(const CPointerList&) = delete;
    CPointerList& operator=(const CPointerList&) = delete;

    void Add(const void* item) override;
    int GetCount() override { return (int)m_items.size(); }
    void* Get(int index) override;

private:
    std::vector<uint8_t*> m_items;
    uint8_t m_default[8];
};

class CMemoryService : public IMemoryService {
public:
    // NULL for a negative size or when the heap is exhausted; never throws.
    void* Alloc(void** out, int bytes) override;
    void Free(void** block) override;
    void CreateList(IPointerList** out) override;
    void ReleaseList(IPointerList** list) override;
};
