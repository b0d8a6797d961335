/*
 * Gives engine code its labelled allocation calls: the macros add the caller's file and line and
 * hand over to functions that forward to the memory manager. The object macros join allocation
 * with construction and destruction, so an object from VZ_NEW goes back through VZ_DELETE with the
 * same label.
 */
#pragma once
#include <cstddef>
#include <new>
#include "Runtime/Allocator/MemoryLabels.h"

// Options for MallocWithLabelAndOptions / ReallocWithLabel.
enum AllocateOptions : int
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1, // the caller accepts a null result: no out-of-memory report
};

constexpr size_t kDefaultMemoryAlignment = 16;

// The global entry points: every allocation in the engine goes through these. Never throw.
void* MallocWithLabel(size_t size, MemLabelId label, size_t alignment, const char* file, int line);
void* MallocWithLabelAndOptions(size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                                int line);
void* ReallocWithLabel(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                       int line);
void FreeWithLabel(void* ptr, MemLabelId label);
void FreeWithLabelNoThrow(void* ptr, MemLabelId label);

#define VZ_MALLOC(label, size) MallocWithLabel((size), (label), kDefaultMemoryAlignment, __FILE__, __LINE__)
#define VZ_MALLOC_ALIGNED(label, size, align) MallocWithLabel((size), (label), (align), __FILE__, __LINE__)
#define VZ_MALLOC_NULL(label, size)                                                                            \
    MallocWithLabelAndOptions((size), kDefaultMemoryAlignment, (label), kAllocateOptionReturnNullIfOutOfMemory,  \
                              __FILE__, __LINE__)
#define VZ_REALLOC(label, ptr, size)                                                                           \
    ReallocWithLabel((ptr), (size), kDefaultMemoryAlignment, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VZ_FREE(label, ptr) FreeWithLabel((ptr), (label))

// Objects under a label: VZ_NEW(T, label)(args...) and VZ_DELETE(p, label).
template <typename T>
inline void VuruzDeleteWithLabel(T* p, MemLabelId label)
{
    if (p == nullptr)
        return;
    // The destructor runs while the memory is still allocated. p must be the address that VZ_NEW
    // gave: a base-class pointer at an offset would free a different address.
    p->~T();
    FreeWithLabel(p, label);
}

// Ends at the type name, so the constructor arguments follow the macro: VZ_NEW(T, label)(1, 2)
// becomes new (memory) T(1, 2).
#define VZ_NEW(T, label) new (MallocWithLabel(sizeof(T), (label), alignof(T), __FILE__, __LINE__)) T
#define VZ_NEW_ALIGNED(T, label, align) new (MallocWithLabel(sizeof(T), (label), (align), __FILE__, __LINE__)) T
#define VZ_DELETE(p, label) VuruzDeleteWithLabel((p), (label))
