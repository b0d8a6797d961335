/*
 * Serves a request from a freed block of the same rounded size if there is one, else cuts it from
 * the newest chunk, adding a chunk when that one is full. The word before each block keeps its
 * size, which Release reads to choose a free list. Take, Release and Prefetch hold m_Lock, and
 * TakeFromChunks and Rewind rely on that.
 */
#include "Runtime/Director/Core/PlayableGraphArena.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Every block carries its rounded size in the word before it.
const size_t kHeader = sizeof(size_t);
const size_t kFirstChunk = 2048;
const size_t kLaterChunk = 4096;

// A multiple of the word size and at least one word, so that a freed block can hold its free
// list's link: with 8-byte words 0 gives 8 and 20 gives 24.
size_t RoundedSize(size_t size)
{
    return size < kHeader ? kHeader : (size + kHeader - 1) & ~(kHeader - 1);
}

size_t& HeaderOf(void* block)
{
    return *reinterpret_cast<size_t*>(static_cast<char*>(block) - kHeader);
}
} // namespace

PlayableGraphArena::~PlayableGraphArena()
{
    for (int32_t i = 0; i < m_ChunkCount; ++i)
        VZ_FREE(kMemDirector, m_Chunks[i].begin);
}

void* PlayableGraphArena::Allocate(size_t size, size_t alignment)
{
    if (alignment > 16)
        return nullptr;
    return Take(size, alignment == 0 ? 1 : alignment);
}

void* PlayableGraphArena::AllocateNode(size_t size)
{
    return Take(size, kNodeAlignment);
}

void* PlayableGraphArena::Take(size_t size, size_t alignment)
{
    const size_t rounded = RoundedSize(size);
    AllocatorSpinLock::AutoLock lock(m_Lock);
    // Sizes must match exactly, and only the head of a list is tested for alignment; a head that
    // does not fit leaves the request to the chunks.
    for (FreeList& list : m_Free)
        if (list.size == rounded && list.head != nullptr &&
            (reinterpret_cast<uintptr_t>(list.head) & (alignment - 1)) == 0)
        {
            void* block = list.head;
            std::memcpy(&list.head, block, sizeof(void*));
            ++m_Live;
            return block;
        }
    void* block = TakeFromChunks(rounded, alignment);
    if (block != nullptr)
        ++m_Live;
    return block;
}

void* PlayableGraphArena::TakeFromChunks(size_t size, size_t alignment)
{
    const size_t align = alignment < kHeader ? kHeader : alignment;
    const auto fit = [&](Chunk& chunk) -> void* {
        // The size word is reserved before the padding: with the cursor at 0x1000, size 200 and
        // alignment 64, start is 0x1008, the block runs from 0x1040 to 0x1108 and its size word
        // sits at 0x1038.
        const uintptr_t start = reinterpret_cast<uintptr_t>(chunk.cursor) + kHeader;
        const uintptr_t aligned = (start + align - 1) & ~(uintptr_t(align) - 1);
        if (aligned + size > reinterpret_cast<uintptr_t>(chunk.end))
            return nullptr;
        char* block = chunk.cursor + (aligned - reinterpret_cast<uintptr_t>(chunk.cursor));
        chunk.cursor = block + size;
        HeaderOf(block) = size;
        return block;
    };
    if (m_ChunkCount > 0)
        if (void* block = fit(m_Chunks[m_ChunkCount - 1]))
            return block;
    if (m_ChunkCount == kMaxChunks)
        return nullptr;
    // Later chunks are of one size: a graph wastes at most the end of its last one.
    const size_t needed = size + align + kHeader;
    size_t bytes = m_ChunkCount == 0 ? kFirstChunk : kLaterChunk;
    // `needed` covers the worst padding, so the block is sure to fit the new chunk: 3000 bytes
    // aligned to 64 make a first chunk of 3072 instead of 2048.
    if (bytes < needed)
        bytes = needed;
    // Sixteen chunks of the usual sizes come to 63488 bytes, so this limit is met only after a
    // chunk was enlarged for a big block.
    if (m_Capacity + bytes > kMaxBytes)
        return nullptr;
    char* memory = static_cast<char*>(VZ_MALLOC_NULL(kMemDirector, bytes));
    if (memory == nullptr)
        return nullptr;
    m_Chunks[m_ChunkCount++] = Chunk{memory, memory + bytes, memory};
    m_Capacity += bytes;
    return fit(m_Chunks[m_ChunkCount - 1]);
}

void PlayableGraphArena::Prefetch(size_t bytes)
{
    // Another worker may be taking evaluation memory from this graph.
    AllocatorSpinLock::AutoLock lock(m_Lock);
    for (int32_t i = 0; i < m_ChunkCount && bytes > 0; ++i)
    {
        const Chunk& chunk = m_Chunks[i];
        const size_t used = static_cast<size_t>(chunk.cursor - chunk.begin);
        const size_t take = used < bytes ? used : bytes;
        // Four lines a step: the loop's own count and test cost more than the hints otherwise.
        size_t offset = 0;
        for (; offset + 192 < take; offset += 256)
        {
            __builtin_prefetch(chunk.begin + offset);
            __builtin_prefetch(chunk.begin + offset + 64);
            __builtin_prefetch(chunk.begin + offset + 128);
            __builtin_prefetch(chunk.begin + offset + 192);
        }
        for (; offset < take; offset += 64)
            __builtin_prefetch(chunk.begin + offset);
        bytes -= take;
    }
}

bool PlayableGraphArena::Owns(const void* pointer) const
{
    const char* p = static_cast<const char*>(pointer);
    for (int32_t i = 0; i < m_ChunkCount; ++i)
        if (p >= m_Chunks[i].begin && p < m_Chunks[i].end)
            return true;
    return false;
}

bool PlayableGraphArena::Release(void* pointer)
{
    if (pointer == nullptr)
        return false;
    AllocatorSpinLock::AutoLock lock(m_Lock);
    if (!Owns(pointer))
        return false;
    if (--m_Live == 0)
    {
        Rewind();
        return true;
    }
    const size_t size = HeaderOf(pointer);
    FreeList* slot = nullptr;
    for (FreeList& list : m_Free)
    {
        // A list of this size wins even after an empty one was seen; otherwise the first empty
        // list is taken over, whatever size it had.
        if (list.size == size)
        {
            slot = &list;
            break;
        }
        if (slot == nullptr && list.head == nullptr)
            slot = &list;
    }
    // With every list taken by other sizes the block stays unused until the arena rewinds.
    if (slot == nullptr)
        return true;
    slot->size = size;
    // The link overwrites the block's first word; the size word before it stays, so the block can
    // be released again after reuse.
    std::memcpy(pointer, &slot->head, sizeof(void*));
    slot->head = pointer;
    return true;
}

void PlayableGraphArena::Rewind()
{
    for (int32_t i = 0; i < m_ChunkCount; ++i)
        m_Chunks[i].cursor = m_Chunks[i].begin;
    // Must go with the cursors: a listed block lies in space the chunks may now hand out, and
    // would be given twice.
    for (FreeList& list : m_Free)
        list = FreeList{0, nullptr};
}
