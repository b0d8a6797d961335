#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/AllocatorSpinLock.h"

// Slots for small blocks in the heap's size classes up to 512 bytes, carved from larger blocks of the
// system heap: for a heap of many small blocks the system heap's call pair costs more than the rest of
// an allocation, and its bins grow slow to search once many such blocks were freed.
//
// Each thread index has its own free lists and carving cursors, used without a lock or an atomic
// read-modify-write; a freed slot joins the freeing thread's list. A thread's list that outgrows its
// limit goes whole to the shared lists as one batch, and a thread whose list is empty takes a batch
// before it carves: moving a batch touches one slot, not each. Threads without an index use the
// shared lists under a lock. A large block goes back when `ReleaseFreeChunks` finds every slot carved
// from it on the lists it may read, or with the pool when none of its slots is held.
class SmallBlockPool
{
public:
    static constexpr int kClassCount = 20;
    // Bytes a slot has beyond its class's capacity, for the holder's own bookkeeping.
    static constexpr size_t kSlotExtra = 16;
    static constexpr size_t kChunkSize = size_t(32) << 10;
    typedef void* (*ChunkMalloc)(size_t size);
    typedef void (*ChunkFree)(void* ptr, size_t size);

    SmallBlockPool(ChunkMalloc chunkMalloc, ChunkFree chunkFree);
    ~SmallBlockPool();
    SmallBlockPool(const SmallBlockPool&) = delete;
    SmallBlockPool& operator=(const SmallBlockPool&) = delete;

    // The heap's size classes: 16-byte steps to 256, then four steps per doubling to 512; a slot holds
    // its class's capacity plus kSlotExtra.
    static constexpr size_t Capacity(int c)
    {
        return c < 16 ? size_t(c + 1) * 16 : size_t(5 + (c - 16) % 4) << (6 + (c - 16) / 4);
    }
    static constexpr size_t SlotSize(int sizeClass) { return Capacity(sizeClass) + kSlotExtra; }
    // Gives back each large block whose carved slots are all free on the shared lists, the batches or
    // the lists of `thread` (the caller's own index, or -1). Slots on other threads' lists keep their
    // block. Walks every such free slot: meant for after an unload, not for a frame. Returns the
    // number of blocks given back.
    size_t ReleaseFreeChunks(int thread);
    // A 16-aligned slot of the class; null when the system heap has no block to carve. `thread` is
    // the caller's thread index, or -1.
    void* Allocate(int thread, int sizeClass)
    {
        if (thread >= 0 && m_Threads != nullptr)
        {
            ThreadLists& lists = m_Threads[thread];
            FreeList& list = lists.classes[sizeClass];
            if (void* slot = list.head)
            {
                list.head = *static_cast<void**>(slot);
                --list.count;
                // The slots ahead are likely cold and their holders will likely write all of them
                // (a block is filled once it is allocated): ask for each line of the one after next
                // now, so that the writes find them in the cache and a locked instruction after them
                // need not wait for memory. One slot ahead is too close once the load's memory
                // outgrows the caches: the walk down the list would wait for each link.
                if (char* next = static_cast<char*>(list.head))
                {
                    __builtin_prefetch(next, 1);
                    if (char* after = static_cast<char**>(slot)[1])
                        for (size_t offset = 0; offset < SlotSize(sizeClass); offset += 64)
                            __builtin_prefetch(after + offset, 1);
                }
                ++lists.held;
                return slot;
            }
        }
        return AllocateSlow(thread, sizeClass);
    }
    void Free(int thread, void* slot, int sizeClass)
    {
        if (thread >= 0 && m_Threads != nullptr)
        {
            ThreadLists& lists = m_Threads[thread];
            FreeList& list = lists.classes[sizeClass];
            Push(list, slot);
            --lists.held;
            if (__builtin_expect(list.count > KeptSlots(sizeClass), 0))
                GiveUp(list, sizeClass);
            return;
        }
        FreeShared(slot, sizeClass);
    }

private:
    struct FreeList
    {
        void* head;
        void* tail;
        uint32_t count;
        char* cursor; // the class's carving block
        char* end;
    };
    struct alignas(64) ThreadLists
    {
        FreeList classes[kClassCount];
        int64_t held;
    };
    // A free slot's word 0 is the next slot, word 1 the one after it as of the push, for the look-ahead
    // of Allocate: a hint only, which a later change to the list may leave stale. A batch is linked
    // through its first slot: word 0 is the next slot as in any list, then the next batch, the last
    // slot and the count.
    struct BatchHead
    {
        void* next;
        void* nextBatch;
        void* tail;
        uint64_t count;
    };
    static_assert(sizeof(BatchHead) <= 16 + kSlotExtra, "the smallest slot holds a batch head");
    static uint32_t KeptSlots(int sizeClass) { return static_cast<uint32_t>((size_t(64) << 10) / SlotSize(sizeClass)); }
    static void Push(FreeList& list, void* slot)
    {
        static_cast<void**>(slot)[1] = list.head != nullptr ? *static_cast<void**>(list.head) : nullptr;
        *static_cast<void**>(slot) = list.head;
        if (list.head == nullptr)
            list.tail = slot;
        list.head = slot;
        ++list.count;
    }
    __attribute__((noinline)) void* AllocateSlow(int thread, int sizeClass);
    __attribute__((noinline)) void GiveUp(FreeList& list, int sizeClass);
    void FreeShared(void* slot, int sizeClass);
    // Under m_SharedLock.
    void* Carve(FreeList& list, int sizeClass);
    // A chunk starts with its link and its class; slots follow, 16-aligned.
    static char* FirstSlot(char* chunk)
    {
        return chunk + 16 + ((0 - (reinterpret_cast<uintptr_t>(chunk) + 16)) & 15);
    }

    ChunkMalloc m_ChunkMalloc;
    ChunkFree m_ChunkFree;
    ThreadLists* m_Threads = nullptr; // one per thread index, mapped; null for none
    AllocatorSpinLock m_SharedLock;
    ThreadLists m_Shared;          // for threads without an index
    void* m_Batches[kClassCount] = {}; // given up by threads
    void* m_Chunks = nullptr; // linked through their first word, under the lock
};
