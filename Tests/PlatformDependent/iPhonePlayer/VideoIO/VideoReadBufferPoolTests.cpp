#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>
#include "Tests/PlatformDependent/iPhonePlayer/VideoIO/VideoIOTestSupport.h"

namespace
{
TEST(VideoReadBufferSizeClasses, ClassesArePowersOfTwoFrom128KiB)
{
    const struct
    {
        uint64_t size;
        uint32_t sizeClass;
    } rows[] = {{0, 0}, {1, 0}, {131072, 0}, {131073, 1}, {200000, 1}, {262144, 1}, {262145, 2}, {16777216, 7}};
    for (const auto& row : rows)
        EXPECT_EQ(row.sizeClass, VideoReadBufferSizeClass(row.size)) << row.size;
    EXPECT_EQ(16777216u, VideoReadBufferClassSize(7));
}

using VideoReadBufferPool = VideoReadBufferTest;

// The newest buffer of a class comes back first, so equal requests reuse one buffer.
TEST_F(VideoReadBufferPool, AReleasedBufferIsReusedByAnEqualRequest)
{
    void* first = AcquireVideoReadBuffer(200000);
    ASSERT_NE(nullptr, first);
    // The whole class size is usable.
    std::memset(first, 0x5A, 262144);
    ReleaseVideoReadBuffer(first, 200000);
    EXPECT_EQ(1, GetPooledVideoReadBufferCount());
    EXPECT_EQ(1u, GetPooledVideoReadBufferCountInClass(1));
    EXPECT_EQ(1, m_Timer.starts);
    EXPECT_EQ(1000000000u, m_Timer.interval);
    void* second = AcquireVideoReadBuffer(200000);
    EXPECT_EQ(first, second);
    EXPECT_EQ(0, GetPooledVideoReadBufferCount());
    // Another class does not take it.
    ReleaseVideoReadBuffer(second, 200000);
    void* other = AcquireVideoReadBuffer(100000);
    EXPECT_NE(second, other);
    ReleaseVideoReadBuffer(other, 100000);
}

struct TrimCase
{
    int released;
    // The tick (the immediate first firing counted) on which the oldest buffers go, and how many.
    int tickFreeingTheOldest;
    int freed;
};

class VideoReadBufferTrims : public VideoReadBufferTest, public ::testing::WithParamInterface<TrimCase>
{
};

// A lone buffer lives about ten seconds; a full class gives up its oldest much sooner, and while
// it is over-full several at once.
TEST_P(VideoReadBufferTrims, TheOldestGoesOnceItIsTooOldForItsClass)
{
    const TrimCase& row = GetParam();
    std::vector<void*> buffers;
    for (int i = 0; i < row.released; ++i)
        buffers.push_back(AcquireVideoReadBuffer(300000));
    for (void* buffer : buffers)
        ReleaseVideoReadBuffer(buffer, 300000);
    for (int tick = 1; tick < row.tickFreeingTheOldest; ++tick)
    {
        ASSERT_TRUE(m_Timer.Tick());
        ASSERT_EQ(row.released, GetPooledVideoReadBufferCount()) << tick;
    }
    ASSERT_TRUE(m_Timer.Tick());
    EXPECT_EQ(row.released - row.freed, GetPooledVideoReadBufferCount());
    // The one left in the pool is the newest.
    if (row.released > 1)
    {
        void* newest = AcquireVideoReadBuffer(300000);
        EXPECT_EQ(buffers.back(), newest);
        ReleaseVideoReadBuffer(newest, 300000);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, VideoReadBufferTrims,
                         ::testing::Values(TrimCase{1, 11, 1}, TrimCase{2, 10, 1}, TrimCase{9, 3, 1},
                                           TrimCase{12, 3, 4}));

TEST_F(VideoReadBufferPool, TheTimerStopsWhenTheLastBufferIsFreed)
{
    ReleaseVideoReadBuffer(AcquireVideoReadBuffer(1 << 20), 1 << 20);
    EXPECT_TRUE(IsVideoReadBufferTrimTimerRunning());
    int ticks = 0;
    while (m_Timer.Tick())
        ++ticks;
    EXPECT_EQ(11, ticks);
    EXPECT_EQ(0, GetPooledVideoReadBufferCount());
    EXPECT_FALSE(IsVideoReadBufferTrimTimerRunning());
    EXPECT_EQ(1, m_Timer.cancels);
    // The next buffer back starts it again.
    ReleaseVideoReadBuffer(AcquireVideoReadBuffer(1 << 20), 1 << 20);
    EXPECT_EQ(2, m_Timer.starts);
}

// Buffers taken and given back on many threads while the trim runs: none is handed out twice.
TEST_F(VideoReadBufferPool, ThreadsShareThePoolWhileItIsTrimmed)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 400;
    std::atomic<bool> failed{false};
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([t, &failed, &running] {
            for (int round = 0; round < kRounds; ++round)
            {
                const uint32_t size = 131072u << ((t + round) % 3);
                uint8_t* buffer = static_cast<uint8_t*>(AcquireVideoReadBuffer(size));
                buffer[0] = uint8_t(t);
                buffer[size - 1] = uint8_t(t);
                std::this_thread::yield();
                if (buffer[0] != uint8_t(t) || buffer[size - 1] != uint8_t(t))
                    failed = true;
                ReleaseVideoReadBuffer(buffer, size);
            }
            running.fetch_sub(1);
        });
    }
    // The timer's ticks are the test's: this thread plays the low-priority queue.
    while (running.load() > 0)
        TrimVideoReadBuffers();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(failed.load());
    // A class allocates only while it is empty, so it never holds more buffers than there are users.
    uint32_t pooled = 0;
    for (uint32_t c = 0; c < kVideoReadBufferClassCount; ++c)
    {
        EXPECT_LE(GetPooledVideoReadBufferCountInClass(c), uint32_t(kThreads));
        pooled += GetPooledVideoReadBufferCountInClass(c);
    }
    EXPECT_EQ(uint32_t(GetPooledVideoReadBufferCount()), pooled);
}
} // namespace
