/*
 * Recycles sets of sort and draw arrays through a small table of atomic slots, without a lock.
 * Taking a set empties its slot, so the caller alone owns it until it hands it back; returning
 * clears the arrays, then publishes the set in a free slot or deletes it.
 */
#include "Runtime/Camera/RenderLoops/ForwardLoopBuffers.h"
#include <atomic>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// One set per list a frame draws at once (opaque and transparent of a few cameras).
const int kKeptSets = 4;
// A one-off huge list does not keep its memory for the rest of the run.
const size_t kKeptBytesLimit = 8u << 20;
std::atomic<ForwardLoopBuffers*> s_Kept[kKeptSets];
} // namespace

ForwardLoopBuffers::ForwardLoopBuffers()
    : entries(kMemRenderer), lightOffsets(kMemRenderer), drawGroups(kMemRenderer), lightData(kMemRenderer),
      items(kMemRenderer), sortWords(kMemRenderer)
{
}

size_t ForwardLoopBuffers::GetCapacityBytes() const
{
    // Capacities, not sizes: the sum still tells the memory held after Clear.
    return entries.capacity() * sizeof(DrawListEntry) +
           (lightOffsets.capacity() + drawGroups.capacity()) * sizeof(uint32_t) + lightData.capacity() +
           items.capacity() * sizeof(ForwardPassItem) + sortWords.capacity() * sizeof(uint64_t);
}

void ForwardLoopBuffers::Clear()
{
    entries.clear();
    lightOffsets.clear();
    drawGroups.clear();
    lightData.clear();
    items.clear();
    sortWords.clear();
}

ForwardLoopBuffers* TakeForwardLoopBuffers()
{
    for (std::atomic<ForwardLoopBuffers*>& slot : s_Kept)
    {
        if (slot.load(std::memory_order_relaxed) == nullptr)
            continue;
        // Another thread may have emptied the slot since the load: null moves on to the next.
        // Acquire pairs with the release in ReturnForwardLoopBuffers, making its clearing visible
        // here.
        if (ForwardLoopBuffers* buffers = slot.exchange(nullptr, std::memory_order_acquire))
            return buffers;
    }
    return VZ_NEW(ForwardLoopBuffers, kMemRenderer)();
}

void ReturnForwardLoopBuffers(ForwardLoopBuffers* buffers)
{
    if (buffers == nullptr)
        return;
    buffers->Clear();
    if (buffers->GetCapacityBytes() <= kKeptBytesLimit)
    {
        for (std::atomic<ForwardLoopBuffers*>& slot : s_Kept)
        {
            // Reset for each slot, since a failed exchange overwrites it with the pointer found.
            ForwardLoopBuffers* empty = nullptr;
            if (slot.load(std::memory_order_relaxed) == nullptr &&
                slot.compare_exchange_strong(empty, buffers, std::memory_order_release, std::memory_order_relaxed))
                return;
        }
    }
    VZ_DELETE(buffers, kMemRenderer);
}
