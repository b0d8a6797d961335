#pragma once
#include <cstdint>

// A small dense number for the calling thread, handed out on first use and taken back when the thread
// ends, so allocators can keep per-thread records in flat arrays: a thread writes only its own record
// and needs no atomic read-modify-write for it. Works before and after the memory manager exists and
// never allocates from the engine's heap.
namespace AllocatorThreadIndex
{
constexpr int kMaxThreads = 256;

// Index + 1 of the calling thread, 0 before its first request, -1 once none was free for it.
extern __thread int t_IndexPlusOne;

int Claim();

// 0..kMaxThreads-1, or -1 when more threads than that hold an index at once.
inline int Get()
{
    const int value = t_IndexPlusOne;
    if (__builtin_expect(value > 0, 1))
        return value - 1;
    return value < 0 ? -1 : Claim();
}

// The index if the calling thread holds one already, else -1; never claims. Fast paths use it so
// that they make no calls, and leave a thread's first request to a path that claims.
inline int Peek()
{
    const int value = t_IndexPlusOne;
    return value > 0 ? value - 1 : -1;
}

// Called on the ending thread (from its thread-specific-data destructor) with the index it gives up;
// an owner registers once and may unregister before it goes away. At most a few owners exist.
typedef void (*ThreadExitCallback)(void* context, int index);
bool RegisterThreadExitCallback(ThreadExitCallback callback, void* context);
void UnregisterThreadExitCallback(ThreadExitCallback callback, void* context);
} // namespace AllocatorThreadIndex
