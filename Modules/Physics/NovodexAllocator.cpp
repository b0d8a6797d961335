/*
 * Serves the kit's allocations from the engine allocator, with the 16-byte alignment PhysX
 * requires.
 */
#include "Modules/Physics/NovodexAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"

void* NovodexAllocator::allocate(size_t size, const char*, const char*, int)
{
    return VZ_MALLOC_ALIGNED(kMemPhysics, size, 16);
}

void NovodexAllocator::deallocate(void* ptr)
{
    VZ_FREE(kMemPhysics, ptr);
}
