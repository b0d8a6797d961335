/*
 * Drives the stream buffer in its threaded ring, growable and read-only modes and checks that what
 * is written comes out in the same order and alignment. In the threaded mode data becomes readable
 * after WriteSubmitData and its space is writable again after ReadReleaseData, so the tests pair
 * those calls. Hooks report when a side spins, sleeps or wakes, which lets a test wait for a real
 * sleep instead of guessing with delays. The later tests cover refused items, reads past the end
 * and failed growth, where the stream must log an error and stay usable.
 */
#include "Runtime/Threads/ThreadedStreamBuffer.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Threads/ThreadTestUtilities.h"

namespace
{
// The hooks are free functions without a context argument, so they report through file-level
// counters. A test that uses these counters resets them before it installs the hook.
std::atomic<int> s_WriterWaits{0};
std::atomic<int> s_WriterWakes{0};

// Called with true before the sleep and false after it, so the two counters match once every sleep
// has ended.
void CountWriterWaits(bool waiting)
{
    (waiting ? s_WriterWaits : s_WriterWakes).fetch_add(1);
}

// Reader idle turns counted by the idle hook, and their count at each time the reader went to sleep.
std::atomic<int> s_ReaderIdleTurns{0};
std::atomic<int> s_ReaderSleeps{0};
// Plain ints are enough: an entry is written before s_ReaderSleeps is raised, and the test reads
// the array after joining the reader.
int s_IdleTurnsAtSleep[8];

void CountReaderIdleTurn(ThreadedStreamBuffer*)
{
    s_ReaderIdleTurns.fetch_add(1);
}

void RecordReaderSleep(bool waiting)
{
    if (!waiting)
        return;
    // A separate load and store will do because one reader thread runs this hook. Sleeps past the
    // eighth are counted but not recorded.
    const int sleeps = s_ReaderSleeps.load();
    if (sleeps < 8)
        s_IdleTurnsAtSleep[sleeps] = s_ReaderIdleTurns.load();
    s_ReaderSleeps.store(sleeps + 1);
}

bool HasError(const LogRecorder& log, const char* prefix)
{
    return log.ModeOf(prefix) == kLogModeError;
}

// The manager is shared by the whole process, so it is initialised only if no earlier test has
// done so.
MemoryManager& StartedManager()
{
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsInitialized())
        manager.ThreadInitialize(1 << 20);
    return manager;
}
} // namespace

// Each shortage spins its full count before the reader sleeps, also after the reader has slept once:
// otherwise every later shortage sleeps at once and every submit has to wake it.
TEST(ThreadedStreamBuffer, EveryShortageSpinsBeforeTheReaderSleeps)
{
    constexpr int kValues = 3;
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeThreaded, 4096, kMemThread);
    s_ReaderIdleTurns = 0;
    s_ReaderSleeps = 0;
    stream.SetReaderIdleHook(&CountReaderIdleTurn);
    stream.SetReaderWaitHook(&RecordReaderSleep);
    uint32_t values[kValues] = {};
    std::thread reader(
        [&]
        {
            for (int i = 0; i < kValues; ++i)
                values[i] = stream.ReadValueType<uint32_t>();
            // Releasing once at the end is enough: the three values take 12 of the 4096 bytes, so
            // the writer never runs out of room.
            stream.ReadReleaseData();
        });
    // The writer gives each value only once the reader sleeps for it.
    for (int i = 0; i < kValues; ++i)
    {
        ASSERT_TRUE(WaitUntil([i] { return s_ReaderSleeps.load() > i; }));
        stream.WriteValueType<uint32_t>(100u + i);
        stream.WriteSubmitData();
    }
    reader.join();
    for (int i = 0; i < kValues; ++i)
    {
        EXPECT_EQ(100u + i, values[i]);
        // The idle count keeps growing over the whole test, so each sleep is charged only with the
        // turns since the one before. Sleeping at once on a later shortage would give a difference
        // near 0.
        const int turns = s_IdleTurnsAtSleep[i] - (i == 0 ? 0 : s_IdleTurnsAtSleep[i - 1]);
        EXPECT_GE(turns, ThreadedStreamBuffer::kSpinCount) << "sleep " << i;
    }
}

