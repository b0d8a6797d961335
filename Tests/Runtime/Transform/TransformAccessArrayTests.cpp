/*
 * Checks that transform access arrays keep their hierarchy and index pairs right while nodes move,
 * are destroyed or are removed from an array. A static registry, keyed by instance ID, leads from
 * a transform to its entries in different arrays, and two interest bits on the node decide whether
 * its changes are reported. The earlier tests call the event handlers directly, while the last two
 * trigger them through real hierarchy operations. As the registry is shared by the whole process,
 * totals are compared with a count taken at the start of the test.
 */
#include <memory>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Transform/TransformAccessArray.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// The handles the Transform class registered with the hierarchy change dispatcher at start-up.
class TransformAccessArrayTest : public TransformTest
{
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        // A negative handle would make the shifts below undefined. A fatal failure in SetUp also
        // keeps the test body from running.
        ASSERT_GE(TransformAccessArray::GetChangeHandle(), 0);
        ASSERT_GE(TransformAccessArray::GetDestroyHandle(), 0);
        m_BothBits = (1u << TransformAccessArray::GetChangeHandle()) | (1u << TransformAccessArray::GetDestroyHandle());
        m_Root = &NewTransform();
        m_Child = &NewChild(*m_Root);
        m_Other = &NewChild(*m_Root);
        Awake(*m_Root);
    }

    uint32_t m_BothBits = 0;

    // Hierarchy and index are fetched again on each call, so this still reads the right node after
    // the hierarchy has been replaced.
    uint32_t Interest(Transform& t) { return Hierarchy(t).hierarchySystemInterested[t.GetTransformIndex()]; }

    Transform* m_Root = nullptr;
    Transform* m_Child = nullptr;
    Transform* m_Other = nullptr;
};

// Compares the pointer and index without following the pointer, so it also works for cleared
// entries and made-up markers.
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
    // Add returns the position in that array, so the second array starts again at 0 for the same
    // transform.
    EXPECT_EQ(first.Add(*m_Child), 0);
    EXPECT_EQ(first.Add(*m_Other), 1);
    EXPECT_EQ(second.Add(*m_Child), 0);

    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(), before + 3);
    // Two entries, one per array. Filing the same transform in a second array does not replace the
    // first entry.
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Child->GetInstanceID()), 2u);
    EXPECT_EQ(Interest(*m_Child) & m_BothBits, m_BothBits);
    // Interest is set on the added node itself and does not spread to its parent.
    EXPECT_EQ(Interest(*m_Root) & m_BothBits, 0u);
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
    // Overwrites the entries with values that match no node, so the checks below pass only if the
    // callback really wrote both.
    first.GetAccess(0) = TransformAccess{nullptr, 99};
    second.GetAccess(0) = TransformAccess{nullptr, 99};
    TransformAccessArray::OnStorageMoved(&moved, 1);

    EXPECT_TRUE(SameAccess(first.GetAccess(0), moved));
    EXPECT_TRUE(SameAccess(second.GetAccess(0), moved));
    EXPECT_TRUE(SameAccess(first.GetAccess(1), m_Other->GetTransformAccessNoSync()));
    EXPECT_TRUE(first.GetNeedsUpdate());
    EXPECT_TRUE(second.GetNeedsUpdate());
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Child->GetInstanceID()), 2u);
    // The bits and registry entries stay after a move, because the node may move again.
    EXPECT_EQ(Interest(*m_Child) & m_BothBits, m_BothBits);
}

