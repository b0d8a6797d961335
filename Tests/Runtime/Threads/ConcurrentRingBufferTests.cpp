/*
 * Exercises a ring of records, each a 4-byte length followed by its payload and rounded up to a
 * multiple of 4. A writer reserves space, fills it in one or more pieces and commits, and commits
 * become visible in the order of reservation. The reader consumes up to the commit offset and then
 * moves the read offset, which frees the space. Offsets wrap by masking with the size, and equal
 * offsets mean empty, so a record may not end on the read offset.
 */
#include "Runtime/Threads/ConcurrentRingBuffer.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>
#include "Tests/Runtime/Threads/ThreadTestUtilities.h"

namespace
{
// Commits a record of `length` bytes of `fill` and returns its address.
void* ReserveAndCommit(ConcurrentRingBuffer& ring, uint32_t length, char fill)
{
    void* record = ring.Reserve(length);
    // A refused reservation is passed on as null, so callers can test for a full ring.
    if (record != nullptr)
    {
        std::vector<char> payload(length, fill);
        ring.Commit(record, payload.data(), 0, length);
    }
    return record;
}

// The length is the first word of the record. Copying it out avoids reading the bytes through a
// pointer of another type.
uint32_t StoredLength(const void* record)
{
    uint32_t length;
    std::memcpy(&length, record, sizeof(length));
    return length;
}
} // namespace

TEST(ConcurrentRingBuffer, SmallestRingKeepsOneGapBeforeTheReadOffset)
{
    ConcurrentRingBuffer ring;
    ring.Create(16);
    void* first = ReserveAndCommit(ring, 4, 'a');
    ASSERT_EQ(first, ring.GetBegin());
    EXPECT_EQ(StoredLength(first), 4u);
    EXPECT_EQ(ring.GetReserveOffset(), 8);
    EXPECT_EQ(ring.GetCommitOffset(), 8);

    // Would end exactly on the read offset: the ring would look empty, so it must fail.
    EXPECT_EQ(ring.Reserve(4), nullptr);
    // Frees bytes 0 to 8. The next record fills 8 to 16, and its end wraps to 0, which differs
    // from the read offset 8.
    ring.SetReadOffset(8);
    void* second = ReserveAndCommit(ring, 4, 'b');
    EXPECT_EQ(second, ring.GetBegin() + 8);
    EXPECT_EQ(ring.GetCommitOffset(), 0);
}

TEST(ConcurrentRingBuffer, PayloadWrapsAroundTheEnd)
{
    ConcurrentRingBuffer ring;
    ring.Create(32);
    ASSERT_NE(ReserveAndCommit(ring, 16, 'x'), nullptr); // bytes 0..20
    ring.SetReadOffset(20);

    void* record = ring.Reserve(12); // header 20..24, payload 24..32 and 0..4
    ASSERT_EQ(record, ring.GetBegin() + 20);
    ring.Write(record, 0, "ABCD", 4);
    // The second piece crosses the end: EFGH lands at 28 to 32 and IJKL at 0 to 4. The record
    // takes 16 bytes, so both offsets become (20 + 16) & 31 = 4.
    ring.Commit(record, "EFGHIJKL", 4, 8);
    EXPECT_EQ(std::memcmp(ring.GetBegin() + 24, "ABCDEFGH", 8), 0);
    EXPECT_EQ(std::memcmp(ring.GetBegin(), "IJKL", 4), 0);
    EXPECT_EQ(ring.GetCommitOffset(), 4);
    EXPECT_EQ(ring.GetReserveOffset(), 4);
}

// A record as long as the ring or longer has a masked end that may land before the read offset,
// which made it look as if it fitted while it overwrote unread records.
TEST(ConcurrentRingBuffer, RecordsAsLongAsTheRingAreRefused)
{
    // From offset 16, a length of 28 or 60 ends on 16 again after masking and 44 ends on 0, before
    // the read offset. The last two overflow 32 bits once header and rounding are added:
    // 0xFFFFFFF9 + 7 wraps to 0.
    const uint32_t lengths[] = {28, 44, 60, 0xFFFFFFF9u, 0xFFFFFFFFu};
    for (uint32_t length : lengths)
    {
        ConcurrentRingBuffer ring;
        ring.Create(32);
        ASSERT_NE(ReserveAndCommit(ring, 4, 'a'), nullptr); // 0..8
        ASSERT_NE(ReserveAndCommit(ring, 4, 'b'), nullptr); // 8..16, unread
        // Leaves 24 bytes free, of which 20 are usable: a 16-byte payload ends at (16 + 20) & 31 =
        // 4.
        ring.SetReadOffset(8);
        EXPECT_EQ(ring.Reserve(length), nullptr) << length;
        EXPECT_EQ(ring.GetReserveOffset(), 16) << length;
        // Byte 12 is the first payload byte of the unread record, after its header at 8 to 12.
        EXPECT_EQ(ring.GetBegin()[12], 'b') << length;
        // The largest record that fits still does: it ends one word before the read offset.
        EXPECT_NE(ring.Reserve(16), nullptr) << length;
    }
}

