#include <gtest/gtest.h>
#include <atomic>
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
        EXPECT_EQ(1, record->refCount.load());
        EXPECT_EQ(1, record->generation.load());
    }
    pool.RetirePassed();
    for (GPUFenceRecord* record : out)
    {
        EXPECT_EQ(0, record->refCount.load());
        EXPECT_EQ(2, record->generation.load());
    }
    // All 33 are free again: taking 33 makes no new record.
    for (int i = 0; i < 33; ++i)
        pool.Acquire();
    EXPECT_EQ(33, pool.GetRecordCount());
}

TEST(GPUFencePool, UnpassedRecordStaysPendingWithItsReference)
{
    FenceDevice device;
    device.passed = false;
    GPUFencePool pool(device);
    GPUFenceRecord* record = pool.Acquire();
    GPUFencePool::AddRef(record);  // a command buffer holds it too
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
            GPUFenceRecord* record = pool.Acquire();
            GPUFencePool::AddRef(record);
            records.push_back(record);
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
        pool.Acquire();
    for (std::thread& thread : threads)
        thread.join();
    done.store(true, std::memory_order_release);
    retire.join();
    // A push may land on the stack the retire just left; the second retire takes it.
    pool.RetirePassed();
    pool.RetirePassed();
    const int32_t records = pool.GetRecordCount();
    for (int32_t i = 0; i < records; ++i)
        pool.Acquire();
    EXPECT_EQ(records, pool.GetRecordCount());
}