// A block three times the ring flows through while the reader drains it chunk by chunk. The reader
// starts only once the writer has gone to sleep, so the writer must have blocked and been woken.
TEST(ThreadedStreamBuffer, StreamsABlockLargerThanTheRingBetweenThreads)
{
    constexpr int32_t kRing = 64 * 1024;
    constexpr int32_t kBlock = 3 * kRing;
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeThreaded, kRing, kMemThread);
    // A single block may take at most half the ring, here 32768 of 65536 bytes.
    EXPECT_EQ(stream.GetMaxBlockSize(), kRing / 2);
    s_WriterWaits = 0;
    s_WriterWakes = 0;
    stream.SetWriterWaitHook(&CountWriterWaits);

    std::vector<uint8_t> source(kBlock);
    // The product alone repeats every 256 bytes, so the shifted term marks the position. Data one
    // 4096-byte chunk off differs because i >> 9 grows by 8, and data one 65536-byte lap off
    // differs because it grows by 128.
    for (int32_t i = 0; i < kBlock; ++i)
        source[i] = static_cast<uint8_t>((i * 131) ^ (i >> 9));

    bool writeOk = false;
    std::thread writer(
        [&]
        {
            // The values before and after the block check that both sides agree on where it starts
            // and ends.
            stream.WriteValueType<uint32_t>(0xC0FFEEu);
            writeOk = stream.WriteStreamingData(source.data(), kBlock, true, 4, 4096);
            stream.WriteValueType<uint32_t>(0xEEEEu);
            stream.WriteSubmitData();
        });
    // Nothing has been read yet, and the block is three times the ring, so the writer is bound to
    // run out of space and sleep.
    ASSERT_TRUE(WaitUntil([] { return s_WriterWaits.load() > 0; }));

    std::vector<uint8_t> destination(kBlock, 0);
    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 0xC0FFEEu);
    EXPECT_TRUE(stream.ReadStreamingData(destination.data(), kBlock, true, 4, 4096));
    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 0xEEEEu);
    stream.ReadReleaseData();
    writer.join();

    EXPECT_TRUE(writeOk);
    EXPECT_TRUE(destination == source);
    EXPECT_GE(s_WriterWaits.load(), 1);
    // Compared after the join, when the last wake has been counted too.
    EXPECT_EQ(s_WriterWakes.load(), s_WriterWaits.load());
}

// A command stream of mixed 4- and 8-byte items under both sides' waits: the skipped lap tails and
// the alignment rule must agree on both sides or the values come out shifted.
TEST(ThreadedStreamBuffer, ThreadedCommandStreamArrivesInOrder)
{
    constexpr int kCommands = 200000;
    // The 4-byte items alone make 800000 bytes, so the stream wraps round this 1024-byte ring
    // hundreds of times.
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeThreaded, 1024, kMemThread);
    std::thread writer(
        [&]
        {
            for (int i = 0; i < kCommands; ++i)
            {
                stream.WriteValueType<uint32_t>(static_cast<uint32_t>(i));
                // The factor puts i into both halves, for example 0x0000000300000003 for i = 3, so
                // a mismatch in either half is seen.
                if (i % 3 == 0)
                    stream.WriteValueType<uint64_t>(static_cast<uint64_t>(i) * 0x100000001ull);
                if (i % 7 == 0)
                    stream.WriteSubmitData();
            }
            // The last submit inside the loop is at i = 199997. Without this one the final two
            // commands would stay unsubmitted and the reader would wait for them.
            stream.WriteSubmitData();
        });
    int bad = 0;
    for (int i = 0; i < kCommands && bad == 0; ++i)
    {
        if (stream.ReadValueType<uint32_t>() != static_cast<uint32_t>(i))
            ++bad;
        if (i % 3 == 0)
        {
            uint64_t* value = stream.ReadValuePointer<uint64_t>();
            // An 8-byte item after a 4-byte one may need padding: the first command puts its
            // uint32 at 0 and its uint64 at 8, not at 4.
            if (value == nullptr || reinterpret_cast<uintptr_t>(value) % 8 != 0 ||
                *value != static_cast<uint64_t>(i) * 0x100000001ull)
                ++bad;
        }
        // The reader releases every 5 commands and the writer submits every 7, so the two sides
        // rarely reach their limits at the same place.
        if (i % 5 == 0)
            stream.ReadReleaseData();
    }
    stream.ReadReleaseData();
    writer.join();
    EXPECT_EQ(bad, 0);
}

TEST(ThreadedStreamBuffer, ItemEndingOnTheBufferSizeStaysAndOnePastItMovesToTheNextLap)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeThreaded, 64, kMemThread);
    uint8_t* base = static_cast<uint8_t*>(stream.GetBuffer());
    // Fifteen 4-byte items bring the write position to 60, four bytes short of the end.
    for (uint32_t i = 0; i < 15; ++i)
        stream.WriteValueType<uint32_t>(i);
    stream.WriteSubmitData();
    for (uint32_t i = 0; i < 15; ++i)
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), i);
    // Frees the start of the ring; the item that moves to the next lap needs that space.
    stream.ReadReleaseData();

    stream.WriteValueType<uint32_t>(99);                 // 60..64: ends on the size
    stream.WriteValueType<uint64_t>(0x1122334455667788); // would be 64..72: next lap at 0
    stream.WriteSubmitData();
    // Reading by pointer shows where each item really lies, which the values alone would not.
    uint32_t* last = stream.ReadValuePointer<uint32_t>();
    uint64_t* wrapped = stream.ReadValuePointer<uint64_t>();
    ASSERT_NE(last, nullptr);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(last), base + 60);
    EXPECT_EQ(*last, 99u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(wrapped), base);
    EXPECT_EQ(*wrapped, 0x1122334455667788u);
    stream.ReadReleaseData();
}

