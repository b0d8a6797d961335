/*
 * Writes objects into a block-based memory stream with the binary writer, then checks the exact
 * bytes, the values read back, or both. The fixture owns the stream: Write fills and completes it,
 * after which Read and StreamBytes look at the same blocks. The sample structures describe their
 * fields in one Transfer template used in both directions, so the field order there is the stored
 * order. Names are not stored, so a reader that takes one byte too many or too few gets the
 * following fields wrong. That is why many tests place a value after the part they examine and
 * compare the reader's final position with the stream length.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class BinaryStreamTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }

    // Completing the write comes last, before anything looks at the stream's length or blocks. A
    // failed ASSERT_TRUE leaves only this function, not the calling test.
    template <class T> void Write(T& object)
    {
        BinaryStreamWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(&m_Stream);
        object.Transfer(transfer);
        ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    }

    // Returns the reader's final position.
    template <class T> uint64_t Read(T& object)
    {
        // Reads directly from the blocks m_Stream holds, so the stream must stay alive and
        // unchanged during the read.
        MemoryCacherReadBlocks blocks(m_Stream.GetCacheBlocks(), static_cast<int32_t>(m_Stream.GetFileLength()),
                                      BlockMemoryCacheWriter::kBlockSize);
        BinaryStreamReadTransfer transfer;
        transfer.GetCachedReader().Init(&blocks, 0, m_Stream.GetFileLength());
        object.Transfer(transfer);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
        return transfer.GetCachedReader().End();
    }

    // Joins the blocks into one vector. Index i lies in block i / kBlockSize at offset i %
    // kBlockSize, so i == kBlockSize is the first byte of block 1.
    std::vector<uint8_t> StreamBytes()
    {
        std::vector<uint8_t> bytes;
        for (uint64_t i = 0; i < m_Stream.GetFileLength(); ++i)
            bytes.push_back(m_Stream.GetCacheBlocks()[i / BlockMemoryCacheWriter::kBlockSize]
                                                     [i % BlockMemoryCacheWriter::kBlockSize]);
        return bytes;
    }

    // gtest builds a new fixture for each test, so each one starts with an empty stream.
    BlockMemoryCacheWriter m_Stream{kMemTempAlloc};
};

// The one-byte flag puts the string's length at an odd offset, which shows where the stream pads
// and where it does not.
struct Small
{
    bool m_Flag = false;
    core::string m_Name;
    int32_t m_Value = 0;

    static const char* GetTypeString() { return "Small"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Value, "m_Value");
    }
};

// Covers the scalar types, strings, containers, a pair, typeless bytes and streaming info in one
// pass, so an error in one field's size disturbs those after it.
struct Everything
{
    bool m_Bool = false;
    char m_Char = 0;
    int8_t m_S8 = 0;
    uint8_t m_U8 = 0;
    int16_t m_S16 = 0;
    uint16_t m_U16 = 0;
    int32_t m_S32 = 0;
    uint32_t m_U32 = 0;
    int64_t m_S64 = 0;
    uint64_t m_U64 = 0;
    float m_Float = 0.0f;
    double m_Double = 0.0;
    core::string m_LongName;
    std::vector<int32_t> m_Numbers;
    dynamic_array<float> m_Weights;
    std::vector<core::string> m_Names;
    std::pair<int16_t, core::string> m_Pair;
    std::vector<uint8_t> m_Pixels;
    // Streaming info of the sample object, unrelated to the fixture's stream of the same name.
    StreamingInfo m_Stream;
    bool m_Last = false;

    static const char* GetTypeString() { return "Everything"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Bool, "m_Bool");
        transfer.Transfer(m_Char, "m_Char");
        transfer.Transfer(m_S8, "m_S8");
        transfer.Transfer(m_U8, "m_U8");
        transfer.Transfer(m_S16, "m_S16");
        transfer.Transfer(m_U16, "m_U16");
        transfer.Transfer(m_S32, "m_S32");
        transfer.Transfer(m_U32, "m_U32");
        transfer.Transfer(m_S64, "m_S64");
        transfer.Transfer(m_U64, "m_U64");
        transfer.Transfer(m_Float, "m_Float");
        transfer.Transfer(m_Double, "m_Double");
        transfer.Transfer(m_LongName, "m_LongName");
        transfer.Transfer(m_Numbers, "m_Numbers");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Pair, "m_Pair");
        // When writing, this is the number of pixels to store. When reading, it starts as the old
        // size and the stored count replaces it.
        uint32_t pixelCount = static_cast<uint32_t>(m_Pixels.size());
        transfer.TransferTypelessData(pixelCount, "m_Pixels");
        // Has to stand between the two calls: the byte transfer fills memory that must already be
        // pixelCount long. Reading 37 pixels into an empty vector grows it to 37 here; when
        // writing, the size does not change.
        m_Pixels.resize(pixelCount);
        transfer.TransferTypelessBytes(pixelCount, m_Pixels.data());
        transfer.TransferStreamingInfo("m_StreamData", m_Stream);
        transfer.Transfer(m_Last, "m_Last");
        // m_Last takes a single byte, so without this the stream could end off a four-byte border.
        transfer.Align();
    }
};

struct StreamingHolder
{
    StreamingInfo m_Info;
    static const char* GetTypeString() { return "StreamingHolder"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferStreamingInfo("m_StreamData", m_Info);
    }
};

// Two arrays of different element size, followed by a value that reveals whether both were read to
// their exact end.
struct NumberArrays
{
    dynamic_array<int32_t> m_Ints;
    dynamic_array<uint8_t> m_Bytes;
    int32_t m_After = 0;

    static const char* GetTypeString() { return "NumberArrays"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Ints, "m_Ints");
        transfer.Transfer(m_Bytes, "m_Bytes");
        // The byte array can end anywhere. With 3 elements each, the ints end at 16 and the bytes
        // at 23, so one byte of padding puts m_After at 24.
        transfer.Align();
        transfer.Transfer(m_After, "m_After");
    }
};

// {lead, empty typeless data, value}: the lead decides whether the count starts aligned.
template <class Lead> struct EmptyTypeless
{
    Lead m_Lead{};
    int32_t m_Value = 0;

    static const char* GetTypeString() { return "EmptyTypeless"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lead, "m_Lead");
        // Zero when writing, and replaced by the stored zero when reading.
        uint32_t count = 0;
        transfer.TransferTypelessData(count, "m_Data");
        // With a count of 0 there is nothing to copy, so no buffer is needed.
        transfer.TransferTypelessBytes(count, nullptr);
        transfer.Transfer(m_Value, "m_Value");
    }
};
} // namespace

TEST_F(BinaryStreamTransferTest, WritesHostOrderWithoutNames)
{
    Small object;
    object.m_Flag = true;
    object.m_Name = "ab";
    object.m_Value = 42;
    Write(object);
    // The flag is at 0, the length at 1 with no padding before it, and the text at 5 and 6. One
    // zero then brings the value to 8, for 12 bytes in total.
    const std::vector<uint8_t> expected = {0x01, 0x02, 0x00, 0x00, 0x00, 'a', 'b', 0x00, 0x2A, 0x00, 0x00, 0x00};
    EXPECT_EQ(StreamBytes(), expected);

    Small back;
    EXPECT_EQ(Read(back), expected.size());
    EXPECT_TRUE(back.m_Flag);
    EXPECT_STREQ(back.m_Name.c_str(), "ab");
    EXPECT_EQ(back.m_Value, 42);
}

TEST_F(BinaryStreamTransferTest, CopyThroughMemoryBlocksKeepsEveryField)
{
    Everything object;
    object.m_Bool = true;
    object.m_Char = 'z';
    object.m_S8 = -8;
    object.m_U8 = 200;
    object.m_S16 = -16000;
    object.m_U16 = 65000;
    object.m_S32 = -2000000000;
    object.m_U32 = 4000000000u;
    object.m_S64 = -9000000000000000000LL;
    object.m_U64 = 18000000000000000000ULL;
    object.m_Float = 0.1f;
    object.m_Double = -1.0e300;
    // This string and the 100 ints below take over 700 bytes, enough to carry the stream across
    // several blocks.
    object.m_LongName = core::string(300, 'n');
    for (int32_t i = 0; i < 100; ++i)
        object.m_Numbers.push_back(i * 7 - 50);
    object.m_Weights.push_back(0.5f);
    object.m_Weights.push_back(-2.25f);
    // An empty string between two others must keep its place in the list.
    object.m_Names = {core::string("one"), core::string(), core::string("three")};
    object.m_Pair = std::make_pair<int16_t, core::string>(-3, core::string("pair"));
    for (int i = 0; i < 37; ++i)
        object.m_Pixels.push_back(static_cast<uint8_t>(i * 3));
    object.m_Stream.offset = 4096;
    object.m_Stream.size = 777;
    object.m_Stream.path = "archive:/resource.resS";
    object.m_Last = true;
    Write(object);
    // Guards the purpose of the test: if the block size grew past this, the copy would no longer
    // cross borders and the sample data would have to grow too.
    ASSERT_GT(m_Stream.GetFileLength(), 2 * BlockMemoryCacheWriter::kBlockSize) << "the copy crosses block borders";
    EXPECT_EQ(m_Stream.GetFileLength() % 4, 0u) << "the class aligns at its end";

    Everything back;
    // Ending at the stream's length means the reader consumed as many bytes as the writer
    // produced.
    EXPECT_EQ(Read(back), m_Stream.GetFileLength());
    EXPECT_EQ(back.m_Bool, object.m_Bool);
    EXPECT_EQ(back.m_Char, object.m_Char);
    EXPECT_EQ(back.m_S8, object.m_S8);
    EXPECT_EQ(back.m_U8, object.m_U8);
    EXPECT_EQ(back.m_S16, object.m_S16);
    EXPECT_EQ(back.m_U16, object.m_U16);
    EXPECT_EQ(back.m_S32, object.m_S32);
    EXPECT_EQ(back.m_U32, object.m_U32);
    EXPECT_EQ(back.m_S64, object.m_S64);
    EXPECT_EQ(back.m_U64, object.m_U64);
    // Exact comparison is right even for 0.1f, since the bits are copied and never converted or
    // rounded.
    EXPECT_EQ(back.m_Float, object.m_Float);
    EXPECT_EQ(back.m_Double, object.m_Double);
    EXPECT_EQ(back.m_LongName, object.m_LongName);
    EXPECT_EQ(back.m_Numbers, object.m_Numbers);
    EXPECT_EQ(std::vector<float>(back.m_Weights.begin(), back.m_Weights.end()),
              std::vector<float>(object.m_Weights.begin(), object.m_Weights.end()));
    EXPECT_EQ(back.m_Names, object.m_Names);
    EXPECT_EQ(back.m_Pair, object.m_Pair);
    EXPECT_EQ(back.m_Pixels, object.m_Pixels);
    EXPECT_EQ(back.m_Stream.offset, object.m_Stream.offset);
    EXPECT_EQ(back.m_Stream.size, object.m_Stream.size);
    EXPECT_EQ(back.m_Stream.path, object.m_Stream.path);
    EXPECT_EQ(back.m_Last, object.m_Last);
}

TEST_F(BinaryStreamTransferTest, StreamingInfoLayout)
{
    // Offset, size and path length take four bytes each, and the five characters are padded to
    // eight, so the whole takes 20 bytes.
    StreamingHolder object;
    object.m_Info.offset = 0x10;
    object.m_Info.size = 0x20;
    object.m_Info.path = "abcde";
    Write(object);
    // clang-format off
    const std::vector<uint8_t> expected = {0x10, 0, 0, 0,  0x20, 0, 0, 0,  0x05, 0, 0, 0,
                                           'a', 'b', 'c', 'd', 'e', 0, 0, 0};
    // clang-format on
    EXPECT_EQ(StreamBytes(), expected);
}

TEST_F(BinaryStreamTransferTest, EmptyTypelessDataWritesOnlyItsCount)
{
    // The int32_t lead puts the count at 4 and the value at 8, so no padding is needed anywhere.
    EmptyTypeless<int32_t> aligned;
    aligned.m_Lead = 7;
    aligned.m_Value = 9;
    Write(aligned);
    EXPECT_EQ(StreamBytes(), (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0}));
    EmptyTypeless<int32_t> alignedBack;
    EXPECT_EQ(Read(alignedBack), 12u);
    EXPECT_EQ(alignedBack.m_Value, 9);
}

TEST_F(BinaryStreamTransferTest, EmptyTypelessDataAfterAnOddFieldStaysInStep)
{
    // The writer pads after the count even for 0 bytes; the reader must pad too.
    EmptyTypeless<bool> odd;
    // The count lies at bytes 1 to 4 and three zeros lead to the value at 8. A reader that skipped
    // no padding would start at 5 and take 0, 0, 0, 9 as 0x09000000.
    odd.m_Lead = true;
    odd.m_Value = 9;
    Write(odd);
    EXPECT_EQ(StreamBytes(), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0}));
    EmptyTypeless<bool> oddBack;
    EXPECT_EQ(Read(oddBack), 12u);
    EXPECT_TRUE(oddBack.m_Lead);
    EXPECT_EQ(oddBack.m_Value, 9);
}

TEST_F(BinaryStreamTransferTest, NegativeStoredCountReadsAsEmpty)
{
    Small object;
    // Stored with length 3 at bytes 1 to 4, right behind the flag; the offset of 1 in the
    // overwrite below depends on that.
    object.m_Name = "abc";
    Write(object);
    // Overwrite the stored length with -1.
    std::memset(m_Stream.GetCacheBlocks()[0] + 1, 0xFF, 4);
    Small back;
    // Old text makes sure that the empty result comes from the read and not from a fresh object.
    back.m_Name = "keep";
    // The position is not compared here, but Read still expects the reader to stay within bounds.
    Read(back);
    EXPECT_TRUE(back.m_Name.empty());
}

// Number arrays are sized without a zero-fill before their block read: whatever the array held
// before, it must come back with exactly the stored elements, also across block borders.
namespace
{
// Element counts used for both arrays of one run.
struct ArrayCase
{
    // Elements written to the stream, and so expected back.
    size_t stored;
    // Elements the destination holds when the read begins.
    size_t heldBefore;
};

// Adds the parameter to the stream fixture, so its tests can use Write and Read for each case.
class NumberArrayReadTest : public BinaryStreamTransferTest, public ::testing::WithParamInterface<ArrayCase>
{
};
} // namespace

TEST_P(NumberArrayReadTest, OverOldContentsHoldsExactlyTheStoredElements)
{
    const ArrayCase c = GetParam();
    NumberArrays object;
    for (size_t i = 0; i < c.stored; ++i)
    {
        // The cast keeps the low 32 bits, which spreads the values over the whole range, negatives
        // included: 0 for i = 0 and -1640531535 for i = 1. A shifted or repeated element is then
        // easy to see.
        object.m_Ints.push_back(static_cast<int32_t>(i * 2654435761u));
        // Wraps at 256: i = 37 gives 260, stored as 4.
        object.m_Bytes.push_back(static_cast<uint8_t>(i * 7 + 1));
    }
    object.m_After = -77;
    Write(object);

    NumberArrays back;
    // Old contents with spare room behind them, as a reused object would have.
    back.m_Ints.resize_with_value(c.heldBefore + 64, -1);
    // Shrinks to the wanted size, leaving 64 former elements of -1 behind the end. A read that
    // grows into that room without filling it would expose them.
    back.m_Ints.resize_uninitialized(c.heldBefore);
    back.m_Bytes.resize_with_value(c.heldBefore + 64, 0xAB);
    back.m_Bytes.resize_uninitialized(c.heldBefore);
    // Also fails if an array took its old size instead of the stored count, as the reader would
    // then stop elsewhere.
    EXPECT_EQ(Read(back), m_Stream.GetFileLength());
    EXPECT_EQ(std::vector<int32_t>(back.m_Ints.begin(), back.m_Ints.end()),
              std::vector<int32_t>(object.m_Ints.begin(), object.m_Ints.end()));
    EXPECT_EQ(std::vector<uint8_t>(back.m_Bytes.begin(), back.m_Bytes.end()),
              std::vector<uint8_t>(object.m_Bytes.begin(), object.m_Bytes.end()));
    EXPECT_EQ(back.m_After, -77);
}

// Covers emptying (0 over 9), shrinking (3 over 200), equal size (150 over 150) and growing. 3
// over 0 stays within the 64 spare elements, while 150 over 0 or 40 needs more than the 64 or 104
// elements held at first.
INSTANTIATE_TEST_SUITE_P(StoredOverHeld, NumberArrayReadTest,
                         ::testing::Values(ArrayCase{0, 0}, ArrayCase{0, 9}, ArrayCase{3, 0}, ArrayCase{3, 200},
                                           ArrayCase{150, 0}, ArrayCase{150, 40}, ArrayCase{150, 150},
                                           ArrayCase{401, 1000}));

// An array of bools reads each stored byte as a bool, as a single bool is read: any byte but 0 is true,
// and the element holds 1.
TEST_F(BinaryStreamTransferTest, BoolArraysHoldOnlyTrueOrFalse)
{
    // Written as bytes because a bool array could not supply values such as 2 or 0x80; the read
    // below takes the same stream as bools.
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    for (uint8_t byte : {0, 1, 2, 0x80, 0xFF, 0})
        stored.push_back(byte);
    const std::vector<uint8_t> bytes = WriteStream(stored);
    dynamic_array<bool> back(kMemTempAlloc);
    ASSERT_TRUE(ReadStream(bytes, back));
    // Fatal, because the loop uses the same index for both arrays.
    ASSERT_EQ(stored.size(), back.size());
    for (size_t i = 0; i < back.size(); ++i)
    {
        uint8_t held = 0;
        // Copies the raw byte, since testing the element as a bool could not tell a held 1 from a
        // held 2.
        std::memcpy(&held, &back[i], 1);
        // A stored 0x80 must be held as 1, not as 0x80.
        EXPECT_EQ(stored[i] != 0 ? 1 : 0, held) << i;
    }
}
