/*
 * Routes solver memory to the engine's labelled allocator, with 16-byte alignment for each block.
 */
#include "Modules/Physics2D/Solver/p2Alloc.h"
#include "Runtime/Allocator/MemoryMacros.h"

void* p2Alloc(size_t size, MemLabelId label)
{
    return MallocWithLabelAndOptions(size, 16, label, kAllocateOptionNone, __FILE__, __LINE__);
}

void p2Free(void* ptr, MemLabelId label)
{
    FreeWithLabel(ptr, label);
}
