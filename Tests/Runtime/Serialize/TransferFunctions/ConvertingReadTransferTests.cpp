#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class ConvertingReadTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

TEST_F(ConvertingReadTransferTest, FieldsAskedOutOfStoredOrderAreFoundAndMissingOnesKeepTheirValue)
{
    StoredObject stored;
    stored.Add(stored.Root(), "int", "a", 4);
    stored.Add(stored.Root(), "int", "b", 4);
    stored.Add(stored.Root(), "int", "c", 4);
    stored.Value<int32_t>(1).Value<int32_t>(2).Value<int32_t>(3);

    int32_t c = 0, a = 0, d = 99;
    stored.Read(
        [&](ConvertingReadTransfer& transfer)
        {
            // c by the quick search past a and b; a only by the full search, which starts over.
            transfer.Transfer(c, "c");
            transfer.Transfer(a, "a");
            EXPECT_EQ(ConvertingReadTransfer::kNotFound, transfer.BeginTransfer("d", "int", nullptr, 0));
            transfer.Transfer(d, "d");
        });
    EXPECT_EQ(3, c);
    EXPECT_EQ(1, a);
    EXPECT_EQ(99, d);
    EXPECT_FALSE(stored.WasOutOfBounds());
}

TEST_F(ConvertingReadTransferTest, TheReadEndsBehindTheFurthestFieldWhateverTheOrder)
{
    const struct
    {
        std::vector<const char*> order;
        uint64_t end;
    } cases[] = {{{"c", "a"}, 12}, {{"b", "a"}, 8}, {{"c", "b", "a"}, 12}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.order.front());
        StoredObject stored;
        stored.Add(stored.Root(), "int", "a", 4);
        stored.Add(stored.Root(), "int", "b", 4);
        stored.Add(stored.Root(), "int", "c", 4);
        stored.Value<int32_t>(1).Value<int32_t>(2).Value<int32_t>(3);
        stored.Read(
            [&](ConvertingReadTransfer& transfer)
            {
                for (const char* name : c.order)
                {
                    int32_t value = 0;
                    transfer.Transfer(value, name);
                }
            });
        EXPECT_EQ(c.end, stored.EndPosition());
        EXPECT_FALSE(stored.WasOutOfBounds());
    }
}

TEST_F(ConvertingReadTransferTest, RenamedFieldIsFoundUnderItsOldNameForTheClassBeingRead)
{
    struct Case
    {
        bool extraTable;
        const char* className;
        int32_t expected;
    };
    const Case cases[] = {
        {false, "ControllerConstant", 7},
        {true, "ControllerConstant", 7},
        {false, "OtherClass", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + (c.extraTable ? " extra" : " global"));
        GetFieldRenameTable().Clear();
        FieldRenameTable extra(true);
        if (c.extraTable)
        {
            // The owning table copies the name, so a temporary text is enough.
            std::string oldName = "m_HumanLayerCount";
            extra.Add("ControllerConstant", oldName.c_str(), "m_LayerCount");
            extra.Add("ControllerConstant", oldName.c_str(), "m_LayerCount");
        }
        else
            RegisterFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");

        StoredObject stored("ControllerConstant");
        stored.Add(stored.Root(), "int", "m_HumanLayerCount", 4);
        stored.Value<int32_t>(7);
        int32_t layerCount = -1;
        stored.Read(
            [&](ConvertingReadTransfer& transfer)
            {
                if (c.extraTable)
                    transfer.SetExtraRenameTable(&extra);
                transfer.Transfer(layerCount, "m_LayerCount");
            },
            kNoTransferInstructionFlags, c.className);
        EXPECT_EQ(c.expected, layerCount);
    }
    GetFieldRenameTable().Clear();
}

TEST_F(ConvertingReadTransferTest, RootWithAnotherStoredNameIsReportedAndStillRead)
{
    StoredObject stored("TestClass", "Other");
    stored.Add(stored.Root(), "int", "m_Value", 4);
    stored.Value<int32_t>(5);
    LogRecorder log;
    int32_t value = 0;
    stored.Read([&](ConvertingReadTransfer& transfer) { transfer.Transfer(value, "m_Value"); });
    EXPECT_EQ(kLogModeError, log.ModeOf("name != m_OldBaseType.Name()"));
    EXPECT_EQ(5, value);
}

