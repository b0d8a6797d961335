// The global allocation entry points and the global operator new and delete. They share this file so
// that linking any engine allocation also links the operators that route the C++ heap through labels.
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"

// Takes the label before the alignment, while MallocWithLabelAndOptions takes the alignment first;
// keep the two orders apart when adding a caller.
void* MallocWithLabel(size_t size, MemLabelId label, size_t alignment, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

void* MallocWithLabelAndOptions(size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                                int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

// Follows MemoryManager::Reallocate: a null ptr allocates, size 0 frees the block and gives null,
// and a request whose size overflows leaves the old block alone.
void* ReallocWithLabel(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                       int line)
{
    return GetMemoryManager().Reallocate(ptr, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* ptr, MemLabelId label) { GetMemoryManager().Deallocate(ptr, label); }

void FreeWithLabelNoThrow(void* ptr, MemLabelId label) { GetMemoryManager().Deallocate(ptr, label); }

namespace
{
const char kOverloadedNew[] = "Overloaded New";
const char kOverloadedNewArray[] = "Overloaded New[]";

// Never throws: a failure has already been reported when null comes back.
void* NewWithLabel(size_t size, size_t alignment, const char* file)
{
    // Operator new has to give a distinct block even for size 0, so new char[0] arrives here as 0
    // and asks for 4 bytes.
    return GetMemoryManager().Allocate(size == 0 ? 4 : size, alignment, kMemNewDelete, kAllocateOptionNone, file, 0);
}

// Passes size 0 on unchanged; AllocateSlow raises it to 1. With no option set, a failure is
// reported here too, although the caller is ready for null.
void* NewNoThrowWithLabel(size_t size, size_t alignment, const char* file)
{
    return GetMemoryManager().Allocate(size, alignment, kMemNewDelete, kAllocateOptionNone, file, 0);
}

// One label serves each form of delete. A block that the NewDelete allocator does not own, such as
// one from the boot allocator, is then looked up among the others by DeallocateSlow.
void DeleteWithLabel(void* ptr) { GetMemoryManager().Deallocate(ptr, kMemNewDelete); }
} // namespace

void* operator new(size_t size) { return NewWithLabel(size, kDefaultMemoryAlignment, kOverloadedNew); }
void* operator new[](size_t size) { return NewWithLabel(size, kDefaultMemoryAlignment, kOverloadedNewArray); }
// The compiler picks the align_val_t forms for types aligned beyond the default for new; their
// alignment then replaces the usual 16.
void* operator new(size_t size, std::align_val_t alignment)
{
    return NewWithLabel(size, static_cast<size_t>(alignment), kOverloadedNew);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return NewWithLabel(size, static_cast<size_t>(alignment), kOverloadedNewArray);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewNoThrowWithLabel(size, kDefaultMemoryAlignment, kOverloadedNew);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewNoThrowWithLabel(size, kDefaultMemoryAlignment, kOverloadedNewArray);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewNoThrowWithLabel(size, static_cast<size_t>(alignment), kOverloadedNew);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewNoThrowWithLabel(size, static_cast<size_t>(alignment), kOverloadedNewArray);
}

// Size, alignment and nothrow arguments are dropped in the forms below: the block is found by its
// address alone.
void operator delete(void* ptr) noexcept { DeleteWithLabel(ptr); }
void operator delete[](void* ptr) noexcept { DeleteWithLabel(ptr); }
void operator delete(void* ptr, size_t) noexcept { DeleteWithLabel(ptr); }
void operator delete[](void* ptr, size_t) noexcept { DeleteWithLabel(ptr); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { DeleteWithLabel(ptr); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { DeleteWithLabel(ptr); }
void operator delete(void* ptr, std::align_val_t) noexcept { DeleteWithLabel(ptr); }
void operator delete[](void* ptr, std::align_val_t) noexcept { DeleteWithLabel(ptr); }
void operator delete(void* ptr, size_t, std::align_val_t) noexcept { DeleteWithLabel(ptr); }
void operator delete[](void* ptr, size_t, std::align_val_t) noexcept { DeleteWithLabel(ptr); }
void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { DeleteWithLabel(ptr); }
void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { DeleteWithLabel(ptr); }
