#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/DynamicArray.h"

// The points of a line or trail, shared with the geometry jobs that read them: a holder that changes
// the points first makes the block its own (Unshare), so a running job keeps reading the old block.
template <class Point> struct SharedPointBlock
{
    explicit SharedPointBlock(MemLabelId memoryLabel) : label(memoryLabel), refCount(1), points(memoryLabel) {}

    static SharedPointBlock* Create(MemLabelId memoryLabel) { return VZ_NEW(SharedPointBlock, memoryLabel)(memoryLabel); }
    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        // Acquire as well: the last holder frees after every other holder's reads.
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        const MemLabelId memoryLabel = label;
        VZ_DELETE(this, memoryLabel);
    }
    // The block itself with one holder, else a copy; the caller's reference on the old one goes.
    static SharedPointBlock* Unshare(SharedPointBlock* block)
    {
        if (block->refCount.load(std::memory_order_relaxed) == 1)
            return block;
        SharedPointBlock* copy = Create(block->label);
        copy->points = block->points;
        block->Release();
        return copy;
    }

    MemLabelId label;
    std::atomic<int32_t> refCount;
    dynamic_array<Point> points;
};