TEST_F(ConvertingReadTransferTest, VariableArrayElementsArePositionedByWalkingFromTheCachedElement)
{
    StoredObject stored;
    const TypeTreeIterator array = stored.AddArray(stored.Root(), "vector", "m_Names", kAnyChildUsesAlignBytesFlag);
    stored.AddString(array, "data");
    stored.Add(stored.Root(), "int", "m_After", 4);
    stored.Value<int32_t>(3).Text("a").Text("bcdef").Text("gh").Value<int32_t>(42);

    std::vector<uint64_t> positions;
    std::vector<core::string> names;
    int32_t after = 0;
    stored.Read(
        [&](ConvertingReadTransfer& transfer)
        {
            ASSERT_EQ(ConvertingReadTransfer::kMatchesType, transfer.BeginTransfer("m_Names", "vector", nullptr, 0));
            int32_t count = 0;
            ASSERT_TRUE(transfer.BeginArrayTransfer("Array", "Array", count));
            EXPECT_EQ(3, count);
            for (int32_t i = 0; i < count; ++i)
            {
                ASSERT_EQ(ConvertingReadTransfer::kMatchesType, transfer.BeginTransfer("data", "string", nullptr, 0));
                positions.push_back(transfer.GetCurrentDataPosition());
                transfer.EndTransfer();
            }
            transfer.EndArrayTransfer();
            transfer.EndTransfer();
            transfer.Transfer(names, "m_Names");
            transfer.Transfer(after, "m_After");
        });
    // Count at 0; "a" at 4 (padded to 12); "bcdef" at 12 (to 24); "gh" at 24.
    EXPECT_EQ((std::vector<uint64_t>{4, 12, 24}), positions);
    ASSERT_EQ(3u, names.size());
    EXPECT_STREQ("a", names[0].c_str());
    EXPECT_STREQ("bcdef", names[1].c_str());
    EXPECT_STREQ("gh", names[2].c_str());
    EXPECT_EQ(42, after);
    EXPECT_FALSE(stored.WasOutOfBounds());
}

TEST_F(ConvertingReadTransferTest, FixedSizeElementsAreReadBackToBackAndSwappedInTheOtherByteOrder)
{
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        StoredObject stored;
        const TypeTreeIterator array = stored.AddArray(stored.Root(), "vector", "m_Values");
        stored.Add(array, "int", "data", 4);
        stored.Add(stored.Root(), "SInt16", "m_Short", 2);
        stored.Value<int32_t>(3, bigEndian).Value<int32_t>(5, bigEndian).Value<int32_t>(-6, bigEndian);
        stored.Value<int32_t>(0x01020304, bigEndian).Value<int16_t>(-2, bigEndian);

        std::vector<int32_t> values;
        int16_t shortValue = 0;
        stored.Read(
            [&](ConvertingReadTransfer& transfer)
            {
                transfer.Transfer(values, "m_Values");
                transfer.Transfer(shortValue, "m_Short");
            },
            bigEndian ? kSwapEndianess : kNoTransferInstructionFlags);
        EXPECT_EQ((std::vector<int32_t>{5, -6, 0x01020304}), values);
        EXPECT_EQ(-2, shortValue);
    }
}

// As the splash-logo list reads it: the array takes the stored count, and an element the stored
// layout lacks is skipped, keeping what it held (new entries zero), while the fields after the
// array still read.
TEST_F(ConvertingReadTransferTest, ArrayElementsTheStoredLayoutLacksAreSkippedAndKeepTheirValues)
{
    StoredObject stored;
    stored.AddArray(stored.Root(), "vector", "m_Values");
    stored.Add(stored.Root(), "SInt16", "m_Short", 2);
    stored.Value<int32_t>(2).Value<int16_t>(-2);

    std::vector<int32_t> values = {7};
    int16_t shortValue = 0;
    stored.Read(
        [&](ConvertingReadTransfer& transfer)
        {
            transfer.Transfer(values, "m_Values");
            transfer.Transfer(shortValue, "m_Short");
        });
    EXPECT_EQ((std::vector<int32_t>{7, 0}), values);
    EXPECT_EQ(-2, shortValue);
    EXPECT_FALSE(stored.WasOutOfBounds());
}

