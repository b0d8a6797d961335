#pragma once
#include <cstddef>

namespace Geo
{
// Where the kit's memory comes from. The runtime installs hooks that route it through its own
// allocator; without them the C library's aligned allocation is used.
struct AllocatorHooks
{
    void* (*allocate)(size_t size, size_t alignment, const char* tag);
    void (*release)(void* pointer, const char* tag);
};

// Null members restore the default.
void SetAllocatorHooks(const AllocatorHooks& hooks);
void* AlignedMalloc(size_t size, size_t alignment, const char* tag);
void AlignedFree(void* pointer, const char* tag);

// The kit's error channel: readers report here. The default prints to standard error.
typedef void (*ErrorHandler)(const char* message);
void SetErrorHandler(ErrorHandler handler);
void ReportError(const char* message);
} // namespace Geo
