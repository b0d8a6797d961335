#pragma once
#include <cstddef>

// Where the heap's small-block pools get their 32 KB chunks: carved from 2 MB pages of large mapped
// regions that are advised for huge pages, not from the system heap. A load that fills the pools with
// many small objects then walks memory on few TLB entries. Only address space is reserved up front;
// a page is backed when a chunk of it is first written, and goes back to the system as soon as its
// last chunk is freed. The first 2 MB page is left on normal pages, so that a process with few small
// blocks does not take a whole huge page for them. Other sizes, and chunks beyond the regions, come
// from the system heap.
class PoolChunkRegions
{
public:
    static constexpr size_t kChunkSize = size_t(32) << 10;
    static constexpr size_t kPageSize = size_t(2) << 20;

    // The pool's chunk functions (SmallBlockPool::ChunkMalloc / ChunkFree).
    static void* Malloc(size_t size);
    static void Free(void* ptr, size_t size);
    // Whether the chunk came from a region; for tests.
    static bool Owns(const void* ptr);
};
