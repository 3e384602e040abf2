// The cross-module memory service and its pointer lists.
#include "memory_service.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MemoryService, AllocStoresAndReturnsTheBlockAndFreeClearsIt) {
    CMemoryService memory;
    void* block = nullptr;
    void* returned = memory.Alloc(&block, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(returned, block);
    std::memset(block, 0xAB, 64);
    // Free takes the address of the pointer so that it can clear it, which is what makes a second
    // call on the same variable harmless.
    memory.Free(&block);
    EXPECT_EQ(block, nullptr);
    memory.Free(&block); // the second call finds NULL
    EXPECT_EQ(block, nullptr);
}

TEST(MemoryService, NegativeSizeGivesNullInBoth) {
    CMemoryService memory;
    for (int bytes : {-1, -64, INT32_MIN}) {
        // Starting from a non-null value shows that Alloc writes NULL itself and does not just
        // leave the variable alone.
        void* block = &memory; // anything but NULL
        EXPECT_EQ(memory.Alloc(&block, bytes), nullptr) << bytes;
        EXPECT_EQ(block, nullptr) << bytes;
    }
}

TEST(MemoryService, ListsCopyTheirItems) {
    CMemoryService memory;
    IPointerList* list = nullptr;
    memory.CreateList(&list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);

    uint8_t item[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    list->Add(item);
    // Changing the source after Add tells a copy from a stored pointer: item 0 still begins with
    // 1, and item 1, added later, begins with 99.
    item[0] = 99;
    list->Add(item);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(static_cast<uint8_t*>(list->Get(0))[0], 1);
    EXPECT_EQ(static_cast<uint8_t*>(list->Get(1))[0], 99);
    EXPECT_EQ(static_cast<uint8_t*>(list->Get(1))[7], 8);
    EXPECT_NE(list->Get(0), static_cast<void*>(item));

    memory.ReleaseList(&list);
    EXPECT_EQ(list, nullptr);
    memory.ReleaseList(&list);
}

TEST(MemoryService, IndexOutsideTheListGivesTheZeroDefault) {
    CMemoryService memory;
    IPointerList* list = nullptr;
    memory.CreateList(&list);
    const uint8_t item[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    list->Add(item);
    list->Add(item);
    const uint8_t zeros[8] = {};
    void* fallback = list->Get(5);
    // With two items, 2 is the first index past the end. Every bad index gives the same zeroed
    // block and not NULL, so a caller cannot detect it by a null check.
    for (int index : {2, 5, 1000, -1, -1000, INT32_MIN}) {
        SCOPED_TRACE(index);
        void* got = list->Get(index);
        EXPECT_EQ(got, fallback);
        EXPECT_EQ(std::memcmp(got, zeros, 8), 0);
    }
    memory.ReleaseList(&list);
}

} // namespace
