/*
 * Forwards block requests to the engine's allocator, with the same label for allocation and for
 * release.
 */
#include "Modules/Audio/Public/AudioHeapAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace audio
{
namespace memory
{
void* HeapAllocator::Allocate(size_t size, size_t alignment)
{
    return VZ_MALLOC_ALIGNED(m_Label, size, alignment);
}

void HeapAllocator::Deallocate(void* pointer)
{
    VZ_FREE(m_Label, pointer);
}
} // namespace memory
} // namespace audio
