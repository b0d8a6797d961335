/*
 * Checks how byte arrays, int arrays and string lists come out of the streamed read, the
 * converting read and, for strings, the streamed write. Stored data is spelled out by hand, either
 * as a StoredObject with its own type tree or as raw bytes and words, so a writer's mistake cannot
 * hide a reader's. Each destination starts with contents of its own, which shows whether a read
 * replaces, empties or leaves them. Layouts that lack the array must leave it alone, while a count
 * too large for the data must empty it and fail the read.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

// The byte array, the integer array and the string list as the managed-field transfer and the
// engine's types store them: an "Array" of "size" and "data" elements.
namespace
{
typedef dynamic_array<uint8_t> ByteArray;
typedef dynamic_array<int32_t> IntArray;
typedef std::vector<core::string> StringList;

// Gives a bare container a named field, so that GenerateTree and the transfers can treat it as a
// structure with one member.
template <class Container> struct Holder
{
    Container m_Data;

    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Data, "m_Data"); }
};

template <class T> dynamic_array<T> Array(std::initializer_list<T> values)
{
    dynamic_array<T> array(kMemTempAlloc);
    for (const T value : values)
        array.push_back(value);
    return array;
}

// Copies into a std::vector so that the expectations can compare whole contents at once.
template <class T> std::vector<T> Elements(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

class ArrayTransferTest : public ::testing::Test
{
protected:
    // Runs before each test, so the table is in place before a test builds a type tree.
    void SetUp() override { EnsureCommonStringTable(); }
};

TEST_F(ArrayTransferTest, ConvertingReadOfStoredBytesReadsEveryByteAndKeepsTheFieldAfter)
{
    // Eleven bytes cross the 8-byte blocks of the fixture; the array is padded before "m_After".
    const std::vector<uint8_t> stored = {0x00, 0xFF, 0x7F, 0x80, 1, 2, 3, 4, 5, 6, 0xAB};
    StoredObject object;
    const TypeTreeIterator array = object.AddArray(object.Root(), "vector", "m_Bytes", kAlignBytesFlag);
    object.Add(array, "UInt8", "data", 1);
    object.Add(object.Root(), "int", "m_After", 4);
    // The count takes 4 bytes and the elements 11, so one zero byte brings the stream to 16, where
    // "m_After" begins.
    object.Value<int32_t>(static_cast<int32_t>(stored.size())).Bytes(stored).Bytes({0}).Value<int32_t>(-77);

    // Two old elements against eleven stored ones: the read has to grow the array and overwrite
    // both.
    ByteArray bytes = Array<uint8_t>({9, 9});
    int32_t after = 0;
    object.Read(
        [&](ConvertingReadTransfer& transfer)
        {
            transfer.Transfer(bytes, "m_Bytes");
            transfer.Transfer(after, "m_After");
        });
    EXPECT_FALSE(object.WasOutOfBounds());
    EXPECT_EQ(stored, Elements(bytes));
    // Comes out right only if the read skipped the padding byte; starting at 15 instead of 16
    // would mix that zero into the value.
    EXPECT_EQ(-77, after);
}

TEST_F(ArrayTransferTest, ConvertingReadOfStoredIntsComesOutInNativeOrder)
{
    // 0x01020304 has four different bytes, so a missing or partial swap shows. The last value is
    // the smallest int32_t, written as a subtraction because 2147483648 does not fit an int.
    const std::vector<int32_t> values = {0x01020304, -2, 0, 0x7FFFFFFF, -2147483647 - 1};
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        StoredObject object;
        const TypeTreeIterator array = object.AddArray(object.Root(), "vector", "m_Ints");
        object.Add(array, "int", "data", 4);
        // The count is stored in the same byte order as the elements, so it has to be swapped as
        // well before it can size the array.
        object.Value<int32_t>(static_cast<int32_t>(values.size()), bigEndian);
        for (const int32_t value : values)
            object.Value<int32_t>(value, bigEndian);

        // Longer than stored: the read shrinks it to the stored count.
        IntArray ints = Array<int32_t>({5, 5, 5, 5, 5, 5, 5});
        object.Read([&](ConvertingReadTransfer& transfer) { transfer.Transfer(ints, "m_Ints"); },
                    bigEndian ? kSwapEndianess : kNoTransferInstructionFlags);
        EXPECT_EQ(values, Elements(ints));
    }
}

TEST_F(ArrayTransferTest, ConvertingReadLeavesAnArrayThatIsNotStoredUnchanged)
{
    // Not stored at all, or stored without its "Array" node (a broken or foreign layout).
    for (const bool fieldStored : {false, true})
    {
        SCOPED_TRACE(fieldStored ? "field without Array" : "no field");
        StoredObject object;
        // An unrelated field keeps the tree from being empty and accounts for the only four bytes
        // stored below.
        object.Add(object.Root(), "int", "m_Other", 4);
        if (fieldStored)
        {
            // These nodes match the fields by name but have no children, so the read finds the
            // field and then no elements to take.
            object.Add(object.Root(), "vector", "m_Bytes", -1);
            object.Add(object.Root(), "vector", "m_Ints", -1);
            object.Add(object.Root(), "vector", "m_Names", -1);
        }
        object.Value<int32_t>(3);

        ByteArray bytes = Array<uint8_t>({1, 2});
        IntArray ints = Array<int32_t>({3});
        // The empty string checks that the list keeps its length as well as its text.
        StringList names = {core::string("keep"), core::string("")};
        object.Read(
            [&](ConvertingReadTransfer& transfer)
            {
                transfer.Transfer(bytes, "m_Bytes");
                transfer.Transfer(ints, "m_Ints");
                transfer.Transfer(names, "m_Names");
            });
        EXPECT_EQ((std::vector<uint8_t>{1, 2}), Elements(bytes));
        EXPECT_EQ((std::vector<int32_t>{3}), Elements(ints));
        EXPECT_EQ((StringList{core::string("keep"), core::string("")}), names);
    }
}

TEST_F(ArrayTransferTest, StringListIsWrittenAsCountThenEachStringPaddedToFourBytes)
{
    const struct
    {
        // The list to write, and to expect back from the read.
        StringList list;
        // The exact stream: "abc" takes one zero to reach four bytes, "abcd" takes none, and "e"
        // takes three.
        std::vector<uint8_t> bytes;
    } cases[] = {
        // One empty string: count 1, length 0 and nothing after it.
        {{core::string("")}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {{core::string("abc"), core::string("")}, {2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0, 0}},
        {{core::string("abcd"), core::string("e")},
         {2, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 'd', 1, 0, 0, 0, 'e', 0, 0, 0}},
        {{}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.list.size());
        StringList written = c.list;
        EXPECT_EQ(c.bytes, WriteStream(written));
        // An old entry makes the empty case meaningful: a stored count of 0 must remove it.
        StringList read = {core::string("old")};
        EXPECT_TRUE(ReadStream(c.bytes, read));
        EXPECT_EQ(c.list, read);
    }
}

TEST_F(ArrayTransferTest, StoredCountsBeyondTheBytesLeftReadAsEmpty)
{
    // Eight bytes follow the count: 8 bytes or 2 ints fit, one more element does not.
    const struct
    {
        uint32_t byteCount;
        uint32_t intCount;
        // Whether both counts fit. 0x40000000 ints of 4 bytes make 2^32 bytes, which wraps to 0 in
        // 32 bits, so a size check done in 32 bits would accept that count.
        bool fits;
    } cases[] = {{8, 2, true}, {9, 3, false}, {0x7FFFFFFF, 0x40000000, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.byteCount << " bytes, " << c.intCount << " ints");
        Holder<ByteArray> bytesStreamed{Array<uint8_t>({7})};
        // The two words hold the bytes 1 to 8 in little-endian order. A count of 9 asks for one
        // byte more than they offer.
        EXPECT_EQ(c.fits, ReadStream(StoredWords({c.byteCount, 0x04030201, 0x08070605}), bytesStreamed));
        // A refused count leaves the array empty: neither the old 7 nor the part that would have
        // fitted remains.
        EXPECT_EQ(c.fits ? 8u : 0u, bytesStreamed.m_Data.size());

        Holder<IntArray> intsStreamed{Array<int32_t>({7})};
        // Here 3 ints would need 12 bytes where 8 are left.
        EXPECT_EQ(c.fits, ReadStream(StoredWords({c.intCount, 5, 6}), intsStreamed));
        EXPECT_EQ(c.fits ? (std::vector<int32_t>{5, 6}) : std::vector<int32_t>(), Elements(intsStreamed.m_Data));

        Holder<ByteArray> bytesConverted{Array<uint8_t>({7})};
        TypeTree byteTree;
        // The tree comes from the same holder type, so stored and current layout agree and only
        // the count can make the converting read fail.
        GenerateTree(bytesConverted, byteTree);
        EXPECT_EQ(c.fits, ReadConverting(byteTree, StoredWords({c.byteCount, 0x04030201, 0x08070605}), bytesConverted));
        EXPECT_EQ(c.fits ? (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}) : std::vector<uint8_t>(),
                  Elements(bytesConverted.m_Data));

        Holder<IntArray> intsConverted{Array<int32_t>({7})};
        TypeTree intTree;
        GenerateTree(intsConverted, intTree);
        // Must give the same verdict and elements as the streamed read of the same words above.
        EXPECT_EQ(c.fits, ReadConverting(intTree, StoredWords({c.intCount, 5, 6}), intsConverted));
        EXPECT_EQ(c.fits ? (std::vector<int32_t>{5, 6}) : std::vector<int32_t>(), Elements(intsConverted.m_Data));
    }
}
} // namespace