// The writer announces its sleep through the wait hook; a release made then (here on the same
// thread, standing in for the reader) must turn into the one signal that ends the wait.
std::atomic<ThreadedStreamBuffer*> s_Drained{nullptr};
void DrainWhileWriterWaits(bool waiting)
{
    // Cleared at the end of the test, so the hook does nothing without a stream to drain.
    ThreadedStreamBuffer* stream = s_Drained.load();
    if (!waiting || stream == nullptr)
        return;
    // Takes all eight 8-byte values, the full 64 bytes, so the release that follows empties the
    // ring.
    for (int i = 0; i < 8; ++i)
        stream->ReadValueType<uint64_t>();
    stream->ReadReleaseData();
}

TEST(ThreadedStreamBuffer, ReleaseWhileTheWriterAnnouncesItsSleepWakesIt)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeThreaded, 64, kMemThread);
    // Has to be set before the ninth write, since that write calls the hook while it waits.
    s_Drained = &stream;
    stream.SetWriterWaitHook(&DrainWhileWriterWaits);
    for (uint64_t i = 0; i < 8; ++i)
        stream.WriteValueType<uint64_t>(i);
    stream.WriteSubmitData();
    stream.WriteValueType<uint64_t>(8); // full: spins, announces, and the hook frees the ring
    stream.WriteSubmitData();
    // The first eight values were taken by the hook, so the next one to read is the ninth.
    EXPECT_EQ(stream.ReadValueType<uint64_t>(), 8u);
    s_Drained = nullptr;
}

TEST(ThreadedStreamBuffer, GrowableBufferStartsAt4096AndDoubles)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 0, kMemDefault);
    // Nothing is allocated before the first write.
    EXPECT_EQ(stream.GetBufferSize(), 0);
    EXPECT_EQ(stream.GetMaxBlockSize(), 0x7fffffff);
    stream.WriteValueType<uint32_t>(7);
    EXPECT_EQ(stream.GetBufferSize(), 4096);
    stream.WriteValueType<uint64_t>(9);
    // The uint64 is aligned to 8, so it lies at 8 to 16 after the uint32 at 0 to 4.
    EXPECT_EQ(stream.GetCurrentSize(), 16);

    // Position 16 plus 5000 is 5016, more than 4096, so the buffer doubles once to 8192. The reads
    // below check that the earlier values survived the move.
    void* data = stream.GetWriteDataPointer(5000);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(stream.GetBufferSize(), 8192);
    std::memset(data, 0xAB, 5000);
    stream.WriteSubmitData();

    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 7u);
    EXPECT_EQ(stream.ReadValueType<uint64_t>(), 9u);
    const uint8_t* read = static_cast<const uint8_t*>(stream.GetReadDataPointer(5000));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read[0], 0xAB);
    EXPECT_EQ(read[4999], 0xAB);

    stream.ResetGrowable();
    EXPECT_EQ(stream.GetCurrentSize(), 0);
}

TEST(ThreadedStreamBuffer, CurrentSizeOfGrowableBufferIsTheWritePosition)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 0, kMemDefault);
    stream.WriteValueType<uint32_t>(1);
    stream.WriteValueType<uint32_t>(2);
    stream.WriteValueType<uint32_t>(3);
    EXPECT_EQ(stream.GetCurrentSize(), 12);
    ThreadedStreamBuffer threaded(ThreadedStreamBuffer::kModeThreaded, 256, kMemDefault);
    // In the threaded mode the call gives the ring size, even with nothing written.
    EXPECT_EQ(threaded.GetCurrentSize(), 256);
}

TEST(ThreadedStreamBuffer, ReadOnlyViewReadsExactlyItsBytesThenFailsCleanly)
{
    uint32_t words[25];
    for (uint32_t i = 0; i < 25; ++i)
        words[i] = i * 3;
    ThreadedStreamBuffer view(words, sizeof(words));
    EXPECT_EQ(view.GetMode(), ThreadedStreamBuffer::kModeReadOnly);
    EXPECT_EQ(view.GetBuffer(), static_cast<void*>(words));
    for (uint32_t i = 0; i < 25; ++i)
        ASSERT_EQ(view.ReadValueType<uint32_t>(), i * 3);

    LogRecorder log;
    // Past the end a read by value gives zero, while reads by pointer give null.
    EXPECT_EQ(view.ReadValueType<uint32_t>(), 0u);
    EXPECT_EQ(view.GetReadDataPointer(4), nullptr);
    EXPECT_EQ(view.ReadValuePointer<uint64_t>(), nullptr);
    // The request has to be refused before any copy, since the destination is null.
    EXPECT_FALSE(view.ReadStreamingData(nullptr, 16));
    EXPECT_TRUE(HasError(log, "ThreadedStreamBuffer: read past the end of the data"));
}

