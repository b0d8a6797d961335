#include "Runtime/Serialize/TransferFunctions/BlobWrite.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace
{
// The visiting pattern of an offset-pointer field to an array of u32, as the structures' transfer
// functions follow it: holder region when needed, the slot, the target's region, then merging.
void VisitArrayPointer(BlobWrite& blob, std::vector<uint32_t>* target)
{
    const bool holder = blob.IsNewRegion();
    if (holder)
        blob.PushRegion(8, 8);
    blob.AlignRegion(7);
    BlobWrite::RegionRecord record;
    blob.WriteOffsetPtr(target != nullptr, record, alignof(uint32_t));
    if (target != nullptr && !target->empty())
    {
        blob.PushRegion(target->size() * sizeof(uint32_t), alignof(uint32_t));
        for (uint32_t& value : *target)
            blob.Transfer(value, "data");
        blob.PopRegion();
    }
    blob.ReduceCopies(record, alignof(uint32_t));
    if (holder)
        blob.PopRegion();
}

// Root structure of 16 bytes: {u32 value, offset pointer}.
std::vector<uint8_t> WriteValueAndPointer(int32_t targetPlatform, uint32_t value, std::vector<uint32_t>* target,
                                          bool merge = false)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    BlobWrite blob(buffer, kNoTransferInstructionFlags, targetPlatform);
    blob.SetReduceCopies(merge);
    EXPECT_TRUE(blob.IsNewRegion()) << "the root is a region";
    blob.PushRegion(16, 16);
    blob.AlignRegion(15);
    blob.Transfer(value, "m_Value");
    VisitArrayPointer(blob, target);
    blob.PopRegion();
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

// Root structure of 16 bytes: two offset pointers, with merging on.
std::vector<uint8_t> WriteTwoPointersMerged(std::vector<uint32_t>& first, std::vector<uint32_t>& second)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    BlobWrite blob(buffer, kNoTransferInstructionFlags, -2);
    blob.SetReduceCopies(true);
    blob.PushRegion(16, 16);
    VisitArrayPointer(blob, &first);
    VisitArrayPointer(blob, &second);
    blob.PopRegion();
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}
// A record held by value whose first field is narrower than the record, behind a byte.
struct NarrowFirstRecord
{
    uint16_t first;
    uint32_t second;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};
struct HoldsNarrowFirstRecords
{
    uint8_t flag;
    NarrowFirstRecord record;
    uint8_t last;
    NarrowFirstRecord after;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "flag");
        transfer.Transfer(record, "record");
        transfer.Transfer(last, "last");
        transfer.Transfer(after, "after");
    }
};
} // namespace

TEST(BlobWrite, PlacesTargetsBehindTheStructureWithSelfRelativeOffsets)
{
    std::vector<uint32_t> array = {1, 2, 3};
    struct Row
    {
        const char* target;
        int32_t platform;
        std::vector<uint8_t> expected;
    };
    // clang-format off
    const Row rows[] = {
        // u32 at 0, slot at 8 holding 8, array at 16: 28 bytes.
        {"wide offsets", -2, {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0,
                              0x08, 0, 0, 0, 0, 0, 0, 0,
                              1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
        {"4-byte offsets", 9, {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0,
                               0x08, 0, 0, 0, 0, 0, 0, 0,
                               1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
    };
    // clang-format on
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(WriteValueAndPointer(row.platform, 0x11223344u, &array), row.expected);
    }

    // Merged into the root's own first field, the offset is negative: its width shows in the bytes.
    std::vector<uint32_t> seven = {7};
    EXPECT_EQ(WriteValueAndPointer(-2, 7, &seven, true),
              (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(WriteValueAndPointer(9, 7, &seven, true),
              (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    const struct
    {
        int32_t platform;
        bool wide;
    } widths[] = {{-2, true}, {19, true}, {24, true}, {25, true}, {9, false}, {13, false}, {-1, false}};
    for (const auto& width : widths)
        EXPECT_EQ(BlobWrite(buffer, kNoTransferInstructionFlags, width.platform).HasWideOffsets(), width.wide)
            << "platform " << width.platform;
}

TEST(BlobWrite, NullPointerWritesZeroAndOpensNoRegion)
{
    const std::vector<uint8_t> expected = {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(WriteValueAndPointer(-2, 0x11223344u, nullptr), expected);
}

TEST(BlobWrite, MergingReusesAnEarlierEqualRegion)
{
    std::vector<uint32_t> first = {7, 8, 9};
    std::vector<uint32_t> second = {7, 8, 9};
    // The second slot (at 8) points 8 bytes ahead, at the first array (16); the copy is gone.
    // clang-format off
    const std::vector<uint8_t> expected = {0x10, 0, 0, 0, 0, 0, 0, 0,
                                           0x08, 0, 0, 0, 0, 0, 0, 0,
                                           7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0};
    // clang-format on
    EXPECT_EQ(WriteTwoPointersMerged(first, second), expected);
}

TEST(BlobWrite, MergingIgnoresMatchesThatRunIntoTheNewRegion)
{
    // {5, 5} at 16, then {5, 5, 5} at 24: the only equal 12 bytes start at 16 and run into the new region.
    std::vector<uint32_t> first = {5, 5};
    std::vector<uint32_t> second = {5, 5, 5};
    // clang-format off
    const std::vector<uint8_t> expected = {0x10, 0, 0, 0, 0, 0, 0, 0,
                                           0x10, 0, 0, 0, 0, 0, 0, 0,
                                           5, 0, 0, 0, 5, 0, 0, 0,
                                           5, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0};
    // clang-format on
    EXPECT_EQ(WriteTwoPointersMerged(first, second), expected);
}

// Nested records land where they lie in memory: each starts and ends at its own alignment.
TEST(BlobWrite, NestedRecordsLieAtTheirMemoryOffsets)
{
    HoldsNarrowFirstRecords value;
    std::memset(&value, 0, sizeof(value));
    // Field by field: a whole record assigned from a temporary brings the temporary's padding along.
    value.flag = 0xF1;
    value.record.first = 0x2211;
    value.record.second = 0x66554433;
    value.last = 0xF2;
    value.after.first = 0x8877;
    value.after.second = 0xCCBBAA99;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    BlobWrite blob(buffer, kNoTransferInstructionFlags, -2);
    blob.PushRegion(sizeof(value), 16);
    blob.Transfer(value, "root");
    blob.PopRegion();
    ASSERT_EQ(sizeof(value), buffer.size());
    std::vector<uint8_t> expected(sizeof(value));
    std::memcpy(expected.data(), &value, sizeof(value));
    EXPECT_EQ(expected, std::vector<uint8_t>(buffer.begin(), buffer.end()));
}
