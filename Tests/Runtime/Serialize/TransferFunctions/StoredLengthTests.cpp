/*
 * Feeds streams whose leading count claims more than the data holds to the streamed and the
 * converting read, and expects an empty container or a zero count afterwards. Cases() supplies the
 * counts, StoredWords() puts each in front of 60 zero bytes, and ReadStream() or ReadConverting()
 * tells whether the reader stayed inside. The converting read also needs a type tree, which
 * GenerateTree() builds from the same holder type, so stored and wanted layouts agree. The last
 * test is the counterpart: counts that fit must still read in full.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

// Stored lengths that corrupt data may hold: each read kind must refuse them before it allocates.
namespace
{
template <class Container> struct Holder
{
    Container m_Data;

    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Data, "m_Data"); }
};

struct TypelessHolder
{
    // Starts at 7, so a zero after the read shows that the transfer wrote it.
    uint32_t m_ByteCount = 7;

    static const char* GetTypeString() { return "TypelessHolder"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferTypelessData(m_ByteCount, "m_Bytes");
    }
};

constexpr size_t kTrailingBytes = 60;
// The 4-byte count and the 60 bytes behind it make 64, the ceiling Check() puts on a container's
// memory.
constexpr uint64_t kStreamSize = 4 + kTrailingBytes;

struct LengthCase
{
    uint32_t storedCount;
    bool reported;
};

// Strings and 32-bit arrays hold 60 bytes, string arrays 15 strings (4 bytes each at least).
std::vector<LengthCase> Cases(uint32_t mostThatFits)
{
    // The first two counts are negative as signed 32-bit numbers and must read as empty without
    // going out of bounds; the other two must leave the reader out of bounds. With a limit of 15
    // the third is 16, the smallest count that no longer fits.
    return {{0xFFFFFFFFu, false}, {0x80000000u, false}, {mostThatFits + 1, true}, {0x7FFFFFFFu, true}};
}

class StoredLengthTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }

    // Reads corrupt data into a holder of a non-empty container under both read kinds.
    template <class Container> void ExpectRefused(uint32_t mostThatFits, const Container& filled)
    {
        for (const LengthCase& c : Cases(mostThatFits))
        {
            SCOPED_TRACE(testing::Message() << "stored count 0x" << std::hex << c.storedCount);
            const std::vector<uint8_t> bytes = StoredWords({c.storedCount}, kTrailingBytes);

            // Each read gets its own copy of the filled container, so the size check cannot pass
            // on one that was empty already.
            Holder<Container> streamed{filled};
            EXPECT_EQ(!c.reported, ReadStream(bytes, streamed));
            Check(streamed.m_Data);

            Holder<Container> converted{filled};
            TypeTree stored;
            GenerateTree(converted, stored);
            EXPECT_EQ(!c.reported, ReadConverting(stored, bytes, converted));
            Check(converted.m_Data);
        }
    }

    template <class Container> static void Check(const Container& data)
    {
        EXPECT_EQ(0u, data.size());
        // A container that reserved room for the stored count and then refused it would have size
        // 0 but still fail here.
        EXPECT_LE(data.capacity() * sizeof(typename Container::value_type), kStreamSize);
    }
};

TEST_F(StoredLengthTest, StringLengthBeyondTheDataIsRefused)
{
    // Inline capacity 15 stays within the stream.
    ExpectRefused<core::string>(kTrailingBytes, core::string("previous text"));
}

TEST_F(StoredLengthTest, ArrayCountBeyondTheDataIsRefused)
{
    dynamic_array<uint32_t> filled(kMemTempAlloc);
    filled.push_back(5);
    ExpectRefused<dynamic_array<uint32_t>>(kTrailingBytes / 4, filled);
}

TEST_F(StoredLengthTest, StringArrayCountIsBoundedByTheLeastStoredString)
{
    // 60 bytes hold at most 15 stored strings (a 4-byte length each), not 60.
    std::vector<core::string> filled(1, core::string("x"));
    // A 16th string would need 16 x 4 = 64 bytes for the lengths alone.
    ExpectRefused<std::vector<core::string>>(kTrailingBytes / 4, filled);
}

TEST_F(StoredLengthTest, TypelessByteCountBeyondTheDataReadsAsZero)
{
    for (const LengthCase& c : Cases(kTrailingBytes))
    {
        SCOPED_TRACE(testing::Message() << "stored count 0x" << std::hex << c.storedCount);
        const std::vector<uint8_t> bytes = StoredWords({c.storedCount}, kTrailingBytes);
        TypelessHolder streamed;
        EXPECT_EQ(!c.reported, ReadStream(bytes, streamed));
        EXPECT_EQ(0u, streamed.m_ByteCount);

        TypelessHolder converted;
        TypeTree stored;
        GenerateTree(converted, stored);
        EXPECT_EQ(!c.reported, ReadConverting(stored, bytes, converted));
        EXPECT_EQ(0u, converted.m_ByteCount);
    }
}

TEST_F(StoredLengthTest, CountsThatFitAreRead)
{
    // The bound is exact: a count that the data holds reads in full under both kinds.
    Holder<std::vector<core::string>> written;
    // One character, none, and 30 characters, which is more than the inline capacity of 15.
    written.m_Data = {core::string("a"), core::string(""), core::string("a longer text than fits inline")};
    const std::vector<uint8_t> bytes = WriteStream(written);
    Holder<std::vector<core::string>> streamed;
    EXPECT_TRUE(ReadStream(bytes, streamed));
    EXPECT_EQ(written.m_Data, streamed.m_Data);

    TypeTree stored;
    GenerateTree(written, stored);
    Holder<std::vector<core::string>> converted;
    EXPECT_TRUE(ReadConverting(stored, bytes, converted));
    EXPECT_EQ(written.m_Data, converted.m_Data);
}
} // namespace
