// Eight threads allocating and freeing random sizes under several labels on the engine's allocators,
// half of the blocks freed by another thread than the one that took them. Afterwards every
// allocator's statistics are back where they started, no block was damaged or handed out twice, and
// nothing was reported. AllocatorStress runs briefly in the default run (and under ThreadSanitizer);
// AllocatorStressSlow runs the same for ten seconds.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
constexpr int kThreads = 8;

// The labels of the engine's heap allocators and of the job allocator, with the routing between them.
const MemLabelId kLabels[] = {kMemDefault, kMemString, kMemBaseObject, kMemTexture, kMemVertexData, kMemTempJobAlloc};

struct Block
{
    unsigned char* ptr;
    size_t size;
    MemLabelId label;
    unsigned char pattern;
};

// Blocks handed from one thread to another to be freed there.
class Mailbox
{
public:
    void Put(const Block& block)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Blocks.push_back(block);
    }
    bool Take(Block& block)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Blocks.empty())
            return false;
        block = m_Blocks.back();
        m_Blocks.pop_back();
        return true;
    }

private:
    std::mutex m_Mutex;
    std::vector<Block> m_Blocks;
};

std::atomic<int> s_Reports{0};

void CountReport(const LogRecord&, LogType, bool)
{
    s_Reports.fetch_add(1);
}

struct Figures
{
    uint64_t allocated, reserved, overhead;
    int32_t count;
};

std::vector<Figures> Snapshot(const std::vector<BaseAllocator*>& allocators)
{
    std::vector<Figures> figures;
    for (BaseAllocator* allocator : allocators)
        figures.push_back(Figures{allocator->GetAllocatedBytes(), allocator->GetReservedBytes(),
                                  allocator->GetOverheadBytes(), allocator->GetAllocationCount()});
    return figures;
}

size_t RandomSize(std::mt19937& random)
{
    switch (random() % 8)
    {
    case 0:
        return 1 + random() % 16;
    case 1:
        return 16384 + random() % 60000; // past the thread caches and the job allocator's chunk path
    case 2:
        return 1024 + random() % 8192;
    default:
        return 16 + random() % 600;
    }
}

void Work(int thread, std::chrono::steady_clock::time_point end, Mailbox* mailboxes, std::atomic<long>& damaged,
          std::atomic<long>& operations)
{
    std::mt19937 random(77 + thread);
    MemoryManager& manager = GetMemoryManager();
    std::vector<Block> mine;
    long done = 0;
    auto release = [&](const Block& block) {
        for (size_t i = 0; i < block.size; ++i)
            if (block.ptr[i] != block.pattern)
            {
                damaged.fetch_add(1);
                break;
            }
        BaseAllocator* owner = manager.GetAllocator(block.label);
        if (!owner->Contains(block.ptr) || owner->GetPtrSize(block.ptr) != block.size)
        {
            damaged.fetch_add(1);
        }
        FreeWithLabel(block.ptr, block.label);
    };
    while ((done & 255) != 0 || std::chrono::steady_clock::now() < end)
    {
        ++done;
        Block received;
        if (random() % 3 == 0 && mailboxes[thread].Take(received))
        {
            release(received);
            continue;
        }
        if (mine.size() < 64 && random() % 2 == 0)
        {
            Block block;
            block.size = RandomSize(random);
            block.label = kLabels[random() % (sizeof(kLabels) / sizeof(kLabels[0]))];
            block.pattern = static_cast<unsigned char>(random());
            const size_t alignment = random() % 8 == 0 ? 64 : 16;
            block.ptr = static_cast<unsigned char*>(MallocWithLabel(block.size, block.label, alignment, __FILE__, __LINE__));
            if (block.ptr == nullptr || reinterpret_cast<uintptr_t>(block.ptr) % alignment != 0)
            {
                damaged.fetch_add(1);
                continue;
            }
            std::memset(block.ptr, block.pattern, block.size);
            if (random() % 2 == 0)
                mailboxes[(thread + 1 + random() % (kThreads - 1)) % kThreads].Put(block);
            else
                mine.push_back(block);
        }
        else if (!mine.empty())
        {
            const size_t pick = random() % mine.size();
            release(mine[pick]);
            mine[pick] = mine.back();
            mine.pop_back();
        }
    }
    for (const Block& block : mine)
        release(block);
    operations.fetch_add(done);
}

void RunAllocatorStress(std::chrono::milliseconds duration)
{
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsInitialized())
        manager.ThreadInitialize(1 << 20);
    std::vector<BaseAllocator*> allocators;
    for (MemLabelId label : kLabels)
        allocators.push_back(manager.GetAllocator(label));
    const std::vector<Figures> before = Snapshot(allocators);

    s_Reports.store(0);
    GetGlobalCallbacks().logCallbacks.Register(&CountReport);
    std::atomic<long> damaged{0};
    std::atomic<long> operations{0};
    Mailbox mailboxes[kThreads];
    const auto end = std::chrono::steady_clock::now() + duration;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { Work(t, end, mailboxes, damaged, operations); });
    for (std::thread& thread : threads)
        thread.join();
    // What was left in the mailboxes is freed here, on yet another thread.
    for (Mailbox& mailbox : mailboxes)
    {
        Block block;
        while (mailbox.Take(block))
        {
            for (size_t i = 0; i < block.size; ++i)
                if (block.ptr[i] != block.pattern)
                {
                    damaged.fetch_add(1);
                    break;
                }
            FreeWithLabel(block.ptr, block.label);
        }
    }
    GetGlobalCallbacks().logCallbacks.Unregister(&CountReport);

    EXPECT_GT(operations.load(), 0);
    EXPECT_EQ(0, damaged.load());
    EXPECT_EQ(0, s_Reports.load());
    const std::vector<Figures> after = Snapshot(allocators);
    for (size_t i = 0; i < allocators.size(); ++i)
    {
        SCOPED_TRACE(allocators[i]->GetName());
        EXPECT_EQ(before[i].allocated, after[i].allocated);
        // The job allocator keeps the blocks it made for reuse; its reserved figure may only grow.
        if (kLabels[i] == kMemTempJobAlloc)
            EXPECT_LE(before[i].reserved, after[i].reserved);
        else
            EXPECT_EQ(before[i].reserved, after[i].reserved);
        EXPECT_EQ(before[i].overhead, after[i].overhead);
        EXPECT_EQ(before[i].count, after[i].count);
    }
}
} // namespace

TEST(AllocatorStress, StatisticsReturnToTheirStartAndNoBlockIsLostOrDamaged)
{
    RunAllocatorStress(std::chrono::milliseconds(300));
}

TEST(AllocatorStressSlow, StatisticsReturnToTheirStartAndNoBlockIsLostOrDamaged)
{
    RunAllocatorStress(std::chrono::seconds(10));
}
