// Memory that crosses module boundaries: taken from and returned to the engine's heap.
#pragma once

class IPointerList {
public:
    virtual ~IPointerList() = default;
    // Appends a heap copy of the 8 bytes at item; the list owns the copies.
    virtual void Add(const void* item) = 0;
    virtual int GetCount() = 0;
    // The copy at index, or the list's default item (8 zero bytes) outside 0..count-1.
    virtual void* Get(int index) = 0;
};

class IMemoryService {
public:
    virtual ~IMemoryService() = default;
    // Stores the block in *out and returns it; NULL in both when it cannot be had.
    virtual void* Alloc(void** out, int bytes) = 0;
    // Frees *block (which must come from Alloc) and sets it to NULL; NULL is ignored.
    virtual void Free(void** block) = 0;
    virtual void CreateList(IPointerList** out) = 0;
    // Deletes *list and sets it to NULL; NULL is ignored.
    virtual void ReleaseList(IPointerList** list) = 0;
};