TEST(ThreadedStreamBuffer, WritesWithoutAWritableBufferFailCleanly)
{
    // One stream has no buffer at all and the other is a read-only view; both must refuse writes
    // in the same way.
    ThreadedStreamBuffer empty(kMemDefault);
    uint32_t word = 5;
    ThreadedStreamBuffer view(&word, sizeof(word));
    ThreadedStreamBuffer* streams[] = {&empty, &view};
    for (ThreadedStreamBuffer* stream : streams)
    {
        // A fresh recorder for each stream, so the second check cannot pass on an error from the
        // first.
        LogRecorder log;
        stream->WriteValueType<uint32_t>(1);
        EXPECT_EQ(stream->GetWriteDataPointer(8), nullptr);
        EXPECT_FALSE(stream->WriteStreamingData(&word, 4));
        stream->WriteSubmitData();
        stream->WriteSignal();
        EXPECT_TRUE(HasError(log, "ThreadedStreamBuffer: the stream has no writable buffer"));
    }
    // The view still gives 5: the refused write of 1 did not reach the caller's memory.
    EXPECT_EQ(view.ReadValueType<uint32_t>(), 5u);
}

// An item that can never fit used to spin and then sleep for ever; now both sides refuse it and the
// stream carries on.
TEST(ThreadedStreamBuffer, ItemLargerThanTheThreadedBufferIsRefused)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeThreaded, 64, kMemThread);
    LogRecorder log;
    stream.WriteValueType<uint32_t>(1);
    // One byte more than the ring holds, followed by a negative size; both give null at once
    // instead of waiting for space.
    EXPECT_EQ(stream.GetWriteDataPointer(65), nullptr);
    EXPECT_EQ(stream.GetWriteDataPointer(-1), nullptr);
    const std::vector<uint8_t> big(128, 1);
    // The 128-byte chunk does not fit the 64-byte ring, so it is refused although streaming allows
    // a larger total.
    EXPECT_FALSE(stream.WriteStreamingData(big.data(), 128, true, 4, 128));
    stream.WriteValueType<uint32_t>(2);
    stream.WriteSubmitData();
    EXPECT_TRUE(HasError(log, "ThreadedStreamBuffer: item larger than the buffer"));

    // 1 and 2 come out next to each other, so the refused items left no gap in the stream.
    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 1u);
    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 2u);
    std::vector<uint8_t> into(128);
    // The reader must refuse by size as well; waiting for 128 bytes in a 64-byte ring would never
    // end.
    EXPECT_FALSE(stream.ReadStreamingData(into.data(), 128, true, 4, 128));
    EXPECT_EQ(stream.GetReadDataPointer(100), nullptr);
    stream.ReadReleaseData();
}

// A growth that the allocator refuses leaves the recording as it was instead of writing through null.
TEST(ThreadedStreamBuffer, FailedGrowthKeepsTheRecordedData)
{
    MemoryManager& manager = StartedManager();
    TestAllocator allocator("StreamTest");
    const MemLabelId label = manager.RegisterCustomAllocator(&allocator);
    ASSERT_GE(label.identifier, 150);
    {
        // Lives in an inner scope so that its buffer is freed before the allocation count is
        // checked and the label is unregistered.
        ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 0, label);
        stream.WriteValueType<uint32_t>(42);
        ASSERT_EQ(stream.GetBufferSize(), 4096);
        // Both paths are made to fail, so the growth cannot succeed by falling back from one to
        // the other.
        allocator.failReallocate = true;
        allocator.failAllocate = true;
        LogRecorder log;
        testing::internal::CaptureStdout();
        // Needs 4 + 6000 bytes, more than the 4096 available.
        EXPECT_EQ(stream.GetWriteDataPointer(6000), nullptr);
        // Small items still fit without growth: the byte lies at 4 and the uint32 is aligned to 8,
        // which puts the write position at 12.
        stream.WriteValueType<uint8_t>(1);
        stream.WriteValueType<uint32_t>(43);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(HasError(log, "ThreadedStreamBuffer: could not grow the buffer"));
        EXPECT_EQ(stream.GetBufferSize(), 4096);
        EXPECT_EQ(stream.GetCurrentSize(), 12);
        allocator.failReallocate = false;
        allocator.failAllocate = false;

        stream.WriteSubmitData();
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), 42u);
        EXPECT_EQ(stream.ReadValueType<uint8_t>(), 1u);
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), 43u);
    }
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
    manager.UnregisterCustomAllocator(label);
}
