#include "Runtime/Allocator/SmallBlockPool.h"
#include <sys/mman.h>
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/AllocatorThreadIndex.h"

namespace
{
constexpr size_t kThreadListsBytes(size_t each) { return each * AllocatorThreadIndex::kMaxThreads; }
} // namespace

SmallBlockPool::SmallBlockPool(ChunkMalloc chunkMalloc, ChunkFree chunkFree)
    : m_ChunkMalloc(chunkMalloc), m_ChunkFree(chunkFree), m_Shared()
{
    // Mapped, not taken from the heap; pages are touched only by the threads that use them.
    void* memory = mmap(nullptr, kThreadListsBytes(sizeof(ThreadLists)), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED)
        m_Threads = static_cast<ThreadLists*>(memory);
}

SmallBlockPool::~SmallBlockPool()
{
    int64_t held = m_Shared.held;
    if (m_Threads != nullptr)
    {
        for (int t = 0; t < AllocatorThreadIndex::kMaxThreads; ++t)
            held += m_Threads[t].held;
        munmap(m_Threads, kThreadListsBytes(sizeof(ThreadLists)));
    }
    // A held slot may still be used after the pool goes, as blocks of the system heap may be.
    if (held != 0)
        return;
    while (void* chunk = m_Chunks)
    {
        std::memcpy(&m_Chunks, chunk, sizeof(void*));
        m_ChunkFree(chunk, kChunkSize);
    }
}

void* SmallBlockPool::Carve(FreeList& list, int sizeClass)
{
    const size_t slotSize = SlotSize(sizeClass);
    if (list.end - list.cursor < static_cast<ptrdiff_t>(slotSize))
    {
        char* chunk = static_cast<char*>(m_ChunkMalloc(kChunkSize));
        if (chunk == nullptr)
            return nullptr;
        std::memcpy(chunk, &m_Chunks, sizeof(void*));
        const uint32_t chunkClass = static_cast<uint32_t>(sizeClass);
        std::memcpy(chunk + 8, &chunkClass, sizeof(chunkClass));
        m_Chunks = chunk;
        list.cursor = FirstSlot(chunk);
        list.end = chunk + kChunkSize;
    }
    void* slot = list.cursor;
    list.cursor += slotSize;
    return slot;
}

void* SmallBlockPool::AllocateSlow(int thread, int sizeClass)
{
    const bool shared = thread < 0 || m_Threads == nullptr;
    ThreadLists& lists = shared ? m_Shared : m_Threads[thread];
    FreeList& list = lists.classes[sizeClass];
    AllocatorSpinLock::AutoLock lock(m_SharedLock);
    if (list.head == nullptr && m_Batches[sizeClass] != nullptr)
    {
        BatchHead batch;
        std::memcpy(&batch, m_Batches[sizeClass], sizeof(batch));
        list.head = m_Batches[sizeClass];
        list.tail = batch.tail;
        list.count = static_cast<uint32_t>(batch.count);
        m_Batches[sizeClass] = batch.nextBatch;
    }
    void* slot = list.head;
    if (slot != nullptr)
    {
        list.head = *static_cast<void**>(slot);
        --list.count;
    }
    else if ((slot = Carve(list, sizeClass)) == nullptr)
        return nullptr;
    ++lists.held;
    return slot;
}

void SmallBlockPool::GiveUp(FreeList& list, int sizeClass)
{
    BatchHead batch;
    std::memcpy(&batch, list.head, sizeof(batch));
    batch.tail = list.tail;
    batch.count = list.count;
    {
        AllocatorSpinLock::AutoLock lock(m_SharedLock);
        batch.nextBatch = m_Batches[sizeClass];
        std::memcpy(list.head, &batch, sizeof(batch));
        m_Batches[sizeClass] = list.head;
    }
    list.head = nullptr;
    list.tail = nullptr;
    list.count = 0;
}

void SmallBlockPool::FreeShared(void* slot, int sizeClass)
{
    AllocatorSpinLock::AutoLock lock(m_SharedLock);
    Push(m_Shared.classes[sizeClass], slot);
    --m_Shared.held;
}

namespace
{
struct ChunkRecord
{
    char* chunk;
    void* carver; // the list carving from it, if any
    uint32_t freeSlots;
    uint32_t sizeClass;
};

ChunkRecord* FindChunk(ChunkRecord* records, size_t count, const void* slot)
{
    // The last chunk that starts at or below the slot.
    ChunkRecord* it = std::upper_bound(records, records + count, slot,
                                       [](const void* p, const ChunkRecord& r) { return p < static_cast<const void*>(r.chunk); });
    return it == records ? nullptr : it - 1;
}

void* NextOf(void* slot)
{
    return *static_cast<void**>(slot);
}
} // namespace

