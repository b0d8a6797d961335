#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

// Equal-sized elements carved from large blocks, recycled through a free list. Blocks go back to the
// heap only when the pool is destroyed. Not locked: the owner serialises access.
class MemoryPool
{
public:
    static constexpr uint32_t kMinElementSize = 8; // a free element holds the link to the next one
    static constexpr uint32_t kBlockGranularity = 4096;

    // The thread-safety flag and the name are accepted for callers' sake and not kept.
    MemoryPool(MemLabelId label, bool threadSafe, const char* name, uint32_t elementSize, uint32_t blockSize,
               uint32_t alignment);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null (with an error) when the size exceeds the element size or no block can be had.
    void* Allocate(size_t size);
    void* Allocate() { return Allocate(m_ElementSize); }
    void Deallocate(void* element);

    uint32_t GetElementSize() const { return m_ElementSize; }
    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetElementsPerBlock() const { return m_ElementsPerBlock; }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    struct FreeElement
    {
        FreeElement* next;
    };

    bool AddBlock();

    uint32_t m_ElementSize;
    uint32_t m_BlockSize;
    uint32_t m_ElementsPerBlock;
    dynamic_array<void*> m_Blocks;
    FreeElement* m_FreeList;
    bool m_CanGrow;
    uint32_t m_Alignment;
    MemLabelId m_Label;
};

// Appends the pool to the process-wide list of pools (kept for inspection; nothing reads it here).
void RegisterMemoryPool(MemoryPool* pool);
const dynamic_array<MemoryPool*>* GetRegisteredMemoryPools();
