#include <memory>
#include "Runtime/Transform/TransformAccessArray.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
constexpr int32_t kChangeSystem = 3;
constexpr int32_t kDestroySystem = 7;
constexpr uint32_t kBothBits = (1u << kChangeSystem) | (1u << kDestroySystem);

class TransformAccessArrayTest : public TransformTest
{
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        TransformAccessArray::SetSystemHandles(kChangeSystem, kDestroySystem);
        m_Root = &NewTransform();
        m_Child = &NewChild(*m_Root);
        m_Other = &NewChild(*m_Root);
        Awake(*m_Root);
    }
    void TearDown() override
    {
        TransformAccessArray::SetSystemHandles(-1, -1);
        TransformTest::TearDown();
    }

    uint32_t Interest(Transform& t) { return Hierarchy(t).hierarchySystemInterested[t.GetTransformIndex()]; }

    Transform* m_Root = nullptr;
    Transform* m_Child = nullptr;
    Transform* m_Other = nullptr;
};

bool SameAccess(const TransformAccess& a, const TransformAccess& b)
{
    return a.hierarchy == b.hierarchy && a.index == b.index;
}
} // namespace

TEST_F(TransformAccessArrayTest, AddFilesEntriesAndSetsBothInterestBits)
{
    const size_t before = TransformAccessArray::GetRegisteredEntryCount();
    TransformAccessArray first;
    TransformAccessArray second;
    EXPECT_EQ(first.Add(*m_Child), 0);
    EXPECT_EQ(first.Add(*m_Other), 1);
    EXPECT_EQ(second.Add(*m_Child), 0);

    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(), before + 3);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Child->GetInstanceID()), 2u);
    EXPECT_EQ(Interest(*m_Child) & kBothBits, kBothBits);
    EXPECT_EQ(Interest(*m_Root) & kBothBits, 0u);
    EXPECT_TRUE(SameAccess(first.GetAccess(1), m_Other->GetTransformAccessNoSync()));
}

TEST_F(TransformAccessArrayTest, StorageMovedPatchesEveryEntryOfTheTransformOnly)
{
    TransformAccessArray first;
    TransformAccessArray second;
    first.Add(*m_Child);
    first.Add(*m_Other);
    second.Add(*m_Child);

    // The report names the node where it now lives; the callback reads its transform from there.
    const TransformAccess moved = m_Child->GetTransformAccessNoSync();
    first.GetAccess(0) = TransformAccess{nullptr, 99};
    second.GetAccess(0) = TransformAccess{nullptr, 99};
    TransformAccessArray::OnStorageMoved(&moved, 1);

    EXPECT_TRUE(SameAccess(first.GetAccess(0), moved));
    EXPECT_TRUE(SameAccess(second.GetAccess(0), moved));
    EXPECT_TRUE(SameAccess(first.GetAccess(1), m_Other->GetTransformAccessNoSync()));
    EXPECT_TRUE(first.GetNeedsUpdate());
    EXPECT_TRUE(second.GetNeedsUpdate());
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Child->GetInstanceID()), 2u);
    EXPECT_EQ(Interest(*m_Child) & kBothBits, kBothBits);
}

TEST_F(TransformAccessArrayTest, DestroyedClearsEntriesInterestAndRegistry)
{
    TransformAccessArray first;
    TransformAccessArray second;
    first.Add(*m_Child);
    first.Add(*m_Other);
    second.Add(*m_Child);
    const uint32_t otherBitsBefore = Interest(*m_Child) & ~kBothBits;

    const TransformAccess node = m_Child->GetTransformAccessNoSync();
    TransformAccessArray::OnDestroyed(&node, 1);

    EXPECT_TRUE(SameAccess(first.GetAccess(0), TransformAccess{nullptr, 0}));
    EXPECT_TRUE(SameAccess(second.GetAccess(0), TransformAccess{nullptr, 0}));
    EXPECT_TRUE(SameAccess(first.GetAccess(1), m_Other->GetTransformAccessNoSync()));
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Child->GetInstanceID()), 0u);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Other->GetInstanceID()), 1u);
    EXPECT_EQ(Interest(*m_Child), otherBitsBefore);
    EXPECT_EQ(Interest(*m_Other) & kBothBits, kBothBits);
}

TEST_F(TransformAccessArrayTest, DestroyReportWithoutEntriesChangesNothing)
{
    TransformAccessArray array;
    array.Add(*m_Other);
    const uint32_t interestBefore = Interest(*m_Child);
    const size_t countBefore = TransformAccessArray::GetRegisteredEntryCount();

    const TransformAccess node = m_Child->GetTransformAccessNoSync();
    TransformAccessArray::OnDestroyed(&node, 1);
    TransformAccessArray::OnStorageMoved(&node, 1);

    EXPECT_FALSE(array.GetNeedsUpdate());
    EXPECT_EQ(Interest(*m_Child), interestBefore);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(), countBefore);
    EXPECT_TRUE(SameAccess(array.GetAccess(0), m_Other->GetTransformAccessNoSync()));
}

TEST_F(TransformAccessArrayTest, RemovedSlotsAreReusedAndNoEntryOutlivesItsArray)
{
    const size_t before = TransformAccessArray::GetRegisteredEntryCount();
    std::unique_ptr<TransformAccessArray> array(new TransformAccessArray());
    array->Add(*m_Root);
    array->Add(*m_Child);
    array->Add(*m_Other);

    const TransformAccess* freedSlot = &array->GetAccess(0);
    // The last entry (m_Other) takes position 0; its registry entry must follow it there.
    array->RemoveAtSwapBack(0);
    ASSERT_EQ(array->GetLength(), 2);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Root->GetInstanceID()), 0u);
    const TransformAccess marker = {&Hierarchy(*m_Root), 42};
    TransformAccessArray::UpdateEntries(m_Other->GetInstanceID(), marker, false);
    EXPECT_TRUE(SameAccess(array->GetAccess(0), marker));
    EXPECT_TRUE(SameAccess(array->GetAccess(1), m_Child->GetTransformAccessNoSync()));

    // A new entry takes the freed slot instead of growing the array.
    array->Add(*m_Root);
    EXPECT_EQ(array->GetLength(), 3);
    EXPECT_TRUE(SameAccess(array->GetAccess(2), m_Root->GetTransformAccessNoSync()));
    EXPECT_EQ(&array->GetAccess(2), freedSlot);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(), before + 3);

    array.reset();
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(), before);
    // With the array gone, reports for its transforms find nothing to patch.
    const TransformAccess node = m_Child->GetTransformAccessNoSync();
    TransformAccessArray::OnDestroyed(&node, 1);
    TransformAccessArray::OnStorageMoved(&node, 1);
}
