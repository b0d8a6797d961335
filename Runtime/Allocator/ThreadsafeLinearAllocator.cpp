/*
 * Serves short-lived allocations by bumping through malloc'd blocks, and hands what does not fit
 * to the memory manager under the overflow label. Allocate tries the calling thread's open chunk,
 * AllocateGeneral then looks for a new chunk, a run or a shared bump, and overflow comes last.
 * Frees find their way back through the header word before the user pointer: it leads to a chunk,
 * whose last free drops a block reference through ReleaseBlockReference, or to the overflow block.
 * The mutex guards the choice of the current block, while reservations and frees work on atomic
 * counters or on records owned by one thread. FrameMaintenance compares allocations and frees per
 * frame index to find those that stayed too long.
 */
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include "Runtime/Allocator/AllocatorThreadIndex.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

// Header of every block handed out, the 16 bytes before the user pointer: the requested size, then
// bits 0-7 block index, bit 8 overflow, bits 9-31 distance from the raw start, bits 32-59 magic,
// bits 60-63 the frame index at allocation time.
namespace
{
constexpr uint64_t kOverflowBit = uint64_t(1) << 8;
// Limits an allocator to 256 blocks, since the index has to fit into the low byte of the header
// word.
constexpr int kMaxBlockIndexBits = 8;
// 8388607 bytes, the largest padding the 23-bit field can hold. A free subtracts this field to
// find the raw start, so a larger distance must not reach the header.
constexpr size_t kMaxDistance = (size_t(1) << 23) - 1;

const char kOldAllocationsWarning[] =
    "Internal: JobTempAlloc has allocations that are more than 4 frames old - this is not allowed and likely a leak";
const char kRemainingAllocationsWarning[] =
    "Internal: There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance";
const char kDebugHint[] = "To Debug, enable the define: TLA_DEBUG_STACK_LEAK in ThreadsafeLinearAllocator. This "
                          "will output the callstacks of the leaked allocations";

uint64_t* HeaderWord(const void* ptr)
{
    return reinterpret_cast<uint64_t*>(static_cast<char*>(const_cast<void*>(ptr)) - 8);
}

// The shift drops index, overflow bit and distance; the mask then strips the frame index, which
// shares the upper half with the magic.
uint32_t MagicOf(uint64_t word)
{
    return static_cast<uint32_t>(word >> 32) & 0xFFFFFFF;
}

void WarnWithoutStackTrace(const char* message)
{
    DebugStringToFile(message, __FILE__, __LINE__, kLogModeScriptingWarning | kLogModeDontExtractStacktrace);
}
} // namespace

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int blockSize, int maxBlocks, bool frameCheck, const char* name,
                                                     MemoryManager* manager)
    : BaseAllocator(name), m_BlockSize(blockSize),
      m_MaxBlocks(maxBlocks < (1 << kMaxBlockIndexBits) ? maxBlocks : (1 << kMaxBlockIndexBits)),
      m_FrameCheck(frameCheck), m_Manager(manager)
{
    // One cache line per block: threads bumping the current block do not slow down frees in others.
    const size_t slots = static_cast<size_t>(m_MaxBlocks > 0 ? m_MaxBlocks : 1);
    // Block is aligned to 64 bytes, which plain malloc does not promise. Its size is a multiple of
    // that alignment, as aligned_alloc wants.
    m_Blocks = static_cast<Block*>(std::aligned_alloc(alignof(Block), sizeof(Block) * slots));
    m_BlockMemory = static_cast<char**>(std::calloc(slots, sizeof(char*)));
    // No block is ever added after this, so m_CurrentBlock stays -1 and ReserveInBlock answers
    // null at once. The destructor copes as well, because the block count is 0 and freeing null
    // does nothing.
    if (m_Blocks == nullptr || m_BlockMemory == nullptr)
    {
        m_MaxBlocks = 0; // every request overflows
        return;
    }
    for (int i = 0; i < m_MaxBlocks; ++i)
        new (&m_Blocks[i]) Block{nullptr, {0}};
    // The chunk size is a sixteenth of the block rounded down to a power of two. A block of 262144
    // bytes gives 16384; one of 1000000 gives 62500, hence 32768, so 30 whole chunks fit and the
    // last 16960 bytes stay unused.
    if (m_BlockSize >= kMinChunkedBlockSize)
    {
        // A power of two, so that a pointer finds its chunk by masking its offset in the block.
        m_ChunkSize = size_t(1) << (63 - __builtin_clzll(static_cast<unsigned long long>(m_BlockSize / 16)));
        // Mapped, not taken from the heap; a thread's record is touched only by that thread. Without
        // a thread-exit hook an ended thread's chunk would keep its block from ever being recycled.
        const size_t bytes = sizeof(ThreadRecord) * AllocatorThreadIndex::kMaxThreads;
        // Anonymous mappings read as zero, which is a valid empty record: null cursor, null
        // chunks, newest slot 0 and all counters 0. No constructor has to run.
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED)
        {
            m_Records = static_cast<ThreadRecord*>(memory);
            m_Chunked = AllocatorThreadIndex::RegisterThreadExitCallback(&OnThreadExit, this);
            // Without the hook each allocation bumps the shared block state instead. m_Records
            // must go back to null too, as AddFrameCount takes a non-null pointer to mean that
            // per-thread counters exist.
            if (!m_Chunked)
            {
                munmap(memory, bytes);
                m_Records = nullptr;
            }
            else
            {
                m_FastPathLimit = m_ChunkSize / 4 < kMaxDistance ? m_ChunkSize / 4 : kMaxDistance;
            }
        }
    }
    // AcquireFreeBlock expects the mutex. If its malloc fails here, the current block remains -1
    // and requests go to overflow.
    Mutex::AutoLock lock(m_Mutex);
    AcquireFreeBlock();
}

