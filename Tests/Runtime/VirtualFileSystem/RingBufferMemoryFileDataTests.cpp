/*
 * Checks the ring buffer as a stream between a writer and a reader. Writes append whatever
 * position they pass, reads name an absolute stream position, and Discard hands finished blocks
 * back for reuse. The tests go through the ways a full or empty buffer can answer: growing, short
 * counts, or waiting on another thread. FinishWriting ends the stream, after which the last
 * partial block is counted and further writes store nothing.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/RingBufferMemoryFileData.h"

namespace
{
const uint64_t kBlock = RingBufferMemoryFileData::kBlockSize;

class RingBufferTest : public testing::Test
{
protected:
    // The fixture holds one reference for the test's length, so threads using m_Data must be
    // joined before the test ends.
    RingBufferTest() : m_Data(VZ_NEW(RingBufferMemoryFileData, kMemFile)(kMemFile)) {}
    ~RingBufferTest() override { m_Data->Release(); }

    static std::vector<uint8_t> Pattern(size_t size)
    {
        std::vector<uint8_t> bytes(size);
        // The product alone repeats after 256 bytes; the shifted part changes it every 512, so
        // that a swapped or repeated block shows. Byte 0 is 0, while byte 512 is 0 ^ 1 = 1.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>((i * 131) ^ (i >> 9));
        return bytes;
    }

    RingBufferMemoryFileData* m_Data;
};
} // namespace

TEST_F(RingBufferTest, DefaultBufferGrowsInsteadOfWaiting)
{
    // Ten blocks are more than the default maximum of four, so storing them without a reader needs
    // growth.
    const std::vector<uint8_t> bytes = Pattern(10 * kBlock + 5);
    EXPECT_EQ(bytes.size(), m_Data->WriteData(0, bytes.size(), bytes.data()));
    // The partly filled block is not counted until flushed.
    EXPECT_EQ(10 * kBlock, m_Data->GetDataSize());
    m_Data->FinishWriting();
    EXPECT_EQ(bytes.size(), m_Data->GetDataSize());
    EXPECT_EQ(0u, m_Data->WriteData(0, 1, bytes.data()));

    std::vector<uint8_t> out(bytes.size());
    // Asks for 100 bytes more than out can hold; the count must stop at the stream's end.
    EXPECT_EQ(bytes.size(), m_Data->ReadData(0, out.size() + 100, out.data()));
    EXPECT_EQ(bytes, out);
}

TEST_F(RingBufferTest, NonBlockingBufferGivesShortWritesAndShortReads)
{
    // Neither growing nor waiting is allowed, so a write of six blocks stops at the default four.
    m_Data->SetGrowable(false);
    const std::vector<uint8_t> bytes = Pattern(6 * kBlock);
    EXPECT_EQ(4 * kBlock, m_Data->WriteData(0, bytes.size(), bytes.data()));
    EXPECT_EQ(4u, m_Data->GetAllocatedBlockCount());

    std::vector<uint8_t> out(6 * kBlock);
    EXPECT_EQ(4 * kBlock, m_Data->ReadData(0, out.size(), out.data()));
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 4 * kBlock, bytes.begin()));

    // Discarding hands whole blocks back; the position before them can no longer be read.
    m_Data->Discard(kBlock + 10);
    // Whole blocks go back: discarding up to kBlock + 10 frees one block and keeps the second,
    // whose first 10 bytes are still stored.
    EXPECT_EQ(kBlock, m_Data->GetDiscardedBytes());
    EXPECT_EQ(0u, m_Data->ReadData(kBlock - 1, 1, out.data()));
    EXPECT_EQ(kBlock, m_Data->WriteData(0, kBlock, bytes.data() + 4 * kBlock));
    EXPECT_EQ(4u, m_Data->GetAllocatedBlockCount());
    // The size counts the stream since its start, discarded bytes included: four blocks, then one
    // more.
    EXPECT_EQ(5 * kBlock, m_Data->GetDataSize());
}

TEST_F(RingBufferTest, MaxBlocksOnlyRises)
{
    m_Data->SetGrowable(false);
    m_Data->SetMaxBlocks(6);
    // Lowering the maximum to 2 has no effect; six blocks still fit below.
    m_Data->SetMaxBlocks(2);
    const std::vector<uint8_t> bytes = Pattern(8 * kBlock);
    EXPECT_EQ(6 * kBlock, m_Data->WriteData(0, bytes.size(), bytes.data()));
}

TEST_F(RingBufferTest, BlockingWriterWaitsForDiscardOnceFourBlocksAreInUse)
{
    m_Data->SetGrowable(false);
    m_Data->SetBlocking(true);
    // One byte more than four blocks hold, so the last byte needs a fifth block.
    const std::vector<uint8_t> bytes = Pattern(4 * kBlock + 1);
    std::atomic<bool> returned(false);
    uint64_t written = 0;
    std::thread writer([&] {
        written = m_Data->WriteData(0, bytes.size(), bytes.data());
        returned = true;
    });

    // Four full blocks are queued; the writer now needs a fifth and has to wait for it.
    while (m_Data->GetDataSize() < 4 * kBlock)
        std::this_thread::yield();
    // Gives the writer many chances to return too early; a single check could pass before it had
    // run.
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_FALSE(returned.load());
        std::this_thread::yield();
    }
    EXPECT_EQ(4u, m_Data->GetAllocatedBlockCount());

    // One freed block is enough for the last byte, and the buffer is back at four blocks.
    m_Data->Discard(kBlock);
    // written is a plain variable, so it may be read only after the join.
    writer.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(bytes.size(), written);
    EXPECT_EQ(4u, m_Data->GetAllocatedBlockCount());
}

TEST_F(RingBufferTest, StreamPassesIntactFromWriterThreadToReaderThread)
{
    m_Data->SetGrowable(false);
    m_Data->SetBlocking(true);
    const std::vector<uint8_t> bytes = Pattern(1 << 20);

    std::thread writer([&] {
        // Chunks that never line up with the blocks.
        size_t done = 0;
        while (done < bytes.size())
        {
            // The last chunk is shorter: 1048576 bytes are 104 chunks of 10007 and one of 7848.
            const size_t chunk = std::min<size_t>(10007, bytes.size() - done);
            const uint64_t stored = m_Data->WriteData(0, chunk, bytes.data() + done);
            ASSERT_EQ(chunk, stored);
            done += chunk;
        }
        // Lets the reader's loop end: a blocking read at the end of an unfinished stream would
        // wait for more bytes.
        m_Data->FinishWriting();
    });

    std::vector<uint8_t> received;
    std::thread reader([&] {
        std::vector<uint8_t> chunk(7919);
        uint64_t position = 0;
        for (;;)
        {
            // A read may bring less than a chunk, so the position moves by the count returned.
            const uint64_t read = m_Data->ReadData(position, chunk.size(), chunk.data());
            if (read == 0)
                break;
            received.insert(received.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(read));
            position += read;
            // Hands back the blocks already copied; without this the writer would wait for room
            // once the buffer is full.
            m_Data->Discard(position);
        }
    });

    writer.join();
    reader.join();
    EXPECT_EQ(bytes, received);
    EXPECT_LE(m_Data->GetAllocatedBlockCount(), RingBufferMemoryFileData::kDefaultMaxBlocks);
}

TEST_F(RingBufferTest, SwitchingBlockingOffReleasesAWaitingReader)
{
    m_Data->SetBlocking(true);
    // Starts at 99 so that the 0 expected below must come from ReadData.
    uint64_t read = 99;
    std::thread reader([&] {
        uint8_t byte;
        read = m_Data->ReadData(0, 1, &byte);
    });
    // This may run before or after the reader begins to wait; with nothing written the read gives
    // 0 either way.
    m_Data->SetBlocking(false);
    reader.join();
    EXPECT_EQ(0u, read);
}

TEST_F(RingBufferTest, CannotBePresentedAsOneBlockOrCopied)
{
    // A pointer that is not null, so the refusal is tested by the answer and not by an empty
    // argument.
    void* block = this;
    EXPECT_FALSE(m_Data->LockData(block));
    EXPECT_EQ(nullptr, m_Data->Clone());
}