size_t SmallBlockPool::ReleaseFreeChunks(int thread)
{
    AllocatorSpinLock::AutoLock lock(m_SharedLock);
    size_t count = 0;
    for (void* chunk = m_Chunks; chunk != nullptr; chunk = NextOf(chunk))
        ++count;
    if (count == 0)
        return 0;
    // Mapped: the heap this pool serves may be the one asked for scratch.
    const size_t scratchBytes = count * sizeof(ChunkRecord);
    void* scratch = mmap(nullptr, scratchBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (scratch == MAP_FAILED)
        return 0;
    ChunkRecord* records = static_cast<ChunkRecord*>(scratch);
    {
        size_t i = 0;
        for (char* chunk = static_cast<char*>(m_Chunks); chunk != nullptr; chunk = static_cast<char*>(NextOf(chunk)), ++i)
        {
            uint32_t sizeClass;
            std::memcpy(&sizeClass, chunk + 8, sizeof(sizeClass));
            records[i] = ChunkRecord{chunk, nullptr, 0, sizeClass};
        }
    }
    std::sort(records, records + count, [](const ChunkRecord& a, const ChunkRecord& b) { return a.chunk < b.chunk; });

    // Cursors and ends change only under the lock, so every list's carving block can be read here.
    ThreadLists* readable = thread >= 0 && m_Threads != nullptr ? &m_Threads[thread] : nullptr;
    auto noteCarver = [&](FreeList& list) {
        if (list.end != nullptr)
            if (ChunkRecord* r = FindChunk(records, count, list.end - kChunkSize))
                if (r->chunk == list.end - kChunkSize)
                    r->carver = &list;
    };
    for (int c = 0; c < kClassCount; ++c)
    {
        noteCarver(m_Shared.classes[c]);
        if (m_Threads != nullptr)
            for (int t = 0; t < AllocatorThreadIndex::kMaxThreads; ++t)
                noteCarver(m_Threads[t].classes[c]);
    }
    auto countFree = [&](void* slot) {
        for (; slot != nullptr; slot = NextOf(slot))
            if (ChunkRecord* r = FindChunk(records, count, slot))
                ++r->freeSlots;
    };
    for (int c = 0; c < kClassCount; ++c)
    {
        countFree(m_Shared.classes[c].head);
        if (readable != nullptr)
            countFree(readable->classes[c].head);
        for (void* batch = m_Batches[c]; batch != nullptr;)
        {
            BatchHead head;
            std::memcpy(&head, batch, sizeof(head));
            countFree(batch);
            batch = head.nextBatch;
        }
    }

    // A chunk goes when all it carved is free; the one a list still carves from goes with that
    // list's cursor, so that its next slot comes from a new chunk.
    size_t released = 0;
    for (size_t i = 0; i < count; ++i)
    {
        ChunkRecord& r = records[i];
        const size_t slotSize = SlotSize(static_cast<int>(r.sizeClass));
        FreeList* carver = static_cast<FreeList*>(r.carver);
        // A chunk no list carves from was carved until no slot fitted.
        const char* carvedEnd = carver != nullptr ? carver->cursor : r.chunk + kChunkSize;
        const size_t carved = static_cast<size_t>(carvedEnd - FirstSlot(r.chunk)) / slotSize;
        if (r.freeSlots == carved)
        {
            r.freeSlots = UINT32_MAX;
            if (carver != nullptr)
                carver->cursor = carver->end = nullptr;
            ++released;
        }
    }
    if (released == 0)
    {
        munmap(scratch, scratchBytes);
        return 0;
    }

    auto survives = [&](void* slot) {
        ChunkRecord* r = FindChunk(records, count, slot);
        return r == nullptr || r->freeSlots != UINT32_MAX;
    };
    auto filter = [&](FreeList& list) {
        void* head = nullptr;
        void* tail = nullptr;
        uint32_t kept = 0;
        for (void* slot = list.head; slot != nullptr;)
        {
            void* next = NextOf(slot);
            if (survives(slot))
            {
                *static_cast<void**>(slot) = nullptr;
                if (tail != nullptr)
                    *static_cast<void**>(tail) = slot;
                else
                    head = slot;
                tail = slot;
                ++kept;
            }
            slot = next;
        }
        list.head = head;
        list.tail = tail;
        list.count = kept;
    };
    for (int c = 0; c < kClassCount; ++c)
    {
        filter(m_Shared.classes[c]);
        if (readable != nullptr)
            filter(readable->classes[c]);
        // The batches' surviving slots are linked into one list, then cut into new batches.
        FreeList all = {};
        void* lastTail = nullptr;
        for (void* batch = m_Batches[c]; batch != nullptr;)
        {
            BatchHead head;
            std::memcpy(&head, batch, sizeof(head));
            if (lastTail != nullptr)
                *static_cast<void**>(lastTail) = batch;
            else
                all.head = batch;
            lastTail = head.tail;
            batch = head.nextBatch;
        }
        filter(all);
        m_Batches[c] = nullptr;
        const uint32_t perBatch = KeptSlots(c);
        for (void* slot = all.head; slot != nullptr;)
        {
            void* first = slot;
            void* last = slot;
            uint32_t n = 1;
            for (; n < perBatch && NextOf(last) != nullptr; ++n)
                last = NextOf(last);
            slot = NextOf(last);
            *static_cast<void**>(last) = nullptr;
            BatchHead head{NextOf(first), m_Batches[c], last, n};
            std::memcpy(first, &head, sizeof(head));
            m_Batches[c] = first;
        }
    }

    m_Chunks = nullptr;
    for (size_t i = count; i-- > 0;)
    {
        if (records[i].freeSlots == UINT32_MAX)
            m_ChunkFree(records[i].chunk, kChunkSize);
        else
        {
            std::memcpy(records[i].chunk, &m_Chunks, sizeof(void*));
            m_Chunks = records[i].chunk;
        }
    }
    munmap(scratch, scratchBytes);
    return released;
}