// Blocks are freed without a look at their live counts, so every pointer still held into them dies
// here. No other thread may be using the allocator by now.
ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    if (SystemHeapBlockSet* overflowPointers = m_OverflowPointers.load())
    {
        overflowPointers->~SystemHeapBlockSet();
        munmap(overflowPointers, sizeof(SystemHeapBlockSet));
    }
    if (m_Chunked)
    {
        // The hook goes first: OnThreadExit reads the records and writes to chunk headers inside
        // the blocks, so both must outlive its registration.
        AllocatorThreadIndex::UnregisterThreadExitCallback(&OnThreadExit, this);
        munmap(m_Records, sizeof(ThreadRecord) * AllocatorThreadIndex::kMaxThreads);
    }
    Mutex::AutoLock lock(m_Mutex);
    const int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
        std::free(m_Blocks[i].memory);
    std::free(m_Blocks);
    std::free(m_BlockMemory);
}

// Threads receive shards in turn on their first call, so the ninth thread shares shard 0 with the
// first. The numbering is common to all allocators, and a thread keeps its shard for life.
int ThreadsafeLinearAllocator::CounterShard()
{
    static std::atomic<int> s_NextShard{0};
    thread_local int t_Shard = s_NextShard.fetch_add(1, std::memory_order_relaxed) % kCounterShards;
    return t_Shard;
}

MemoryManager& ThreadsafeLinearAllocator::Manager() const
{
    return m_Manager != nullptr ? *m_Manager : GetMemoryManager();
}

// Called with the mutex held.
bool ThreadsafeLinearAllocator::AcquireFreeBlock()
{
    // Prefers an emptied block over a new one and passes over the current block, which is the one
    // that just proved full. True means m_CurrentBlock has been moved; false leaves it untouched.
    int32_t current = m_CurrentBlock.load();
    const int32_t count = m_NumBlocks.load();
    for (int32_t i = 0; i < count; ++i)
    {
        if (i == current)
            continue;
        uint64_t state = m_Blocks[i].state.load();
        // Reset only from a state with no live allocation; a racing allocation makes this fail.
        if ((state >> 32) != 0 || !m_Blocks[i].state.compare_exchange_strong(state, 0))
            continue;
        // A failed weak exchange, which may also be spurious, reloads `current`, so the loop ends
        // with the new index stored whatever was there before.
        while (!m_CurrentBlock.compare_exchange_weak(current, i))
        {
        }
        return true;
    }
    if (count >= m_MaxBlocks)
        return false;
    char* memory = static_cast<char*>(std::malloc(static_cast<size_t>(m_BlockSize)));
    if (memory == nullptr)
        return false;
    // Address and state are written before the count is released, so a thread that acquires the
    // count, as Contains does, finds valid memory for each index below it.
    m_Blocks[count].memory = memory;
    m_BlockMemory[count] = memory;
    m_Blocks[count].state.store(0);
    m_NumBlocks.fetch_add(1, std::memory_order_release);
    while (!m_CurrentBlock.compare_exchange_weak(current, count))
    {
    }
    return true;
}

// Reserves first and checks afterwards. With a block size of 1024 and 1000 bytes used, a request
// for 40 makes 1040 and fails; the used figure stays at 1040, so the block refuses later requests
// too until it is reset.
char* ThreadsafeLinearAllocator::ReserveInBlock(size_t bytes, int32_t& blockIndex)
{
    for (;;)
    {
        const int32_t index = m_CurrentBlock.load(std::memory_order_acquire);
        if (index < 0)
            return nullptr;
        Block& block = m_Blocks[index];
        // Bytes and live count rise in one step, so AcquireFreeBlock can no longer reset the block
        // between the reservation and its use. The low half of the old value is the offset handed
        // out.
        const uint64_t old = block.state.fetch_add(kOneLive | bytes, std::memory_order_acq_rel);
        const uint64_t used = static_cast<uint32_t>(old) + bytes;
        if (used <= static_cast<uint64_t>(m_BlockSize))
        {
            blockIndex = index;
            return m_BlockMemory[index] + (used - bytes);
        }
        // Just the live count is taken back. The used figure falls only through a reset, since
        // others may have reserved behind this attempt.
        block.state.fetch_sub(kOneLive, std::memory_order_acq_rel);
        Mutex::AutoLock lock(m_Mutex);
        int32_t expected = index;
        // Looks again under the mutex, because another thread may already have switched blocks;
        // then the loop simply retries. When no block can be had, -1 is stored, and later calls
        // fail quickly until ReleaseBlockReference revives a block.
        if (m_CurrentBlock.load() == index && !AcquireFreeBlock() &&
            m_CurrentBlock.compare_exchange_strong(expected, -1))
            return nullptr;
    }
}

