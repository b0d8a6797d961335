/*
 * Tests the hash table that maps a text to its copy in the common type tree block. Lookups answer
 * with a pointer into that block, or null when the text is not there, so the expectations compare
 * addresses and not just characters. Fixture tests read the global table, which exists once the
 * static initializers have run, while the last test builds a table under a private memory label to
 * follow its allocations.
 */
#include "Runtime/BaseClasses/ConstantStringTable.h"
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/BaseClasses/CommonTypeTreeStrings.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
class ConstantStringTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        // A fatal failure here makes the framework skip the test body, so Table() does not
        // dereference null.
        ASSERT_NE(GetConstantStringTable(), nullptr);
    }
    const ConstantStringTable& Table() const { return *GetConstantStringTable(); }
};
} // namespace

TEST(ConstantStringTableHash, IsFnv1a)
{
    // With no bytes to mix in, the result is the FNV-1a start value itself.
    EXPECT_EQ(ConstantStringTable::Hash("", 0), 0x811c9dc5u);
    EXPECT_EQ(ConstantStringTable::Hash("a", 1), 0xe40c292cu);
    EXPECT_EQ(ConstantStringTable::Hash("foobar", 6), 0xbf9cf968u);
    // Bytes above 127 are hashed unsigned.
    EXPECT_EQ(ConstantStringTable::Hash("\xff", 1), (0x811c9dc5u ^ 0xffu) * 16777619u);
}

TEST_F(ConstantStringTableTest, GlobalTableHoldsEveryCommonTextUnderStringLabel)
{
    EXPECT_EQ(Table().GetMemoryLabel(), kMemString);
    size_t total = 0;
    for (size_t i = 0; i < ConstantStringTable::kBucketCount; ++i)
    {
        const dynamic_array<ConstantStringTable::Entry>& bucket = Table().GetBucket(i);
        EXPECT_EQ(bucket.get_memory_label(), kMemString);
        // Equal capacity and size mean that the bucket array carries no spare room.
        EXPECT_EQ(bucket.capacity(), bucket.size()) << "bucket " << i << " is not exact";
        for (const ConstantStringTable::Entry& entry : bucket)
        {
            EXPECT_TRUE(IsCommonTypeTreeString(entry.text));
            EXPECT_EQ(entry.hash, ConstantStringTable::Hash(entry.text, std::strlen(entry.text)));
            // An entry must sit in the bucket given by its hash modulo the bucket count, or a
            // lookup would search the wrong one.
            EXPECT_EQ(entry.hash % ConstantStringTable::kBucketCount, i);
        }
        total += bucket.size();
    }
    EXPECT_EQ(total, 108u);
}

TEST_F(ConstantStringTableTest, FindAnswersTheStaticCopy)
{
    const char transform[] = "Transform";
    const char empty[] = "";
    EXPECT_EQ(Table().Find(transform), CommonTypeTreeStrings + 884);
    EXPECT_EQ(Table().Find("m_Name"), CommonTypeTreeStrings + 427);
    EXPECT_EQ(Table().Find(empty), GetCommonTypeTreeEmptyString());
    EXPECT_EQ(Table().Find("Player"), nullptr);
    EXPECT_EQ(Table().Find("transform"), nullptr); // case matters
    EXPECT_EQ(Table().Find(nullptr), nullptr);
}

TEST_F(ConstantStringTableTest, PointerIntoTheBlockIsReturnedAsItIs)
{
    // The tail "Clip" of "AnimationClip" is no entry of its own but still lives in the block.
    const char* clip = CommonTypeTreeStrings + 14;
    ASSERT_STREQ(clip, "Clip");
    EXPECT_EQ(Table().Find(clip), clip);
}

TEST_F(ConstantStringTableTest, LengthLimitsTheComparedText)
{
    const char texture2D[] = "Texture2D";
    EXPECT_EQ(Table().Find(texture2D, 7), CommonTypeTreeStrings + 866); // "Texture"
    EXPECT_EQ(Table().Find(texture2D, 5), nullptr);                     // "Textu"
    // A block pointer cut short is not the block's text.
    EXPECT_EQ(Table().Find(CommonTypeTreeStrings + 874, 7), CommonTypeTreeStrings + 866);
    const char withNul[] = "int\0x";
    // The length counts bytes past the embedded NUL, so the five bytes do not match "int".
    EXPECT_EQ(Table().Find(withNul, 5), nullptr);
}

TEST(ConstantStringTableLocal, LivesUnderItsOwnLabel)
{
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsInitialized())
        manager.ThreadInitialize(1 << 20);
    TestAllocator allocator("ConstantStringTableTest");
    const MemLabelId label = manager.RegisterCustomAllocator(&allocator);
    ASSERT_GE(label.identifier, kFirstCustomMemLabel);
    {
        ConstantStringTable table(label);
        EXPECT_EQ(table.GetMemoryLabel(), label);
        EXPECT_GT(allocator.GetAllocationCount(), 0);
        EXPECT_EQ(table.Find("UInt8"), CommonTypeTreeStrings + 928);
    }
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
    manager.UnregisterCustomAllocator(label);
}
