#include "Runtime/Allocator/SmallBlockPool.h"
#include <sys/mman.h>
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
        m_Chunks = chunk;
        // The link needs 8 bytes; slots start 16-aligned whatever alignment the system heap gave.
        list.cursor = chunk + ((0 - (reinterpret_cast<uintptr_t>(chunk) + 8)) & 15) + 8;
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
