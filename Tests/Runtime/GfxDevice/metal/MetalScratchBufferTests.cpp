/*
 * Tests how scratch memory is handed out per frame, retired, reused and freed. The tests play the
 * GPU by hand: gMetalFrameCounter says which frame is being recorded and gLastCompletedFrame which
 * one has finished, and moving either decides whether a record may be reused or purged. Records
 * left by a destroyed scratch buffer go to a list shared by the process, which has its own purge
 * call.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"

namespace
{
class MetalScratchBufferTest : public MetalDeviceTest
{
protected:
    // The base set-up has to run before m_MetalDevice is copied to the global. Counting starts at
    // frame 1, which the tests rely on when they name frames.
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        MetalDevice();
        gMetalDevice = m_MetalDevice;
        gMetalFrameCounter = 1;
    }
};

// Gives 0 for an allocation without a buffer, so a failed allocation shows up as a wrong length
// and not as a crash.
uint64_t Length(const MetalScratchAllocation& allocation)
{
    return allocation.buffer ? allocation.buffer->length() : 0;
}
} // namespace

TEST_F(MetalScratchBufferTest, BackingBuffersAreAtLeastTheMinimumAndGrowByPowersOfTwo)
{
    const uint32_t kMiB = 1024 * 1024;
    // Pairs of requested size and expected buffer length, with a minimum of 4 MiB. 1024 bytes are
    // lifted to the minimum, 8 MiB is already a power of two and stays, while 5 MiB and 4 MiB + 1
    // both go up to 8 MiB.
    const uint32_t cases[][2] = {{5 * kMiB, 8 * kMiB}, {8 * kMiB, 8 * kMiB}, {1024, 4 * kMiB}, {4 * kMiB + 1, 8 * kMiB}};
    for (const auto& c : cases)
    {
        MetalScratchBuffer scratch(0, 4 * kMiB, 16, 4);
        MetalScratchAllocation allocation;
        ASSERT_NE(nullptr, scratch.Allocate(c[0], &allocation, 64));
        EXPECT_EQ(c[1], Length(allocation)) << c[0];
        EXPECT_EQ(c[0], allocation.size);
        EXPECT_EQ(1, allocation.frame);
    }
}

TEST_F(MetalScratchBufferTest, AlignmentRoundsTheStart)
{
    // Pairs of alignment and expected start of the second block. The first block takes bytes 0 to
    // 99, so 64 rounds 100 up to 128 and 256 rounds it up to 256; alignments 0 and 1 both leave it
    // at 100.
    const uint32_t cases[][2] = {{64, 128}, {0, 100}, {1, 100}, {256, 256}};
    for (const auto& c : cases)
    {
        MetalScratchBuffer scratch(0, 4096, 16, 4);
        MetalScratchAllocation first, second;
        uint8_t* a = static_cast<uint8_t*>(scratch.Allocate(100, &first, 0));
        uint8_t* b = static_cast<uint8_t*>(scratch.Allocate(8, &second, c[0]));
        ASSERT_TRUE(a != nullptr && b != nullptr);
        EXPECT_EQ(first.buffer, second.buffer);
        EXPECT_EQ(c[1], second.offset) << c[0];
        EXPECT_EQ(a + c[1], b);
    }
}

TEST_F(MetalScratchBufferTest, FirstAllocationOfAFrameTakesAnotherRecord)
{
    MetalScratchBuffer scratch(0, 4096, 16, 4);
    MetalScratchAllocation a, b, c;
    scratch.Allocate(16, &a, 16);
    scratch.Allocate(16, &b, 16);
    EXPECT_EQ(a.buffer, b.buffer);
    // The new frame number alone forces the change of record: only 32 of the 4096 bytes are used,
    // so space is not the reason.
    gMetalFrameCounter = 2;
    scratch.Allocate(16, &c, 16);
    EXPECT_NE(a.buffer, c.buffer);
    EXPECT_EQ(0u, c.offset);
    ASSERT_EQ(1u, scratch.GetRetiredRecords().size());
    EXPECT_EQ(32u, scratch.GetRetiredRecords().front()->usedAtSubmit);
}

TEST_F(MetalScratchBufferTest, RecordIsReusedOnlyOnceItsFrameHasCompleted)
{
    MetalScratchBuffer scratch(0, 4096, 16, 4);
    MetalScratchAllocation frame1, frame2, frame3;
    scratch.Allocate(16, &frame1, 0);
    gMetalFrameCounter = 2;
    // Frame 1 completed is not enough: the record's frame must be below the completed one.
    gLastCompletedFrame = 1;
    scratch.Allocate(16, &frame2, 0);
    EXPECT_NE(frame1.buffer, frame2.buffer);
    gMetalFrameCounter = 3;
    // Frame 1 is now below the completed frame 2, so its record is free again and comes back with
    // the same buffer.
    gLastCompletedFrame = 2;
    scratch.Allocate(16, &frame3, 0);
    EXPECT_EQ(frame1.buffer, frame3.buffer);
}

TEST_F(MetalScratchBufferTest, FullRetiredListRecyclesTheOldestWithANewBuffer)
{
    MetalScratchBuffer scratch(0, 4096, 2, 1);
    MetalScratchAllocation allocations[4];
    for (int frame = 1; frame <= 4; ++frame)
    {
        gMetalFrameCounter = frame;
        scratch.Allocate(16, &allocations[frame - 1], 0);
    }
    // Nothing completed: frames 1 and 2 were retired, then frame 1's record got a new buffer for
    // frame 3, and the record of frame 2 for frame 4; no third record was made.
    EXPECT_EQ(1u, scratch.GetRetiredRecords().size());
    // Comparing all pairs shows that a recycled record does not hand out memory that an unfinished
    // frame may still read.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(allocations[i].buffer, allocations[j].buffer);
}

TEST_F(MetalScratchBufferTest, BuffersAreLabelledWithKindAndNumber)
{
    MetalScratchBuffer scratch(0, 4096, 16, 4);
    MetalScratchAllocation allocation;
    for (int frame = 1; frame <= 3; ++frame)
    {
        gMetalFrameCounter = frame;
        scratch.Allocate(16, &allocation, 0);
    }
    // Numbers count from 0 and each frame made a new buffer, so the third one carries 2. The digit
    // before the underscore is the first constructor argument.
    EXPECT_EQ("ScratchBuffer0_2", allocation.buffer->label());
}

TEST_F(MetalScratchBufferTest, ExhaustedHeapFallsBackToADeviceBuffer)
{
    GetGraphicsCapsMetalForUpdate().metalHeaps = true;
    LoadMetalDescriptorClasses();
    MetalScratchBuffer scratch(5, 4096, 1, 4);
    // The heap holds exactly one 4096-byte block. The second frame cannot reuse the first record,
    // as nothing has completed, and finds no room in the heap, so its buffer comes from the device
    // and has no heap.
    scratch.SetHeapSize(4096);
    MetalScratchAllocation inHeap, fallback;
    scratch.Allocate(4096, &inHeap, 64);
    ASSERT_TRUE(inHeap.buffer != nullptr);
    EXPECT_NE(nullptr, inHeap.buffer->heap());
    EXPECT_TRUE(scratch.TrackHeapAllocation(inHeap));
    gMetalFrameCounter = 2;
    scratch.Allocate(4096, &fallback, 64);
    ASSERT_TRUE(fallback.buffer != nullptr);
    EXPECT_EQ(nullptr, fallback.buffer->heap());
    EXPECT_EQ("ScratchBuffer5_1", fallback.buffer->label());
}

TEST_F(MetalScratchBufferTest, BusyCurrentRecordOutlivesItsScratchBuffer)
{
    {
        MetalScratchBuffer scratch(0, 4096, 16, 4);
        scratch.Allocate(16, nullptr, 0);
    }
    // The inner scope has run the destructor, which must pass the record on, because frame 1 may
    // still be using it. Moving the frame counter on does not free it; only a completed frame
    // above 1 does.
    EXPECT_EQ(1u, GetRetiredScratchRecordCount());
    gMetalFrameCounter = 10;
    PurgeRetiredScratchRecords(false);
    EXPECT_EQ(1u, GetRetiredScratchRecordCount());
    gLastCompletedFrame = 2;
    PurgeRetiredScratchRecords(false);
    EXPECT_EQ(0u, GetRetiredScratchRecordCount());
}

TEST_F(MetalScratchBufferTest, TrimmingKeepsRecordsInFlightAndTheMinimum)
{
    MetalScratchBuffer scratch(0, 4096, 16, 4);
    // Ten frames of one record each (a keep count of three), then a long quiet spell of updates.
    for (int frame = 1; frame <= 10; ++frame)
    {
        gMetalFrameCounter = frame;
        scratch.Allocate(16, nullptr, 0);
        scratch.Update();
    }
    EXPECT_EQ(3, scratch.GetKeepCount());
    gLastCompletedFrame = 6;
    for (int frame = 11; frame <= 11 + 600; ++frame)
    {
        gMetalFrameCounter = frame;
        scratch.Update();
    }
    // Frames 1 to 5 are complete and go, a third of the spare ones at a time, until one spare is
    // left (fewer than two spares are not trimmed); frames 6 to 9 are not complete and all stay.
    const auto& records = scratch.GetRetiredRecords();
    ASSERT_EQ(5u, records.size());
    int inFlight = 0;
    for (const MetalScratchBuffer::BufferRecord* record : records)
        inFlight += record->frame >= 6 ? 1 : 0;
    // Of ten records the last is still the current one, so nine were retired: frames 1 to 5 shrink
    // to one spare and frames 6 to 9 stay, which makes the five counted above.
    EXPECT_EQ(4, inFlight);
}
