#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"

namespace animcore
{
namespace memory
{
// Consecutive aligned pieces of a chain of large blocks, all freed at once (on destruction or Reset).
class ChainedAllocator : public RuntimeBaseAllocator
{
public:
    static constexpr size_t kDefaultBlockSize = 4096;

    explicit ChainedAllocator(size_t blockSize = kDefaultBlockSize, MemLabelId label = kMemAnimation);
    ~ChainedAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}

    // Starts a block for a known total so that the next allocations land in one piece: exactly size
    // as the first block, else at least the block size. Size 0 starts nothing.
    void Reserve(size_t size);
    // Frees every block; the allocator can be used again afterwards.
    void Reset();

    void SetLabel(MemLabelId label) { m_Label = label; }
    MemLabelId GetLabel() const { return m_Label; }
    size_t GetBlockSize() const { return m_BlockSize; }
    // Introspection for tests and memory reports.
    size_t GetBlockCount() const;
    size_t GetCurrentBlockCapacity() const;

private:
    struct Block
    {
        Block* next;
        uintptr_t dataStart;
        size_t capacity;
    };
    static_assert(sizeof(Block) == 24, "blocks start with a 24-byte header");

    // A new block of the given capacity whose data start is aligned; null when the heap fails.
    Block* NewBlock(size_t capacity, size_t alignment);
    void Append(Block* block);

    Block* m_FirstBlock;
    Block* m_CurrentBlock;
    uintptr_t m_Cursor;
    size_t m_BlockSize;
    MemLabelId m_Label;
};
} // namespace memory
} // namespace animcore