void ThreadsafeLinearAllocator::ReleaseBlockReference(int32_t index)
{
    Block& block = m_Blocks[index];
    const uint64_t old = block.state.fetch_sub(kOneLive, std::memory_order_acq_rel);
    // The old count of 1 means this was the last reference. While some block is current nothing
    // more is needed, as AcquireFreeBlock finds the empty one when it next scans.
    if ((old >> 32) != 1 || m_CurrentBlock.load() != -1)
        return;
    // Every block was full: this one just emptied, so allocation can resume in it.
    Mutex::AutoLock lock(m_Mutex);
    // Another thread may have revived a different block while this one waited for the mutex.
    if (m_CurrentBlock.load() != -1)
        return;
    // Read afresh, since the state may have moved since the decrement. The exchange clears the
    // used figure only if nobody has reserved in between.
    uint64_t state = block.state.load();
    if ((state >> 32) == 0 && block.state.compare_exchange_strong(state, 0))
        m_CurrentBlock.store(index);
}

// Masks the offset, not the address, because the block itself need not be aligned to the chunk
// size. With chunks of 16384, offset 40000 gives the header at 32768. For a run this holds because
// the user pointer lies in its first chunk.
ThreadsafeLinearAllocator::ChunkHeader* ThreadsafeLinearAllocator::ChunkOf(const void* ptr, int32_t blockIndex) const
{
    char* memory = m_BlockMemory[blockIndex];
    const size_t offset = static_cast<size_t>(static_cast<const char*>(ptr) - memory);
    return reinterpret_cast<ChunkHeader*>(memory + (offset & ~(m_ChunkSize - 1)));
}

// Turns an open chunk's biased count into a plain one. With 10 allocations, 6 frees by the owner
// and 3 by others, live is kOpenBias - 3 and `counted` is 4; subtracting kOpenBias - 4 leaves 1.
// The cursor is not cleared, so callers must replace or null it if it pointed here.
void ThreadsafeLinearAllocator::RetireChunk(ThreadRecord& record, int slot)
{
    ChunkHeader* chunk = record.chunks[slot];
    record.chunks[slot] = nullptr;
    const int64_t counted = static_cast<int64_t>(record.allocations[slot]) - static_cast<int64_t>(record.frees[slot]);
    // Done in one atomic step so that exactly one party sees the count arrive at zero, either this
    // thread or the last one to free, and the block reference is dropped once.
    const int64_t left = chunk->live.fetch_sub(kOpenBias - counted, std::memory_order_acq_rel) - (kOpenBias - counted);
    if (left == 0)
        ReleaseBlockReference(record.blockIndexes[slot]);
}

// Five allocations, 2 own frees and 3 remote ones leave nothing live, so the chunk can be
// refilled. It keeps its block reference throughout, which stops the block from being reset
// underneath it.
bool ThreadsafeLinearAllocator::RestartIfEmpty(ThreadRecord& record, int slot)
{
    ChunkHeader* chunk = record.chunks[slot];
    // The acquire pairs with the release in other threads' frees, so their last accesses to the
    // memory are over before it is handed out again.
    const int64_t remoteFrees = kOpenBias - chunk->live.load(std::memory_order_acquire);
    if (static_cast<int64_t>(record.allocations[slot]) - record.frees[slot] - remoteFrees != 0)
        return false;
    // Plain stores are enough: with no allocation left, no other thread has a pointer whose free
    // could change this count.
    chunk->live.store(kOpenBias, std::memory_order_relaxed);
    chunk->ownerAllocations.store(0, std::memory_order_relaxed);
    chunk->ownerFrees.store(0, std::memory_order_relaxed);
    record.allocations[slot] = 0;
    record.frees[slot] = 0;
    record.newest = slot;
    record.cursor = reinterpret_cast<char*>(chunk) + kChunkHeaderSize;
    record.end = reinterpret_cast<char*>(chunk) + m_ChunkSize;
    return true;
}

