/*
 * Tests a string handle that either points into the common text block or shares a
 * reference-counted heap copy. Texts found in the block cost no allocation, while others get one
 * heap block with a count and a memory label stored in front of the characters. Copying a handle
 * raises the count, and the last release frees the block through the stored label. A private
 * allocator under its own label makes these steps countable, and teardown fails if a text is still
 * allocated.
 */
#include "Runtime/BaseClasses/ConstantString.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/BaseClasses/CommonTypeTreeStrings.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
// Heap texts go to an allocator of our own, so every allocation and free is visible.
class ConstantStringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        MemoryManager& manager = GetMemoryManager();
        if (!manager.IsInitialized())
            manager.ThreadInitialize(1 << 20);
        m_Label = manager.RegisterCustomAllocator(&m_Allocator);
        ASSERT_GE(m_Label.identifier, kFirstCustomMemLabel);
    }
    void TearDown() override
    {
        // Strings local to the test body are already destroyed at this point, so a remaining
        // allocation is a lost reference. The label is unregistered only after this check.
        EXPECT_EQ(m_Allocator.GetAllocationCount(), 0) << "a heap text leaked";
        GetMemoryManager().UnregisterCustomAllocator(m_Label);
    }

    // Reads the reference count, which lies 8 bytes before the text. This is valid only for heap
    // texts, since a common text has its neighbours in the block there. memcpy avoids reading the
    // bytes through a cast pointer.
    static int32_t CountOf(const ConstantString& s)
    {
        int32_t count;
        std::memcpy(&count, s.c_str() - 8, sizeof(count));
        return count;
    }
    // The label identifier fills the 4 bytes between the count and the text, so it too exists only
    // for heap texts.
    static int32_t LabelOf(const ConstantString& s)
    {
        int32_t label;
        std::memcpy(&label, s.c_str() - 4, sizeof(label));
        return label;
    }

    TestAllocator m_Allocator{"ConstantStringTest"};
    MemLabelId m_Label;
};
} // namespace

TEST_F(ConstantStringTest, DefaultIsTheSharedEmptyText)
{
    {
        ConstantString s;
        EXPECT_EQ(s.c_str(), GetCommonTypeTreeEmptyString());
        EXPECT_FALSE(s.IsHeapText());
        s.Release();
        // After a release the pointer is null, unlike a default string, which points at the shared
        // empty text.
        EXPECT_EQ(s.c_str(), nullptr);
    }
    EXPECT_EQ(m_Allocator.allocateCalls, 0);
    EXPECT_EQ(m_Allocator.deallocateCalls, 0);
}

TEST_F(ConstantStringTest, CommonTextsAllocateNothing)
{
    // Null is treated like the empty text and ends up at the same kind of block pointer.
    const char* texts[] = {"Transform", "m_Name", "PPtr<GameObject>", "", nullptr};
    for (const char* text : texts)
    {
        ConstantString s;
        s.AssignText(text, m_Label);
        EXPECT_TRUE(IsCommonTypeTreeString(s.c_str())) << (text ? text : "(null)");
        EXPECT_STREQ(s.c_str(), text ? text : "");
    }
    ConstantString cut;
    // Only the first 10 characters count, so the text looked up is "GameObject" without the "X".
    cut.AssignTextWithLength("GameObjectX", 10, m_Label);
    EXPECT_EQ(cut.c_str(), CommonTypeTreeStrings + 172);
    EXPECT_EQ(m_Allocator.allocateCalls, 0);
}

TEST_F(ConstantStringTest, OtherTextsGetOneAlignedCountedCopy)
{
    ConstantString s;
    s.AssignText("Player", m_Label);
    ASSERT_TRUE(s.IsHeapText());
    EXPECT_STREQ(s.c_str(), "Player");
    EXPECT_EQ(m_Allocator.allocateCalls, 1);
    // Count and label take 8 bytes, "Player" 6 and the NUL 1, 15 in all.
    EXPECT_EQ(m_Allocator.lastSize, 8u + 6u + 1u);
    // The allocation itself is aligned to 16, which puts the text 8 bytes past such a boundary.
    EXPECT_EQ((reinterpret_cast<uintptr_t>(s.c_str()) - 8) % 16, 0u);
    EXPECT_EQ(CountOf(s), 1);
    EXPECT_EQ(LabelOf(s), m_Label.identifier);
}

