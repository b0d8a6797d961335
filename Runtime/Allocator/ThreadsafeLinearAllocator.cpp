#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include <cstdlib>
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

// Header of every block handed out, the 16 bytes before the user pointer: the requested size, then
// bits 0-7 block index, bit 8 overflow, bits 9-31 distance from the raw start, bits 32-59 magic,
// bits 60-63 the frame index at allocation time.
namespace
{
constexpr uint64_t kOverflowBit = uint64_t(1) << 8;
constexpr int kMaxBlockIndexBits = 8;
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
    m_Blocks = static_cast<Block*>(
        std::aligned_alloc(alignof(Block), sizeof(Block) * static_cast<size_t>(m_MaxBlocks > 0 ? m_MaxBlocks : 1)));
    if (m_Blocks == nullptr)
    {
        m_MaxBlocks = 0; // every request overflows
        return;
    }
    for (int i = 0; i < m_MaxBlocks; ++i)
        new (&m_Blocks[i]) Block{nullptr, {0}};
    Mutex::AutoLock lock(m_Mutex);
    AcquireFreeBlock();
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    const int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
        std::free(m_Blocks[i].memory);
    std::free(m_Blocks);
}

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
    m_Blocks[count].memory = memory;
    m_Blocks[count].state.store(0);
    m_NumBlocks.fetch_add(1, std::memory_order_release);
    while (!m_CurrentBlock.compare_exchange_weak(current, count))
    {
    }
    return true;
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment + 15 > kMaxDistance)
        return nullptr; // the header cannot describe the padding
    const size_t needed = size + alignment + 15;
    char* raw = nullptr;
    int32_t blockIndex = -1;
    if (needed < static_cast<size_t>(m_BlockSize))
    {
        for (;;)
        {
            const int32_t index = m_CurrentBlock.load(std::memory_order_acquire);
            if (index < 0)
                break;
            Block& block = m_Blocks[index];
            const uint64_t old = block.state.fetch_add(kOneLive | needed, std::memory_order_acq_rel);
            const uint64_t used = static_cast<uint32_t>(old) + needed;
            if (used <= static_cast<uint64_t>(m_BlockSize))
            {
                raw = block.memory + (used - needed);
                blockIndex = index;
                break;
            }
            block.state.fetch_sub(kOneLive, std::memory_order_acq_rel);
            {
                Mutex::AutoLock lock(m_Mutex);
                int32_t expected = index;
                if (m_CurrentBlock.load() == index && !AcquireFreeBlock() &&
                    m_CurrentBlock.compare_exchange_strong(expected, -1))
                    break;
            }
        }
    }

    uint64_t tag;
    if (raw != nullptr)
    {
        tag = static_cast<uint64_t>(blockIndex);
    }
    else
    {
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
    m_FrameAllocations[CounterShard()].live[frame].fetch_add(1, std::memory_order_relaxed);
    return ptr;
}

void ThreadsafeLinearAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    uint64_t* header = HeaderWord(ptr);
    const uint64_t word = *header;
    if (MagicOf(word) != kLiveMagic)
    {
        ErrorString("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!");
        return;
    }
    *header = (word & ~(uint64_t(0xFFFFFFF) << 32)) | (static_cast<uint64_t>(kFreedMagic) << 32);
    m_FrameAllocations[CounterShard()].live[word >> 60].fetch_sub(1, std::memory_order_relaxed);

    if ((word & kOverflowBit) != 0)
    {
        const size_t distance = static_cast<size_t>(word >> 9) & kMaxDistance;
        OverflowDeallocate(static_cast<char*>(ptr) - distance);
        m_OverflowCount.fetch_sub(1);
        return;
    }

    const int32_t index = static_cast<int32_t>(word & 0xFF);
    Block& block = m_Blocks[index];
    const uint64_t old = block.state.fetch_sub(kOneLive, std::memory_order_acq_rel);
    if ((old >> 32) != 1 || m_CurrentBlock.load() != -1)
        return;
    // Every block was full: this one just emptied, so allocation can resume in it.
    Mutex::AutoLock lock(m_Mutex);
    if (m_CurrentBlock.load() != -1)
        return;
    uint64_t state = block.state.load();
    if ((state >> 32) == 0 && block.state.compare_exchange_strong(state, 0))
        m_CurrentBlock.store(index);
}

bool ThreadsafeLinearAllocator::TryDeallocate(void* ptr)
{
    Deallocate(ptr);
    return true;
}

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
    std::memcpy(newPtr, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return newPtr;
}

bool ThreadsafeLinearAllocator::Contains(const void* ptr) const
{
    const char* p = static_cast<const char*>(ptr);
    const int32_t count = m_NumBlocks.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
        if (p >= m_Blocks[i].memory && p < m_Blocks[i].memory + m_BlockSize)
            return true;
    return m_OverflowCount.load(std::memory_order_relaxed) > 0 && OverflowContains(ptr);
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* ptr) const
{
    uint64_t size;
    std::memcpy(&size, static_cast<const char*>(ptr) - 16, sizeof(size));
    return static_cast<size_t>(size);
}

uint64_t ThreadsafeLinearAllocator::GetAllocatedBytes() const
{
    uint64_t total = 0;
    const int32_t count = m_NumBlocks.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
    {
        const uint64_t state = m_Blocks[i].state.load(std::memory_order_relaxed);
        const uint64_t used = static_cast<uint32_t>(state);
        // Failed attempts on a full block may have pushed the figure past the block's end.
        if ((state >> 32) != 0)
            total += used < static_cast<uint64_t>(m_BlockSize) ? used : static_cast<uint64_t>(m_BlockSize);
    }
    return total;
}

uint64_t ThreadsafeLinearAllocator::GetReservedBytes() const
{
    return static_cast<uint64_t>(GetBlockCount()) * static_cast<uint64_t>(m_BlockSize);
}

void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    const int32_t next = (m_FrameIndex.load() + 1) % kFrameCount;
    int32_t stale = 0;
    for (FrameCounters& shard : m_FrameAllocations)
        stale += shard.live[next].exchange(0);
    if (stale > 0 && m_FrameCheck)
    {
        WarnWithoutStackTrace(kOldAllocationsWarning);
        WarnWithoutStackTrace(kDebugHint);
    }
    m_FrameIndex.store(next);

    if (!cleanup)
        return;
    const int32_t count = GetBlockCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if ((m_Blocks[i].state.load() >> 32) != 0)
        {
            WarnWithoutStackTrace(kRemainingAllocationsWarning);
            WarnWithoutStackTrace(kDebugHint);
            return;
        }
    }
}

void* ThreadsafeLinearAllocator::OverflowAllocate(size_t size, size_t)
{
    // The outer manager reports a failure once, under this allocator's own label.
    return Manager().Allocate(size, 16, kMemTempOverflow, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void ThreadsafeLinearAllocator::OverflowDeallocate(void* ptr)
{
    Manager().Deallocate(ptr, kMemTempOverflow);
}

bool ThreadsafeLinearAllocator::OverflowContains(const void* ptr) const
{
    BaseAllocator* overflow = Manager().GetAllocator(kMemTempOverflow);
    return overflow != nullptr && overflow->Contains(ptr);
}