// Gives up the thread's hold on its chunks and leaves an empty record, fit for another thread with
// the same index. The frame counters stay, because FrameMaintenance sums them over all indexes.
void ThreadsafeLinearAllocator::OnThreadExit(void* context, int index)
{
    ThreadsafeLinearAllocator* self = static_cast<ThreadsafeLinearAllocator*>(context);
    ThreadRecord& record = self->m_Records[index];
    for (int slot = 0; slot < kOpenChunks; ++slot)
        if (record.chunks[slot] != nullptr)
            self->RetireChunk(record, slot);
    record.cursor = record.end = nullptr;
}

// Looks up the thread index for callers that have none at hand; -1 selects the shared shards.
inline void ThreadsafeLinearAllocator::AddFrameCount(int32_t frame, int32_t delta)
{
    AddFrameCount(frame, delta, m_Records != nullptr ? AllocatorThreadIndex::Get() : -1);
}

inline void ThreadsafeLinearAllocator::AddFrameCount(int32_t frame, int32_t delta, int thread)
{
    if (thread >= 0)
    {
        std::atomic<int32_t>& counter = m_Records[thread].frames[frame];
        // A load and a store instead of an atomic add, which works because just the owning thread
        // writes this counter. It may go negative when a thread frees what others allocated; only
        // the sum over threads has a meaning.
        counter.store(counter.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
        return;
    }
    m_FrameAllocations[CounterShard()].live[frame].fetch_add(delta, std::memory_order_relaxed);
}

void* ThreadsafeLinearAllocator::AllocateChunked(size_t size, size_t alignment, size_t needed)
{
    // The user pointer must lie in the run's first chunk, where its header is found again.
    if (alignment + 15 + kChunkHeaderSize + 16 >= m_ChunkSize)
        return nullptr;
    const int thread = AllocatorThreadIndex::Get();
    char* raw;
    int32_t blockIndex;
    // Small requests share the thread's chunk. Larger ones, and those of a thread without an
    // index, get a run of their own.
    if (thread >= 0 && needed <= m_ChunkSize / 4)
    {
        ThreadRecord& record = m_Records[thread];
        int slot = record.newest;
        // A value of -1 means no block is being filled. Open chunks then stay in use, as there is
        // nothing better to move to.
        const int32_t current = m_CurrentBlock.load(std::memory_order_relaxed);
        if (record.cursor + needed > record.end || record.chunks[slot] == nullptr ||
            (current >= 0 && current != record.blockIndexes[slot]))
        {
            // Chunks of a block that is no longer being filled go at once, so that it can empty and
            // be recycled.
            for (int i = 0; i < kOpenChunks; ++i)
                if (record.chunks[i] != nullptr && current >= 0 && record.blockIndexes[i] != current)
                    RetireChunk(record, i);
            // An open chunk whose allocations are all freed again starts over, the newest first: its
            // memory is still warm in this core's cache, which a fresh chunk's is not. Work that
            // outlives one chunk's worth of allocations then cycles through two or three chunks.
            for (int i = 0; i < kOpenChunks; ++i)
            {
                // With newest at 1 the slots are tried in the order 1, 0, 3, 2.
                const int candidate = (record.newest + kOpenChunks - i) % kOpenChunks;
                if (record.chunks[candidate] != nullptr && RestartIfEmpty(record, candidate))
                {
                    slot = candidate;
                    break;
                }
            }
        }
        // The same test again, as the steps above may have restarted a chunk, retired this one or
        // changed nothing. A restarted chunk passes, since a request of at most a quarter chunk
        // fits behind the header.
        if (record.cursor + needed > record.end || record.chunks[slot] == nullptr ||
            (current >= 0 && current != record.blockIndexes[slot]))
        {
            // A free slot or else the oldest open chunk makes room for the new one.
            int next = (slot + 1) % kOpenChunks;
            // From slot 3 the search runs 0, 1, 2, 3. If none is free, `next` keeps its first
            // value, the slot after the newest.
            for (int i = 1; i <= kOpenChunks; ++i)
                if (record.chunks[(slot + i) % kOpenChunks] == nullptr)
                {
                    next = (slot + i) % kOpenChunks;
                    break;
                }
            slot = next;
            if (record.chunks[slot] != nullptr)
                RetireChunk(record, slot);
            // Cleared before the reservation, which can fail: a cursor into a retired chunk would
            // otherwise be bumped further by the next call.
            record.cursor = record.end = nullptr;
            // Takes one live count of the block for the whole chunk. It is returned by RetireChunk
            // or by the last free after it.
            char* start = ReserveInBlock(m_ChunkSize, blockIndex);
            if (start == nullptr)
                return nullptr;
            ChunkHeader* chunk = reinterpret_cast<ChunkHeader*>(start);
            chunk->live.store(kOpenBias, std::memory_order_relaxed);
            chunk->runChunks.store(1, std::memory_order_relaxed);
            chunk->ownerAllocations.store(0, std::memory_order_relaxed);
            chunk->ownerFrees.store(0, std::memory_order_relaxed);
            record.newest = slot;
            record.chunks[slot] = chunk;
            record.blockIndexes[slot] = blockIndex;
            record.allocations[slot] = 0;
            record.frees[slot] = 0;
            record.cursor = start + kChunkHeaderSize;
            record.end = start + m_ChunkSize;
        }
        raw = record.cursor;
        record.cursor += needed;
        // The record's count is the owner's working copy; the stored one exists for
        // LiveAllocationsInBlock, which may read it from another thread.
        record.chunks[slot]->ownerAllocations.store(++record.allocations[slot], std::memory_order_relaxed);
        blockIndex = record.blockIndexes[slot];
    }
    else
    {
        // Rounded up to whole chunks, header included, so that the next reservation again starts
        // on a chunk boundary and ChunkOf keeps working. With chunks of 16384, a need of 20000
        // becomes 32768, two chunks.
        const size_t runBytes = (needed + kChunkHeaderSize + m_ChunkSize - 1) & ~(m_ChunkSize - 1);
        // Possible even though `needed` is below the block size, because header and rounding come
        // on top. The request then overflows.
        if (runBytes > static_cast<size_t>(m_BlockSize))
            return nullptr;
        char* start = ReserveInBlock(runBytes, blockIndex);
        if (start == nullptr)
            return nullptr;
        ChunkHeader* chunk = reinterpret_cast<ChunkHeader*>(start);
        // No bias, since no thread holds a run open: its single free, from whichever thread,
        // brings the count to zero and releases the block.
        chunk->live.store(1, std::memory_order_relaxed);
        chunk->runChunks.store(static_cast<uint32_t>(runBytes / m_ChunkSize), std::memory_order_relaxed);
        chunk->ownerAllocations.store(1, std::memory_order_relaxed);
        chunk->ownerFrees.store(0, std::memory_order_relaxed);
        raw = start + kChunkHeaderSize;
    }

    return FinishChunked(raw, size, alignment, blockIndex, thread);
}

inline void* ThreadsafeLinearAllocator::FinishChunked(char* raw, size_t size, size_t alignment, int32_t blockIndex,
                                                      int thread)
{
    // Leaves at least 16 bytes for the header and at most alignment + 15 of padding. For raw 1000
    // and alignment 16, 1031 is rounded down to 1024, a distance of 24. The mask requires a power
    // of two.
    char* ptr =
        reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + alignment + 15) & ~(uintptr_t(alignment) - 1));
    // Read once, so that the header and the counter name the same frame even if FrameMaintenance
    // moves on meanwhile; the free subtracts from the frame in the header.
    const int32_t frame = m_FrameIndex.load(std::memory_order_relaxed);
    const uint64_t size64 = size;
    std::memcpy(ptr - 16, &size64, sizeof(size64));
    *HeaderWord(ptr) = static_cast<uint64_t>(blockIndex) | (static_cast<uint64_t>(ptr - raw) << 9) |
                       (static_cast<uint64_t>(kLiveMagic) << 32) | (static_cast<uint64_t>(frame) << 60);
    AddFrameCount(frame, 1, thread);
    return ptr;
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, size_t alignment)
{
    // The common case, a bump in the thread's newest open chunk of the current block: it makes no
    // call but in tail position, so it saves no registers. A thread without an index yet takes the
    // general path, which claims one.
    const size_t needed = size + alignment + 15;
    const int thread = AllocatorThreadIndex::Peek();
    // An OR is never smaller than its operands, so one comparison bounds both. It can exceed the
    // limit when both would fit, as 4096 | 31 = 4127 does against 4096; such a request just takes
    // the general path. A limit of 0 sends everything there.
    if (__builtin_expect((needed | (alignment + 15)) <= m_FastPathLimit && thread >= 0, 1))
    {
        ThreadRecord& record = m_Records[thread];
        const int slot = record.newest;
        const int32_t current = m_CurrentBlock.load(std::memory_order_relaxed);
        char* const cursor = record.cursor;
        // The null check comes first, as an exiting thread or a failed reservation leaves cursor
        // and end null. A chunk of a block that is no longer current is turned down here so that
        // AllocateChunked can retire it.
        if (__builtin_expect(cursor != nullptr && needed <= static_cast<size_t>(record.end - cursor) &&
                                 (current < 0 || current == record.blockIndexes[slot]),
                             1))
        {
            record.cursor = cursor + needed;
            record.chunks[slot]->ownerAllocations.store(++record.allocations[slot], std::memory_order_relaxed);
            return FinishChunked(cursor, size, alignment, record.blockIndexes[slot], thread);
        }
    }
    return AllocateGeneral(size, alignment);
}

