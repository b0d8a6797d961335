#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/AllocatorSpinLock.h"

// Memory for one graph's nodes and what they evaluate with, kept together so that a walk over the
// graph reads a few neighbouring lines rather than blocks spread over the heap's size classes.
// Blocks come from a short chain of chunks; a freed block waits in a list of its size for the next
// block of that size, and all chunks are rewound once no block is live. Allocate answers null when
// the arena is full, and the caller then takes the heap: the arena's share of a graph is bounded.
// Nodes are made on the main thread, evaluation memory may be taken on the worker that walks the
// graph: a lock keeps both apart.
class PlayableGraphArena
{
public:
    // What the arena holds at most, all chunks together.
    static constexpr size_t kMaxBytes = 64 * 1024;

    PlayableGraphArena() = default;
    ~PlayableGraphArena();
    PlayableGraphArena(const PlayableGraphArena&) = delete;
    PlayableGraphArena& operator=(const PlayableGraphArena&) = delete;

    // Alignment is a power of two up to 16; null when the arena has no room.
    void* Allocate(size_t size, size_t alignment);
    // A node starts a cache line: the fields laid out to share its first lines then do.
    static constexpr size_t kNodeAlignment = 64;
    void* AllocateNode(size_t size);
    // False, and nothing done, for a block the arena did not give.
    bool Release(void* pointer);
    bool Owns(const void* pointer) const;

    // Asks the cache for the first `bytes` of what the chunks hold, in chunk order; a hint only.
    void Prefetch(size_t bytes);

    int32_t GetLiveCount() const { return m_Live; }
    size_t GetCapacity() const { return m_Capacity; }

private:
    static const int kMaxChunks = 16;
    static const int kMaxFreeSizes = 16;
    struct Chunk
    {
        char* begin;
        char* end;
        char* cursor;
    };
    struct FreeList
    {
        size_t size;
        void* head;
    };
    void* Take(size_t size, size_t alignment);
    void* TakeFromChunks(size_t size, size_t alignment);
    void Rewind();

    // The lock, the count and the first chunk share a line: a prefetch reads nothing else.
    AllocatorSpinLock m_Lock;
    int32_t m_ChunkCount = 0;
    int32_t m_Live = 0;
    size_t m_Capacity = 0;
    Chunk m_Chunks[kMaxChunks] = {};
    FreeList m_Free[kMaxFreeSizes] = {};
};