TEST(ConcurrentRingBuffer, RecordCommittedOutOfOrderWaitsForTheEarlierOne)
{
    ConcurrentRingBuffer ring;
    ring.Create(64);
    void* first = ring.Reserve(4);
    void* second = ring.Reserve(4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    std::atomic<bool> secondDone{false};
    // Commit blocks until the earlier record is committed. Called on this thread it would wait
    // forever, as the first commit comes later here.
    std::thread late(
        [&]
        {
            ring.Commit(second, "bbbb", 0, 4);
            secondDone = true;
        });
    YieldABit();
    EXPECT_FALSE(secondDone.load());
    EXPECT_EQ(ring.GetCommitOffset(), 0);
    ring.Commit(first, "aaaa", 0, 4);
    late.join();
    EXPECT_EQ(ring.GetCommitOffset(), 16);
}

// Several writers, one consumer: every record arrives once, complete, and in each writer's order.
TEST(ConcurrentRingBuffer, ConcurrentWritersDeliverEveryRecordToTheConsumer)
{
    constexpr int kWriters = 4;
    constexpr int kPerWriter = 2000;
    ConcurrentRingBuffer ring;
    ring.Create(1024);

    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back(
            [&, w]
            {
                for (int i = 0; i < kPerWriter; ++i)
                {
                    // Lengths vary so that records wrap at every possible offset.
                    const uint32_t length = 8 + (i % 5) * 3;
                    // Null means the ring is full at the moment, so the writer yields until the
                    // consumer has moved the read offset.
                    void* record;
                    while ((record = ring.Reserve(length)) == nullptr)
                        std::this_thread::yield();
                    int32_t header[2] = {w, i};
                    ring.Write(record, 0, header, sizeof(header));
                    // The header is 8 bytes, the shortest length used, so for i % 5 == 0 the tail
                    // is empty and the commit adds no bytes.
                    std::vector<uint8_t> tail(length - sizeof(header), static_cast<uint8_t>(i));
                    ring.Commit(record, tail.data(), sizeof(header), static_cast<uint32_t>(tail.size()));
                }
            });

    std::vector<int> next(kWriters, 0);
    int bad = 0;
    const int32_t mask = ring.GetSize() - 1;
    const uint8_t* begin = ring.GetBegin();
    int received = 0;
    while (received < kWriters * kPerWriter && bad == 0)
    {
        int32_t read = ring.GetReadOffset();
        // A snapshot bounds this pass; records committed meanwhile are picked up by the next one.
        const int32_t commit = ring.GetCommitOffset();
        while (read != commit)
        {
            const uint32_t length = StoredLength(begin + read);
            std::vector<uint8_t> payload(length);
            // Each payload index is masked because the payload may wrap. The length word cannot be
            // split, since records start on multiples of 4.
            for (uint32_t k = 0; k < length; ++k)
                payload[k] = begin[(read + 4 + k) & mask];
            int32_t header[2];
            std::memcpy(header, payload.data(), sizeof(header));
            const int w = header[0];
            const int i = header[1];
            // The range check on w comes first, so a damaged header cannot index outside next.
            if (w < 0 || w >= kWriters || i != next[w] || length != 8u + (i % 5) * 3)
                ++bad;
            else
                ++next[w];
            for (uint32_t k = sizeof(header); k < length; ++k)
                if (payload[k] != static_cast<uint8_t>(i))
                    ++bad;
            // Adds the header and rounds up: length 11 advances by (11 + 7) & ~3 = 16, and length
            // 8 by 12.
            read = (read + static_cast<int32_t>((length + 7) & ~3u)) & mask;
            ++received;
        }
        // Published after the payloads have been copied and checked, because writers may reuse the
        // space from then on.
        ring.SetReadOffset(read);
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(received, kWriters * kPerWriter);
}
