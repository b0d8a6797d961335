#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace animcore
{
namespace memory
{
void* HeapAllocator::Allocate(size_t size, size_t alignment)
{
    // Callers treat null as "not created": no out-of-memory report.
    return MallocWithLabelAndOptions(size, alignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                     __LINE__);
}

void HeapAllocator::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        FreeWithLabel(pointer, m_Label);
}
} // namespace memory
} // namespace animcore
