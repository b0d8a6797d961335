#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

// Lays out many sub-blocks in one allocation so that a structure and its arrays are taken and freed
// together. Used by one thread, as a local object.
class BatchAllocator
{
public:
    BatchAllocator();

    // Reserves count × elementSize bytes at the given alignment. `location` is where the sub-block's
    // address is stored at Commit: a pointer variable when parent is -1, otherwise the byte offset of
    // that pointer inside the sub-block of entry `parent`. Returns the new entry's index.
    int32_t Add(void** location, int32_t parent, size_t count, size_t elementSize, size_t alignment);
    int32_t AddAtOffset(size_t offsetInParent, int32_t parent, size_t count, size_t elementSize, size_t alignment);

    // Takes the one block and stores every sub-block's address. Returns the block (free it with the
    // same label), or null when the allocation failed; then no location is written.
    void* Commit(MemLabelId label);

    size_t GetTotalSize() const { return m_TotalSize; }
    size_t GetLargestAlignment() const { return m_LargestAlignment; }

private:
    struct Entry
    {
        uintptr_t location;
        int32_t parent;
        size_t offset;
        size_t bytesToCopy;
    };

    int32_t AddEntry(uintptr_t location, int32_t parent, size_t count, size_t elementSize, size_t alignment);

    size_t m_TotalSize;
    size_t m_LargestAlignment;
    dynamic_array<Entry> m_Entries;
};