void* ThreadsafeLinearAllocator::AllocateGeneral(size_t size, size_t alignment)
{
    if (alignment + 15 > kMaxDistance)
        return nullptr; // the header cannot describe the padding
    const size_t needed = size + alignment + 15;
    char* raw = nullptr;
    int32_t blockIndex = -1;
    if (needed < static_cast<size_t>(m_BlockSize))
    {
        if (m_Chunked)
        {
            if (void* ptr = AllocateChunked(size, alignment, needed))
                return ptr;
        }
        else
        {
            // Without chunks each allocation holds a live count of the block itself, which its
            // free returns directly.
            raw = ReserveInBlock(needed, blockIndex);
        }
    }

    uint64_t tag;
    if (raw != nullptr)
    {
        tag = static_cast<uint64_t>(blockIndex);
    }
    else
    {
        // Raised before the block exists and lowered after it is gone, because Contains skips the
        // overflow lookup while the count is zero.
        m_OverflowCount.fetch_add(1);
        raw = static_cast<char*>(OverflowAllocate(needed, 4));
        if (raw == nullptr)
        {
            m_OverflowCount.fetch_sub(1);
            return nullptr;
        }
        tag = kOverflowBit;
    }

    char* ptr =
        reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + alignment + 15) & ~(uintptr_t(alignment) - 1));
    const int32_t frame = m_FrameIndex.load(std::memory_order_relaxed);
    const uint64_t size64 = size;
    std::memcpy(ptr - 16, &size64, sizeof(size64));
    *HeaderWord(ptr) = tag | (static_cast<uint64_t>(ptr - raw) << 9) | (static_cast<uint64_t>(kLiveMagic) << 32) |
                       (static_cast<uint64_t>(frame) << 60);
    // If the set could not be mapped the allocation still succeeds, and Contains is left with
    // asking the overflow allocator.
    if (tag == kOverflowBit)
        if (SystemHeapBlockSet* overflowPointers = OverflowPointers())
            overflowPointers->Insert(ptr);
    AddFrameCount(frame, 1);
    return ptr;
}