TEST_F(TransformAccessArrayTest, DestroyedClearsEntriesInterestAndRegistry)
{
    TransformAccessArray first;
    TransformAccessArray second;
    first.Add(*m_Child);
    first.Add(*m_Other);
    second.Add(*m_Child);
    // Keeps the bits of other systems, so the comparison at the end shows that the two bits of
    // this class were cleared and the rest left alone.
    const uint32_t otherBitsBefore = Interest(*m_Child) & ~m_BothBits;

    const TransformAccess node = m_Child->GetTransformAccessNoSync();
    TransformAccessArray::OnDestroyed(&node, 1);

    // A destroyed transform leaves a null entry at its position. The array does not shrink, so
    // m_Other is still found at position 1.
    EXPECT_TRUE(SameAccess(first.GetAccess(0), TransformAccess{nullptr, 0}));
    EXPECT_TRUE(SameAccess(second.GetAccess(0), TransformAccess{nullptr, 0}));
    EXPECT_TRUE(SameAccess(first.GetAccess(1), m_Other->GetTransformAccessNoSync()));
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Child->GetInstanceID()), 0u);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Other->GetInstanceID()), 1u);
    EXPECT_EQ(Interest(*m_Child), otherBitsBefore);
    EXPECT_EQ(Interest(*m_Other) & m_BothBits, m_BothBits);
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

    // This also shows that Add alone does not raise the update flag; it takes a report that
    // reaches one of the array's entries.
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

    // Remembers the address of the access slot behind position 0, to be compared after the slot
    // has been freed and used again.
    const TransformAccess* freedSlot = &array->GetAccess(0);
    // The last entry (m_Other) takes position 0; its registry entry must follow it there.
    array->RemoveAtSwapBack(0);
    ASSERT_EQ(array->GetLength(), 2);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(m_Root->GetInstanceID()), 0u);
    // Index 42 is a recognisable marker that is compared and not used to reach a node. Finding it
    // at position 0 proves that the registry followed m_Other from position 2.
    const TransformAccess marker = {&Hierarchy(*m_Root), 42};
    TransformAccessArray::UpdateEntries(m_Other->GetInstanceID(), marker, false);
    EXPECT_TRUE(SameAccess(array->GetAccess(0), marker));
    EXPECT_TRUE(SameAccess(array->GetAccess(1), m_Child->GetTransformAccessNoSync()));

    // A new entry takes the freed slot instead of growing the array.
    array->Add(*m_Root);
    EXPECT_EQ(array->GetLength(), 3);
    EXPECT_TRUE(SameAccess(array->GetAccess(2), m_Root->GetTransformAccessNoSync()));
    // Positions go from (Root, Child, Other) to (Other, Child) and then to (Other, Child, Root).
    // Root is now at position 2 but has its old slot back, so a position is not the same as a slot
    // in storage.
    EXPECT_EQ(&array->GetAccess(2), freedSlot);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(), before + 3);

    // Destroying the array takes its entries out of the static registry. Entries left behind would
    // refer to freed memory when the reports below arrive.
    array.reset();
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(), before);
    // With the array gone, reports for its transforms find nothing to patch.
    const TransformAccess node = m_Child->GetTransformAccessNoSync();
    TransformAccessArray::OnDestroyed(&node, 1);
    TransformAccessArray::OnStorageMoved(&node, 1);
}

TEST_F(TransformAccessArrayTest, TransformClassRegistersBothSystemsForTheirEvents)
{
    TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch();
    ASSERT_NE(dispatch, nullptr);
    // Equal handles would collapse the mask to a single bit, and the check below could then pass
    // with one system registered.
    EXPECT_NE(TransformAccessArray::GetChangeHandle(), TransformAccessArray::GetDestroyHandle());
    EXPECT_EQ(dispatch->GetRegisteredSystems() & m_BothBits, m_BothBits);
}

TEST_F(TransformAccessArrayTest, ResizeAndRebuildPatchEntriesThroughTheStorageMovedEvent)
{
    TransformAccessArray array;
    array.Add(*m_Other);
    array.Add(*m_Child);
    TransformHierarchy* before = &Hierarchy(*m_Root);

    m_Root->SetHierarchyCapacity(before->capacity + 8);
    // The test means something only if the nodes really moved to new storage. The old pointer is
    // compared here and not followed.
    ASSERT_NE(&Hierarchy(*m_Root), before);
    EXPECT_TRUE(array.GetNeedsUpdate());
    EXPECT_TRUE(SameAccess(array.GetAccess(0), m_Other->GetTransformAccessNoSync()));
    EXPECT_TRUE(SameAccess(array.GetAccess(1), m_Child->GetTransformAccessNoSync()));
    // The interest bits travel with the nodes, so later moves are reported too.
    EXPECT_EQ(Interest(*m_Child) & m_BothBits, m_BothBits);

    // Cleared so that the flag seen after the rebuild comes from the rebuild and not from the
    // resize.
    array.ClearNeedsUpdate();
    before = &Hierarchy(*m_Root);
    m_Root->RebuildTransformHierarchy();
    ASSERT_NE(&Hierarchy(*m_Root), before);
    EXPECT_TRUE(array.GetNeedsUpdate());
    EXPECT_TRUE(SameAccess(array.GetAccess(0), m_Other->GetTransformAccessNoSync()));
    EXPECT_TRUE(SameAccess(array.GetAccess(1), m_Child->GetTransformAccessNoSync()));
}

TEST_F(TransformAccessArrayTest, DestroyingTheHierarchyClearsEntriesThroughTheDestroyedEvent)
{
    const size_t before = TransformAccessArray::GetRegisteredEntryCount();
    TransformAccessArray array;
    array.Add(*m_Child);
    array.Add(*m_Root);
    // The IDs are read before the deletion because the transforms cannot be used afterwards, while
    // the registry can still be asked by ID.
    const int32_t childID = m_Child->GetInstanceID();
    const int32_t rootID = m_Root->GetInstanceID();

    // Deleting the root destroys its children too, so the entry of m_Child is cleared although it
    // was not deleted directly.
    DeleteObject(m_Root);

    EXPECT_TRUE(array.GetNeedsUpdate());
    EXPECT_TRUE(SameAccess(array.GetAccess(0), TransformAccess{nullptr, 0}));
    EXPECT_TRUE(SameAccess(array.GetAccess(1), TransformAccess{nullptr, 0}));
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(childID), 0u);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(rootID), 0u);
    EXPECT_EQ(TransformAccessArray::GetRegisteredEntryCount(), before);
}
