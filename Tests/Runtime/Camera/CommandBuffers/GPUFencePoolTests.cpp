#include <gtest/gtest.h>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>
#include "Runtime/Camera/GPUFencePool.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
class FenceDevice : public RecordingGfxDevice
{
public:
    bool HasGpuFencePassed(GfxGpuFence) override { return passed.load(std::memory_order_relaxed); }
    std::atomic<bool> passed{true};
};

// Holds every thread of a round until all have finished it, so no round can run ahead of the retire.
class RoundBarrier
{
public:
    explicit RoundBarrier(int threads) : m_Threads(threads) {}
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const int round = m_Round;
        if (++m_Arrived == m_Threads)
        {
            m_Arrived = 0;
            ++m_Round;
            m_Done.notify_all();
            return;
        }
        m_Done.wait(lock, [this, round] { return m_Round != round; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    const int m_Threads;
    int m_Arrived = 0;
    int m_Round = 0;
};
} // namespace

TEST(GPUFencePool, ThirtyThirdRecordOutIsNewAndThePoolKeepsIt)
{
    FenceDevice device;
    GPUFencePool pool(device);
    EXPECT_EQ(32, pool.GetRecordCount());
    std::vector<GPUFenceRecord*> out;
    for (int i = 0; i < 32; ++i)
        out.push_back(pool.Acquire());
    EXPECT_EQ(32, pool.GetRecordCount());
    out.push_back(pool.Acquire());
    EXPECT_EQ(33, pool.GetRecordCount());
    for (GPUFenceRecord* record : out)
    {
        EXPECT_EQ(2, record->refCount.load());
        EXPECT_EQ(1, record->generation.load());
        pool.Release(record);
        EXPECT_EQ(1, record->refCount.load());
    }
    pool.RetirePassed();
    for (GPUFenceRecord* record : out)
    {
        EXPECT_EQ(0, record->refCount.load());
        EXPECT_EQ(2, record->generation.load());
    }
    // All 33 are free again: taking 33 makes no new record.
    for (int i = 0; i < 33; ++i)
        pool.Release(pool.Acquire());
    EXPECT_EQ(33, pool.GetRecordCount());
}

TEST(GPUFencePool, UnpassedRecordStaysPendingWithItsReference)
{
    FenceDevice device;
    device.passed = false;
    GPUFencePool pool(device);
    GPUFenceRecord* record = pool.Acquire();  // the caller's reference stands for a command buffer's
    pool.RetirePassed();
    pool.RetirePassed();
    pool.RetirePassed();
    EXPECT_EQ(2, record->refCount.load());
    EXPECT_EQ(1, record->generation.load());
    device.passed = true;
    pool.RetirePassed();
    EXPECT_EQ(1, record->refCount.load());
    EXPECT_EQ(2, record->generation.load());
    pool.Release(record);
    EXPECT_EQ(0, record->refCount.load());
    // Back on the free stack: the next acquisition takes it again.
    EXPECT_EQ(record, pool.Acquire());
    pool.Release(record);
}

TEST(GPUFencePoolThreads, ReleasesOverlapAcquireAndRetire)
{
    FenceDevice device;
    GPUFencePool pool(device);
    // Each worker drops holder references taken before it starts, as the render thread does for
    // forwarded fence commands.
    const int kPerWorker = 500;
    std::vector<std::vector<GPUFenceRecord*>> held(3);
    for (std::vector<GPUFenceRecord*>& records : held)
        for (int i = 0; i < kPerWorker; ++i)
        {
            records.push_back(pool.Acquire());
        }
    std::vector<std::thread> threads;
    for (std::vector<GPUFenceRecord*>& records : held)
        threads.emplace_back([&pool, &records] {
            for (GPUFenceRecord* record : records)
                pool.Release(record);
        });
    std::atomic<bool> done{false};
    std::thread retire([&pool, &done] {
        while (!done.load(std::memory_order_acquire))
            pool.RetirePassed();
    });
    // Records only the pending stack holds, acquired while the others run.
    for (int i = 0; i < 1000; ++i)
        pool.Release(pool.Acquire());
    for (std::thread& thread : threads)
        thread.join();
    done.store(true, std::memory_order_release);
    retire.join();
    // A push may land on the stack the retire just left; the second retire takes it.
    pool.RetirePassed();
    pool.RetirePassed();
    const int32_t records = pool.GetRecordCount();
    for (int32_t i = 0; i < records; ++i)
        pool.Release(pool.Acquire());
    EXPECT_EQ(records, pool.GetRecordCount());
}

TEST(GPUFencePoolThreads, RetireOfAPassedFenceLeavesTheCallersReference)
{
    // Fences pass at once, so a retire may drop the pending reference before Acquire has returned.
    FenceDevice device;
    GPUFencePool pool(device);
    const int kWorkers = 4;
    const int kRounds = 10000;
    RoundBarrier barrier(kWorkers + 1);
    std::atomic<int> badCounts{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWorkers; ++w)
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round)
            {
                GPUFenceRecord* record = pool.Acquire();
                // Ours alone besides the pending stack's, which the retire may already have dropped.
                const int32_t count = record->refCount.load(std::memory_order_relaxed);
                if (count < 1 || count > 2)
                    badCounts.fetch_add(1, std::memory_order_relaxed);
                pool.Release(record);
                barrier.Wait();
            }
        });
    threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round)
        {
            pool.RetirePassed();
            barrier.Wait();
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, badCounts.load());
    // A record lingers at most two retires, so a round never has more than twelve out.
    EXPECT_EQ(GPUFencePool::kPreallocatedRecords, pool.GetRecordCount());
    pool.RetirePassed();
    pool.RetirePassed();
    // Every record is free exactly once: taking them all hands out each one once, unshared.
    std::set<GPUFenceRecord*> seen;
    std::vector<GPUFenceRecord*> out;
    for (int32_t i = 0; i < GPUFencePool::kPreallocatedRecords; ++i)
    {
        GPUFenceRecord* record = pool.Acquire();
        EXPECT_TRUE(seen.insert(record).second);
        EXPECT_EQ(2, record->refCount.load());
        out.push_back(record);
    }
    EXPECT_EQ(GPUFencePool::kPreallocatedRecords, pool.GetRecordCount());
    for (GPUFenceRecord* record : out)
        pool.Release(record);
}
