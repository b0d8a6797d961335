/*
 * Emits the member code that the header's extern template declaration leaves undefined elsewhere.
 */
#include "Runtime/Allocator/VuruzDefaultAllocatorImpl.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

template class VuruzDefaultAllocator<LowLevelAllocator>;
