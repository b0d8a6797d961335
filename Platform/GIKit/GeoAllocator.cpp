/*
 * Routes the kit's allocations and error messages through replaceable hooks, with the C library
 * and stderr as defaults. The hooks are atomics, so they can be read while another thread replaces
 * them.
 */
#include "Platform/GIKit/GeoAllocator.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Geo
{
namespace
{
void* DefaultAllocate(size_t size, size_t alignment, const char*)
{
    // aligned_alloc wants a size that is a multiple of the alignment.
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    // A size of 20 at alignment 16 becomes 32. Size 0 asks for one alignment unit instead, so it
    // does not depend on how aligned_alloc treats zero.
    return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void DefaultRelease(void* pointer, const char*)
{
    std::free(pointer);
}

std::atomic<void* (*)(size_t, size_t, const char*)> g_Allocate{&DefaultAllocate};
std::atomic<void (*)(void*, const char*)> g_Release{&DefaultRelease};
std::atomic<ErrorHandler> g_ErrorHandler{nullptr};
} // namespace

void SetAllocatorHooks(const AllocatorHooks& hooks)
{
    // Each null hook falls back on its own. AlignedFree uses the release hook current at that
    // moment, so it must suit blocks allocated before the change too.
    g_Allocate.store(hooks.allocate != nullptr ? hooks.allocate : &DefaultAllocate);
    g_Release.store(hooks.release != nullptr ? hooks.release : &DefaultRelease);
}

void* AlignedMalloc(size_t size, size_t alignment, const char* tag)
{
    return g_Allocate.load()(size, alignment, tag);
}

void AlignedFree(void* pointer, const char* tag)
{
    // Release hooks never receive null.
    if (pointer != nullptr)
        g_Release.load()(pointer, tag);
}

void SetErrorHandler(ErrorHandler handler)
{
    g_ErrorHandler.store(handler);
}

void ReportError(const char* message)
{
    const ErrorHandler handler = g_ErrorHandler.load();
    if (handler != nullptr)
        handler(message);
    else
        std::fprintf(stderr, "%s\n", message);
}
} // namespace Geo