TEST_F(ConvertingReadTransferTest, VersionQueriesCompareTheStoredSignedVersion)
{
    struct Case
    {
        int16_t stored;
        int32_t asked;
        bool atMost;
        bool old;
    };
    const Case cases[] = {{3, 2, false, false}, {3, 3, true, true}, {3, 4, true, false}, {-1, 0, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stored) + " asked " + std::to_string(c.asked));
        StoredObject stored;
        stored.Add(stored.Root(), "Inner", "m_Inner", 0, 0, false, c.stored);
        stored.Read(
            [&](ConvertingReadTransfer& transfer)
            {
                ASSERT_NE(ConvertingReadTransfer::kNotFound, transfer.BeginTransfer("m_Inner", "Inner", nullptr, 0));
                EXPECT_EQ(c.atMost, transfer.IsVersionAtMost(c.asked));
                EXPECT_EQ(c.old, transfer.IsOldVersion(c.asked));
                transfer.SetVersion(c.asked);
                EXPECT_EQ(c.old, transfer.IsCurrentVersion());
                transfer.EndTransfer();
            });
    }
}

// Stored counts far beyond the bytes there are: nothing huge is allocated, the reader reports the
// corruption, and a field behind the broken arrays is not searched for through garbage forever.
TEST_F(ConvertingReadTransferTest, HugeStoredElementCountFailsCleanly)
{
    const int32_t counts[] = {0x7FFFFFFF, 0x10000000};
    const char* fields[] = {"m_Ints", "m_Names", "m_After"};
    for (const int32_t count : counts)
        for (const char* field : fields)
        {
            SCOPED_TRACE(std::to_string(count) + " " + field);
            StoredObject stored;
            // Elements of a layout without data (a broken tree) must not be skipped one by one.
            const TypeTreeIterator empties = stored.AddArray(stored.Root(), "vector", "m_Empties");
            stored.Add(empties, "Empty", "data", -1);
            const TypeTreeIterator ints = stored.AddArray(stored.Root(), "vector", "m_Ints");
            stored.Add(ints, "int", "data", 4);
            const TypeTreeIterator names = stored.AddArray(stored.Root(), "vector", "m_Names");
            stored.AddString(names, "data");
            stored.Add(stored.Root(), "int", "m_After", 4);
            stored.Value<int32_t>(count).Value<int32_t>(count).Value<int32_t>(1).Value<int32_t>(count).Text("x");
            stored.Value<int32_t>(8);

            LogRecorder log;
            std::vector<int32_t> intValues{9};
            std::vector<core::string> nameValues;
            int32_t after = 0;
            stored.Read(
                [&](ConvertingReadTransfer& transfer)
                {
                    transfer.Transfer(intValues, field == std::string("m_Ints") ? "m_Ints" : "-");
                    transfer.Transfer(nameValues, field == std::string("m_Names") ? "m_Names" : "-");
                    transfer.Transfer(after, field == std::string("m_After") ? "m_After" : "-");
                });
            EXPECT_TRUE(stored.WasOutOfBounds());
            EXPECT_NE(-1, log.ModeOf("The file 'none' is corrupted!"));
            EXPECT_LT(intValues.capacity(), 16u);
            EXPECT_TRUE(nameValues.empty());
            EXPECT_LT(nameValues.capacity(), 16u);
        }
}

TEST_F(ConvertingReadTransferTest, StreamReadOfHugeElementCountFailsCleanly)
{
    uint8_t raw[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 2, 0, 0, 0};
    uint8_t* blocks[] = {raw};
    MemoryCacherReadBlocks cacher(blocks, sizeof(raw), sizeof(raw));

    LogRecorder log;
    BinaryStreamReadTransfer intsTransfer;
    intsTransfer.GetCachedReader().Init(&cacher, 0, sizeof(raw));
    std::vector<int32_t> ints{9};
    intsTransfer.Transfer(ints, "m_Ints");
    EXPECT_TRUE(intsTransfer.GetCachedReader().IsOutOfBounds());
    EXPECT_TRUE(ints.empty());
    EXPECT_LT(ints.capacity(), 16u);

    BinaryStreamReadTransfer namesTransfer;
    namesTransfer.GetCachedReader().Init(&cacher, 0, sizeof(raw));
    std::vector<core::string> names;
    namesTransfer.Transfer(names, "m_Names");
    EXPECT_TRUE(namesTransfer.GetCachedReader().IsOutOfBounds());
    EXPECT_TRUE(names.empty());
    EXPECT_LT(names.capacity(), 16u);
    EXPECT_NE(-1, log.ModeOf("The file 'none' is corrupted!"));
}
} // namespace
