#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/SystemHeapBlockSet.h"
#include "Runtime/Threads/Mutex.h"

class MemoryManager;

// Memory that jobs hand between threads within a few frames ("ALLOC_TEMP_JOB",
// "ALLOC_TEMP_BACKGROUND_JOB"): allocations bump through large blocks lock-free, and a block is
// recycled once every allocation in it is freed. Requests that do not fit go to TempOverflow.
//
// With blocks of kMinChunkedBlockSize or more (the engine's), a thread does not bump the shared block
// state for every allocation: it takes a chunk (a sixteenth of a block) from the current block and bumps
// through that on its own, counting its allocations without atomic operations. A chunk holds one
// live count of its block until the thread has moved on from it and its last allocation is freed;
// an open chunk whose allocations are all freed is filled again from its start, while still warm.
// A request too large for a chunk takes a run of whole chunks of its own.
class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    static constexpr uint32_t kLiveMagic = 0xD06F00D;
    static constexpr uint32_t kFreedMagic = 0xDCDCDCD;
    static constexpr int kFrameCount = 4;

    // With the frame check on, allocations that outlive four frame maintenances are reported.
    // The manager serves TempOverflow; null means the engine's manager.
    ThreadsafeLinearAllocator(int blockSize, int maxBlocks, bool frameCheck, const char* name,
                              MemoryManager* manager = nullptr);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;
    uint64_t GetAllocatedBytes() const override;
    uint64_t GetReservedBytes() const override;
    void FrameMaintenance(bool cleanup) override;

    virtual void* OverflowAllocate(size_t size, size_t alignment);
    virtual void OverflowDeallocate(void* ptr);
    virtual bool OverflowContains(const void* ptr) const;

    static constexpr int kMinChunkedBlockSize = 256 * 1024;

    int GetBlockCount() const { return m_NumBlocks.load(std::memory_order_acquire); }
    int GetCurrentBlockIndex() const { return m_CurrentBlock.load(std::memory_order_acquire); }
    int GetOverflowCount() const { return m_OverflowCount.load(std::memory_order_relaxed); }

private:
    // Used bytes (low 32 bits) and live allocations (high 32 bits) share one word: a block may only
    // be reset while nobody allocates in it, and only one atomic operation can see both at once.
    struct alignas(64) Block
    {
        char* memory;
        std::atomic<uint64_t> state;
    };
    static constexpr uint64_t kOneLive = uint64_t(1) << 32;

    // The first bytes of a run of chunks. An open chunk's live count is kOpenBias minus the frees
    // of other threads; its owner adds what it counted when it moves on.
    struct ChunkHeader
    {
        std::atomic<int64_t> live;
        std::atomic<uint32_t> runChunks;
        std::atomic<uint32_t> ownerAllocations; // published by the owner while open
        std::atomic<uint32_t> ownerFrees;
    };
    static constexpr int64_t kOpenBias = int64_t(1) << 40;
    static constexpr size_t kChunkHeaderSize = 64;
    // The calling thread's open chunks, newest at `newest`, and its counters; written by that thread
    // only. Frees into an open chunk cost its owner no atomic operation, so a few recent chunks stay
    // open: work that spans a chunk boundary frees mostly into chunks still open.
    static constexpr int kOpenChunks = 4;
    struct alignas(64) ThreadRecord
    {
        char* cursor;
        char* end;
        int32_t newest;
        std::atomic<int32_t> frames[4];
        ChunkHeader* chunks[kOpenChunks];
        int32_t blockIndexes[kOpenChunks];
        uint32_t allocations[kOpenChunks];
        uint32_t frees[kOpenChunks];
    };

    // Everything but a bump in the calling thread's newest chunk, and every free it cannot count.
    __attribute__((noinline)) void* AllocateGeneral(size_t size, size_t alignment);
    __attribute__((noinline)) void DeallocateGeneral(void* ptr, uint64_t word);
    __attribute__((noinline)) static void ReportInvalidPointer();
    bool AcquireFreeBlock();
    static int CounterShard();
    MemoryManager& Manager() const;
    // Reserves `bytes` in the current block (block live count + 1); null when blocks are exhausted.
    char* ReserveInBlock(size_t bytes, int32_t& blockIndex);
    void ReleaseBlockReference(int32_t index);
    void* AllocateChunked(size_t size, size_t alignment, size_t needed);
    // Writes the header of a block reserved at `raw` in a chunk and counts it.
    void* FinishChunked(char* raw, size_t size, size_t alignment, int32_t blockIndex, int thread);
    void RetireChunk(ThreadRecord& record, int slot);
    // Starts an open chunk over, as the thread's newest, when nothing in it is live any more.
    bool RestartIfEmpty(ThreadRecord& record, int slot);
    ChunkHeader* ChunkOf(const void* ptr, int32_t blockIndex) const;
    void AddFrameCount(int32_t frame, int32_t delta);
    void AddFrameCount(int32_t frame, int32_t delta, int thread);
    int64_t LiveAllocationsInBlock(int32_t index) const;
    bool BlockHoldsAllocations(int32_t index) const;
    static void OnThreadExit(void* context, int index);
    SystemHeapBlockSet* OverflowPointers();

    // Read on every allocation, written rarely: kept off the lines that every allocation writes.
    alignas(64) Block* m_Blocks;
    // The blocks' memory again, apart from their state words, which every chunk taken writes.
    char** m_BlockMemory = nullptr;
    size_t m_ChunkSize = 0;
    // The largest request (with its padding) the inline path serves; 0 without chunks. No larger
    // than a quarter chunk, which always leaves room for the headers, nor than a header can describe.
    size_t m_FastPathLimit = 0;
    std::atomic<int32_t> m_CurrentBlock{-1};
    std::atomic<int32_t> m_NumBlocks{0};
    std::atomic<int32_t> m_FrameIndex{0};
    int32_t m_BlockSize;
    int32_t m_MaxBlocks;
    bool m_FrameCheck;
    MemoryManager* m_Manager;
    // Per-frame live counts, split over a few cache lines so that threads do not all write one word;
    // a frame's figure is the sum over its shards (a shard may go negative when another thread frees).
    static constexpr int kCounterShards = 8;
    struct alignas(64) FrameCounters
    {
        std::atomic<int32_t> live[kFrameCount];
    };
    FrameCounters m_FrameAllocations[kCounterShards] = {};
    alignas(64) std::atomic<int32_t> m_OverflowCount{0};
    // The user pointers of live overflow blocks, made at the first overflow.
    std::atomic<SystemHeapBlockSet*> m_OverflowPointers{nullptr};
    bool m_Chunked = false;
    ThreadRecord* m_Records = nullptr; // one per thread index, mapped, when chunked
    // What FrameMaintenance has already taken off each frame's figure (its "swap with zero").
    int64_t m_FrameTaken[kFrameCount] = {};
    Mutex m_Mutex;
};