// Several threads may overflow for the first time together. Each builds a set, one exchange wins,
// and the losers unmap theirs; the failed exchange has loaded the winner into `set`, which is then
// returned.
SystemHeapBlockSet* ThreadsafeLinearAllocator::OverflowPointers()
{
    SystemHeapBlockSet* set = m_OverflowPointers.load(std::memory_order_acquire);
    if (set != nullptr)
        return set;
    // Made on the first overflow only; mapped, since the heap may be what overflowed.
    void* memory = mmap(nullptr, sizeof(SystemHeapBlockSet), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    SystemHeapBlockSet* made = new (memory) SystemHeapBlockSet();
    if (m_OverflowPointers.compare_exchange_strong(set, made))
        return made;
    made->~SystemHeapBlockSet();
    munmap(memory, sizeof(SystemHeapBlockSet));
    return set;
}

void ThreadsafeLinearAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    uint64_t* header = HeaderWord(ptr);
    const uint64_t word = *header;
    // A freed block carries kFreedMagic, so a second free ends here for as long as its header has
    // not been overwritten. Nothing has been counted or changed at this point.
    if (MagicOf(word) != kLiveMagic)
        return ReportInvalidPointer();
    // The common case, a block of a chunk freed by a thread with an index: like the allocation's
    // fast path it calls nothing but in tail position.
    const int thread = AllocatorThreadIndex::Peek();
    if (__builtin_expect(!m_Chunked || thread < 0 || (word & kOverflowBit) != 0, 0))
        return DeallocateGeneral(ptr, word);
    *header = (word & ~(uint64_t(0xFFFFFFF) << 32)) | (static_cast<uint64_t>(kFreedMagic) << 32);
    ThreadRecord& record = m_Records[thread];
    std::atomic<int32_t>& frameCount = record.frames[word >> 60];
    // Taken off the frame stored at allocation, not the present one, so each frame's sum tells how
    // many of its own allocations remain.
    frameCount.store(frameCount.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    const int32_t index = static_cast<int32_t>(word & 0xFF);
    ChunkHeader* chunk = ChunkOf(ptr, index);
    // A free in a chunk this thread still holds open: counted here, settled when it retires it.
    // The newest chunk first: most frees are of recent allocations.
    int slot = record.newest;
    // Tries the newest slot, then 0 to 3. It also ends, on slot 3, when nothing matches, which is
    // why the comparison is repeated below.
    for (int i = 0; record.chunks[slot] != chunk && i < kOpenChunks; ++i)
        slot = i;
    if (record.chunks[slot] == chunk)
    {
        chunk->ownerFrees.store(++record.frees[slot], std::memory_order_relaxed);
        return;
    }
    // The chunk is retired or held by another thread. While held, its count sits near kOpenBias
    // and cannot reach zero here, so the block reference is dropped only after the owner has moved
    // on.
    if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
        ReleaseBlockReference(index);
}

void ThreadsafeLinearAllocator::ReportInvalidPointer()
{
    ErrorString("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!");
}

// Takes the frees the inline path leaves: overflow blocks, allocators without chunks and threads
// that had no index yet. The magic has already been checked by Deallocate.
void ThreadsafeLinearAllocator::DeallocateGeneral(void* ptr, uint64_t word)
{
    *HeaderWord(ptr) = (word & ~(uint64_t(0xFFFFFFF) << 32)) | (static_cast<uint64_t>(kFreedMagic) << 32);
    const int thread = m_Records != nullptr ? AllocatorThreadIndex::Get() : -1;
    AddFrameCount(static_cast<int32_t>(word >> 60), -1, thread);

    if ((word & kOverflowBit) != 0)
    {
        // The manager must get back the address it returned, so the padding is undone; a distance
        // of 24 means the raw start lies 24 bytes before the user pointer.
        const size_t distance = static_cast<size_t>(word >> 9) & kMaxDistance;
        // Forgotten before the block goes back: the heap may hand its address out again at once.
        if (SystemHeapBlockSet* overflowPointers = m_OverflowPointers.load(std::memory_order_acquire))
            overflowPointers->Erase(ptr);
        OverflowDeallocate(static_cast<char*>(ptr) - distance);
        m_OverflowCount.fetch_sub(1);
        return;
    }

    const int32_t index = static_cast<int32_t>(word & 0xFF);
    if (m_Chunked)
    {
        ChunkHeader* chunk = ChunkOf(ptr, index);
        if (thread >= 0)
        {
            // A free in a chunk this thread still holds open: counted here, settled when it retires it.
            // The newest chunk first: most frees are of recent allocations.
            ThreadRecord& record = m_Records[thread];
            int slot = record.newest;
            for (int i = 0; record.chunks[slot] != chunk && i < kOpenChunks; ++i)
                slot = i;
            if (record.chunks[slot] == chunk)
            {
                chunk->ownerFrees.store(++record.frees[slot], std::memory_order_relaxed);
                return;
            }
        }
        // Reached when the thread has no index or does not hold the chunk open. The shared count
        // is then the one place where the free can be recorded.
        if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
            ReleaseBlockReference(index);
        return;
    }
    ReleaseBlockReference(index);
}

bool ThreadsafeLinearAllocator::TryDeallocate(void* ptr)
{
    Deallocate(ptr);
    return true;
}

// A block that shrinks in place keeps its recorded size, so it can later grow back to that size
// without moving. If a new block cannot be had, null is returned and the old pointer stays valid.
void* ThreadsafeLinearAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    const size_t oldSize = GetPtrSize(ptr);
    if (size <= oldSize && (reinterpret_cast<uintptr_t>(ptr) & (alignment - 1)) == 0)
        return ptr;
    void* newPtr = Allocate(size, alignment);
    if (newPtr == nullptr)
        return nullptr;
    // The smaller size counts: a move can also be forced by alignment alone, with a new size below
    // the old.
    std::memcpy(newPtr, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return newPtr;
}

// Tells whether the address lies inside a block, not whether it is a live allocation; freed and
// unused parts of a block answer true as well.
bool ThreadsafeLinearAllocator::Contains(const void* ptr) const
{
    const char* p = static_cast<const char*>(ptr);
    const int32_t count = m_NumBlocks.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
        if (p >= m_BlockMemory[i] && p < m_BlockMemory[i] + m_BlockSize)
            return true;
    if (m_OverflowCount.load(std::memory_order_relaxed) <= 0)
        return false;
    // An overflow block starts before the user pointer, so the overflow allocator alone cannot tell;
    // the pointers handed out are recorded instead.
    if (SystemHeapBlockSet* overflowPointers = m_OverflowPointers.load(std::memory_order_acquire))
        if (overflowPointers->Contains(ptr))
            return true;
    return OverflowContains(ptr);
}

// The size asked for, without padding. It is read straight from the header, so the pointer must be
// one that this allocator handed out.
size_t ThreadsafeLinearAllocator::GetPtrSize(const void* ptr) const
{
    uint64_t size;
    std::memcpy(&size, static_cast<const char*>(ptr) - 16, sizeof(size));
    return static_cast<size_t>(size);
}

// Chunked blocks count chunks and runs in their state word, not allocations, so the headers must
// be walked. The counters are read one by one while threads may change them, which makes the
// result a snapshot, not an exact figure.
int64_t ThreadsafeLinearAllocator::LiveAllocationsInBlock(int32_t index) const
{
    const uint64_t state = m_Blocks[index].state.load(std::memory_order_acquire);
    if ((state >> 32) == 0)
        return 0;
    if (!m_Chunked)
        return static_cast<int64_t>(state >> 32);
    // Walk the block's runs of chunks. A run being set up meanwhile may read as anything; the walk
    // stays inside the block whatever it reads.
    const size_t used = static_cast<uint32_t>(state);
    // Failed reservations leave the used figure beyond the block, and the walk must not follow it
    // there.
    const size_t end = used < static_cast<size_t>(m_BlockSize) ? used : static_cast<size_t>(m_BlockSize);
    int64_t live = 0;
    for (size_t offset = 0; offset + m_ChunkSize <= end;)
    {
        const ChunkHeader* chunk = reinterpret_cast<const ChunkHeader*>(m_BlockMemory[index] + offset);
        const int64_t count = chunk->live.load(std::memory_order_relaxed);
        // Above half the bias the chunk is open and the owner's published counts are needed: 10
        // allocations, 6 own frees and a live count of kOpenBias - 3 give 1. A retired chunk or a
        // run holds the plain number.
        if (count > kOpenBias / 2)
            live += static_cast<int64_t>(chunk->ownerAllocations.load(std::memory_order_relaxed)) -
                    chunk->ownerFrees.load(std::memory_order_relaxed) - (kOpenBias - count);
        else
            live += count;
        // A length of 0 or more than a block's chunks is replaced by 1, so the offset grows on
        // every turn and the loop ends.
        const uint32_t run = chunk->runChunks.load(std::memory_order_relaxed);
        offset += static_cast<size_t>(run >= 1 && run <= static_cast<uint32_t>(m_BlockSize / m_ChunkSize) ? run : 1) *
                  m_ChunkSize;
    }
    return live;
}

bool ThreadsafeLinearAllocator::BlockHoldsAllocations(int32_t index) const
{
    return LiveAllocationsInBlock(index) > 0;
}

// One live allocation makes the whole used part of its block count, as frees give back no bytes
// until the block is reset. Overflow blocks are not included.
uint64_t ThreadsafeLinearAllocator::GetAllocatedBytes() const
{
    uint64_t total = 0;
    const int32_t count = m_NumBlocks.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
    {
        const uint64_t used = static_cast<uint32_t>(m_Blocks[i].state.load(std::memory_order_relaxed));
        // Failed attempts on a full block may have pushed the figure past the block's end.
        if (BlockHoldsAllocations(i))
            total += used < static_cast<uint64_t>(m_BlockSize) ? used : static_cast<uint64_t>(m_BlockSize);
    }
    return total;
}

uint64_t ThreadsafeLinearAllocator::GetReservedBytes() const
{
    return static_cast<uint64_t>(GetBlockCount()) * static_cast<uint64_t>(m_BlockSize);
}

// Frame indexes go round 0 to 3, so the next index was last used four calls ago. What is still
// counted under it has outlived four maintenances: an allocation made in frame 0 is checked when
// the index returns from 3 to 0.
void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    const int32_t next = (m_FrameIndex.load() + 1) % kFrameCount;
    int32_t stale = 0;
    for (FrameCounters& shard : m_FrameAllocations)
        stale += shard.live[next].exchange(0);
    if (m_Records != nullptr)
    {
        // Per-thread counters cannot be reset from here: what they held is remembered as taken.
        int64_t sum = 0;
        for (int t = 0; t < AllocatorThreadIndex::kMaxThreads; ++t)
            sum += m_Records[t].frames[next].load(std::memory_order_relaxed);
        // If 100 was taken last time and the sum now reads 103, three allocations are stale and
        // 103 is remembered. This is done with the frame check off too, to keep the figures in
        // step.
        stale += static_cast<int32_t>(sum - m_FrameTaken[next]);
        m_FrameTaken[next] = sum;
    }
    if (stale > 0 && m_FrameCheck)
    {
        WarnWithoutStackTrace(kOldAllocationsWarning);
        WarnWithoutStackTrace(kDebugHint);
    }
    // Stored after the old counts were collected, so allocations of the new frame are not mistaken
    // for stale ones.
    m_FrameIndex.store(next);

    if (!cleanup)
        return;
    // Stops at the first block with live allocations, so one cleanup warns at most once, however
    // many blocks are affected.
    const int32_t count = GetBlockCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (BlockHoldsAllocations(i))
        {
            WarnWithoutStackTrace(kRemainingAllocationsWarning);
            WarnWithoutStackTrace(kDebugHint);
            return;
        }
    }
}

// The alignment argument goes unused: 16 is requested regardless, and the caller has included the
// padding for its own alignment in `size`.
void* ThreadsafeLinearAllocator::OverflowAllocate(size_t size, size_t)
{
    // The outer manager reports a failure once, under this allocator's own label.
    return Manager().Allocate(size, 16, kMemTempOverflow, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

// Expects the raw start that OverflowAllocate returned, not the user pointer, and passes the same
// label.
void ThreadsafeLinearAllocator::OverflowDeallocate(void* ptr)
{
    Manager().Deallocate(ptr, kMemTempOverflow);
}

bool ThreadsafeLinearAllocator::OverflowContains(const void* ptr) const
{
    BaseAllocator* overflow = Manager().GetAllocator(kMemTempOverflow);
    return overflow != nullptr && overflow->Contains(ptr);
}
