/*
 * Serves a playable's memory from its graph's arena first and from the labelled heap when there is
 * no graph or the arena has no room.
 */
#include "Runtime/Animation/Director/PlayableMemoryAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableGraph.h"

void* PlayableMemoryAllocator::Allocate(size_t size, size_t alignment)
{
    if (PlayableGraph* graph = m_Owner.GetGraph())
        if (void* memory = graph->GetArena().Allocate(size, alignment))
            return memory;
    // Callers treat null as "not created": no out-of-memory report.
    return MallocWithLabelAndOptions(size, alignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                     __LINE__);
}

void PlayableMemoryAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    // The arena is asked first because the pointer does not tell its origin; only a pointer it
    // does not release goes to the heap.
    if (PlayableGraph* graph = m_Owner.GetGraph())
        if (graph->GetArena().Release(pointer))
            return;
    FreeWithLabel(pointer, m_Label);
}
