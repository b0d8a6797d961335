#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequestPool.h"

namespace
{
void ExpectFresh(const AsyncTextureLoadRequest& r)
{
    EXPECT_TRUE(r.path.empty());
    EXPECT_TRUE(r.textureName.empty());
    EXPECT_EQ(r.path.get_memory_label(), kMemString);
    EXPECT_EQ(r.textureName.get_memory_label(), kMemString);
    EXPECT_EQ(r.textureIDs[0], 0);
    EXPECT_EQ(r.textureIDs[1], 0);
    for (uint32_t word : r.readDescription)
        EXPECT_EQ(word, 0u);
    EXPECT_EQ(r.conversionStage, 0);
}

// The process-wide pool for one test; other tests of the program may have run the static steps.
class AsyncTextureLoadRequestPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CleanupAsyncTextureLoadRequestPool();
        ASSERT_EQ(GetAsyncTextureLoadRequestPool(), nullptr);
        InitializeAsyncTextureLoadRequestPool();
        pool = GetAsyncTextureLoadRequestPool();
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override
    {
        for (AsyncTextureLoadRequest* r : out)
            pool->Release(r);
        CleanupAsyncTextureLoadRequestPool();
        EXPECT_EQ(GetAsyncTextureLoadRequestPool(), nullptr);
    }

    AsyncTextureLoadRequestPool* pool = nullptr;
    std::vector<AsyncTextureLoadRequest*> out;
};
} // namespace

TEST_F(AsyncTextureLoadRequestPoolTest, StartupMakesThirtyTwoFreshRecordsAndTheThirtyThirdLoadAllocates)
{
    EXPECT_EQ(pool->GetLabel(), kMemGfxDevice);
    EXPECT_EQ(pool->GetAllocatedCount(), 32);
    std::set<AsyncTextureLoadRequest*> distinct;
    for (int i = 0; i < 32; ++i)
    {
        out.push_back(pool->Acquire());
        distinct.insert(out.back());
        ExpectFresh(*out.back());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(out.back()) % 16, 0u);
    }
    EXPECT_EQ(distinct.size(), 32u);
    EXPECT_EQ(pool->GetAllocatedCount(), 32);

    out.push_back(pool->Acquire());
    EXPECT_EQ(distinct.count(out.back()), 0u);
    ExpectFresh(*out.back());
    EXPECT_EQ(pool->GetAllocatedCount(), 33);
}

TEST_F(AsyncTextureLoadRequestPoolTest, ReturnedRecordsComeBackAsTheyWereAndThePoolKeepsItsSize)
{
    for (int i = 0; i < 40; ++i)
        out.push_back(pool->Acquire());
    EXPECT_EQ(pool->GetAllocatedCount(), 40);
    AsyncTextureLoadRequest* used = out.back();
    out.pop_back();
    used->path = "Data/sharedassets0.resS";
    used->textureIDs[0] = 77;
    pool->Release(used);

    AsyncTextureLoadRequest* again = pool->Acquire();
    out.push_back(again);
    EXPECT_EQ(again, used);
    EXPECT_EQ(std::string(again->path.c_str()), "Data/sharedassets0.resS");
    EXPECT_EQ(again->textureIDs[0], 77);

    for (AsyncTextureLoadRequest* r : out)
        pool->Release(r);
    out.clear();
    for (int i = 0; i < 40; ++i)
        out.push_back(pool->Acquire());
    EXPECT_EQ(pool->GetAllocatedCount(), 40);
}

TEST_F(AsyncTextureLoadRequestPoolTest, SecondStartupKeepsThePool)
{
    InitializeAsyncTextureLoadRequestPool();
    EXPECT_EQ(GetAsyncTextureLoadRequestPool(), pool);
}

TEST(AsyncTextureLoadRequestPool, PoolMadeEmptyAllocatesOnDemand)
{
    AsyncTextureLoadRequestPool pool(0, kMemGfxDevice);
    EXPECT_EQ(pool.GetAllocatedCount(), 0);
    AsyncTextureLoadRequest* r = pool.Acquire();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(pool.GetAllocatedCount(), 1);
    pool.Release(r);
}

TEST_F(AsyncTextureLoadRequestPoolTest, LoadsOnSeveralThreadsReuseTheRecordsMadeAtStartup)
{
    // Each thread has at most two loads in flight, so 4 threads never need more than the 32 records.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [this]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    AsyncTextureLoadRequest* a = pool->Acquire();
                    AsyncTextureLoadRequest* b = pool->Acquire();
                    a->readDescription[0] = static_cast<uint32_t>(i);
                    pool->Release(a);
                    pool->Release(b);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool->GetAllocatedCount(), 32);
}