TEST_F(ConstantStringTest, LengthCopiesOnlyThatManyBytes)
{
    ConstantString s;
    s.AssignTextWithLength("Players of the game", 6, m_Label);
    EXPECT_STREQ(s.c_str(), "Player");
    EXPECT_EQ(m_Allocator.lastSize, 15u);
}

TEST_F(ConstantStringTest, CTextAssignmentsCopyAndStringAssignmentsShare)
{
    ConstantString a("Player", m_Label);
    ConstantString b("Player", m_Label);
    // Each assignment from plain characters makes its own copy; equal heap texts are not merged.
    EXPECT_NE(a.c_str(), b.c_str());
    EXPECT_EQ(m_Allocator.allocateCalls, 2);
    EXPECT_TRUE(a == b);

    ConstantString c;
    c.Assign(a);
    EXPECT_EQ(c.c_str(), a.c_str());
    EXPECT_EQ(CountOf(a), 2);
    ConstantString d(c);
    // d already shares this text, so it gives up one reference and takes one, and the count stays
    // at 3 for a, c and d.
    d.AssignCopy(a);
    EXPECT_EQ(CountOf(a), 3);
    EXPECT_EQ(m_Allocator.allocateCalls, 2);
}

TEST_F(ConstantStringTest, LastReleaseFreesWithTheStoredLabel)
{
    ConstantString a("Player", m_Label);
    {
        ConstantString shared(a);
        a.Release();
        EXPECT_EQ(m_Allocator.deallocateCalls, 0);
        // The count went from 2 to 1, and the text lives on through the remaining handle.
        EXPECT_EQ(CountOf(shared), 1);
    }
    // Freed by the copy's destructor, with no label given by the caller.
    EXPECT_EQ(m_Allocator.deallocateCalls, 1);
    EXPECT_EQ(m_Allocator.GetAllocationCount(), 0);
    a.Release(); // a second release is harmless
}

TEST_F(ConstantStringTest, SelfAssignmentKeepsTheText)
{
    ConstantString a("Player", m_Label);
    ConstantString& alias = a;
    a = alias;
    EXPECT_STREQ(a.c_str(), "Player");
    EXPECT_EQ(CountOf(a), 1);
    // Reassigning a string from its own characters must not read freed memory.
    a.AssignText(a.c_str(), m_Label);
    EXPECT_STREQ(a.c_str(), "Player");
    // One live allocation is left whichever way the text was kept, so nothing leaked and nothing
    // was freed twice.
    EXPECT_EQ(m_Allocator.GetAllocationCount(), 1);
}

TEST_F(ConstantStringTest, ReplacingAHeapTextByACommonOneFreesIt)
{
    ConstantString a("Player", m_Label);
    a.AssignText("Transform", m_Label);
    EXPECT_EQ(m_Allocator.deallocateCalls, 1);
    EXPECT_EQ(a.c_str(), CommonTypeTreeStrings + 884);
}

TEST_F(ConstantStringTest, ThreadsShareCommonPointersAndKeepCountsRight)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    ConstantString shared("Player", m_Label);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The lambda captures by reference, so the threads must be joined before shared and
        // mismatches go out of scope.
        threads.emplace_back(
            [&]
            {
                ConstantString name;
                name.AssignText("m_GameObject", m_Label); // common: no allocation off the main thread
                if (name.c_str() != CommonTypeTreeStrings + 374)
                    mismatches.fetch_add(1);
                for (int i = 0; i < kRounds; ++i)
                {
                    // Each round takes two references to the shared text and drops both at its
                    // end, so a lost update in the count would show after the join.
                    ConstantString copy(shared);
                    ConstantString other;
                    other = copy;
                    if (other.c_str() != shared.c_str())
                        mismatches.fetch_add(1);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    // With the threads finished only the original handle is left, so the count has to be back at
    // 1.
    EXPECT_EQ(CountOf(shared), 1);
    EXPECT_EQ(m_Allocator.allocateCalls, 1);
    EXPECT_EQ(m_Allocator.deallocateCalls, 0);
}

TEST_F(ConstantStringTest, EqualityComparesTexts)
{
    ConstantString a("Player", m_Label);
    ConstantString common("Transform", m_Label);
    ConstantString other("Enemy", m_Label);
    EXPECT_TRUE(a == ConstantString("Player", m_Label));
    EXPECT_TRUE(a != other);
    EXPECT_TRUE(common == ConstantString("Transform", m_Label));
    ConstantString released("Enemy", m_Label);
    released.Release();
    // A released string holds null, which equals another null but no real text.
    EXPECT_FALSE(released == other);
    EXPECT_TRUE(released == ConstantString(released));
}
