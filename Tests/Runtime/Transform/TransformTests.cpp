/*
 * Checks how transforms move between linked objects with staging values, such as m_LocalPosition,
 * and a shared TransformHierarchy that keeps its nodes in arrays. Most tests link a fixed
 * seven-node tree, awake it so that the hierarchy is built, act on one node and then read the
 * arrays directly: values, change masks, subtree counts, prev/next links and the free list.
 * Changes also reach a dispatch list, where dispatchIndex is the hierarchy's slot, or -1 while it
 * is not queued. The last tests use two shared facilities, a job queue and the global hook table,
 * which have to be put back afterwards.
 */
#include <cmath>
#include <chrono>
#include <cstring>
#include <thread>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Transform/TransformType.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// root { a { a1, a2 }, b, c { c1 } }
struct SampleTree
{
    Transform* root;
    Transform* a;
    Transform* a1;
    Transform* a2;
    Transform* b;
    Transform* c;
    Transform* c1;
};
} // namespace

// Literal node indices in these tests rest on the depth-first layout of the tree: root 0, a 1, a1
// 2, a2 3, b 4, c 5, c1 6. Adding or moving a node shifts the later indices, and the expected
// counts with them.
class TransformHierarchyTest : public TransformTest
{
protected:
    // Links the objects and goes no further: no hierarchy exists until a node is awakened or a
    // rebuild is asked for. Tests use that gap to write staging values or to look at the bare
    // links.
    SampleTree BuildTree()
    {
        SampleTree t;
        t.root = &NewTransform();
        t.a = &NewChild(*t.root);
        t.a1 = &NewChild(*t.a);
        t.a2 = &NewChild(*t.a);
        t.b = &NewChild(*t.root);
        t.c = &NewChild(*t.root);
        t.c1 = &NewChild(*t.c);
        return t;
    }
};

TEST_F(TransformHierarchyTest, BuiltHierarchyHoldsTheTreeInDepthFirstOrder)
{
    SampleTree t = BuildTree();
    // With no hierarchy built yet, the staging fields are written directly. The build reads them,
    // so these values must be in place before the awake below.
    t.a2->m_LocalPosition = Vector3f(1.0f, 2.0f, 3.0f);
    t.c->m_LocalScale = Vector3f(2.0f, 2.0f, 2.0f);
    t.c1->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime); // any node's awake builds the whole tree

    TransformHierarchy* h = t.root->GetTransformHierarchyNoSync();
    ASSERT_NE(h, nullptr);
    // The build allocates exactly as many slots as there are nodes, so nothing is left for the
    // free list and firstFree is -1.
    EXPECT_EQ(h->capacity, 7u);
    EXPECT_EQ(h->deepChildCount[0], 7u);
    EXPECT_EQ(h->firstFree, -1);
    EXPECT_TRUE(HierarchyIsValid(*h));

    const Transform* order[] = {t.root, t.a, t.a1, t.a2, t.b, t.c, t.c1};
    // A node's deep count includes the node itself: a has a, a1 and a2, which gives 3, while a
    // leaf has 1.
    const uint32_t deep[] = {7, 3, 1, 1, 1, 2, 1};
    for (uint32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(order[i]->GetTransformHierarchyNoSync(), h);
        EXPECT_EQ(order[i]->GetTransformIndex(), i);
        EXPECT_EQ(h->transforms[i], order[i]);
        EXPECT_EQ(h->deepChildCount[i], deep[i]);
        EXPECT_EQ(h->reservedHandles[i], -1);
    }
    EXPECT_EQ(t.a2->GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    // The stored translation has four lanes; the fourth, which Vector3f does not cover, has to be
    // 0.
    EXPECT_EQ(h->localTransforms[3].translation[3], 0.0f);
    // The type follows from the scale: c at index 5 was staged with (2, 2, 2) and is uniform,
    // while the root kept (1, 1, 1) and counts as having no scale.
    EXPECT_EQ(h->transformType[5], static_cast<uint32_t>(kUniformScaleTransform));
    EXPECT_EQ(h->transformType[0], static_cast<uint32_t>(kNoScaleTransform));
}

TEST_F(TransformHierarchyTest, RebuildKeepsValuesAndMasksOfNodesThatHadAHierarchy)
{
    SampleTree t = BuildTree();
    Awake(*t.root);
    t.b->SetLocalPosition(Vector3f(4.0f, 5.0f, 6.0f));
    TransformHierarchy* old = t.root->GetTransformHierarchyNoSync();
    // Slot 4 is b. The mask is copied out before the rebuild so that the comparison afterwards
    // does not read through the old pointer.
    const uint64_t bMask = old->systemChanged[4];
    ASSERT_NE(bMask, 0u);

    t.root->RebuildTransformHierarchy();
    TransformHierarchy* h = t.root->GetTransformHierarchyNoSync();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(HierarchyIsValid(*h));
    EXPECT_EQ(t.b->GetLocalPosition(), Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(h->systemChanged[4], bMask);
    EXPECT_EQ(h->combinedSystemChanged & bMask, bMask);
    // The old hierarchy was queued by the setter. After the rebuild the list must still have one
    // entry, now the new hierarchy, so the queue slot is handed over and neither lost nor doubled.
    ASSERT_EQ(Dispatch().GetChangedHierarchies().size(), 1u);
    EXPECT_EQ(Dispatch().GetChangedHierarchies()[0], h);
    EXPECT_EQ(h->dispatchIndex, 0);
}

TEST_F(TransformHierarchyTest, SettingTheStoredValueMarksNothing)
{
    SampleTree t = BuildTree();
    t.a->m_LocalPosition = Vector3f(0.0f, 1.0f, 2.0f);
    Awake(*t.root);
    TransformHierarchy& h = *t.root->GetTransformHierarchyNoSync();

    t.a->SetLocalPosition(Vector3f(-0.0f, 1.0f, 2.0f)); // -0.0 equals 0.0
    // Identity rotation and unit scale are what an untouched transform holds, so these two calls
    // store equal values as well.
    t.a->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    t.a->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    // The root is at identity, so a's world position equals its local one without rounding. That
    // is why writing it back compares equal and marks nothing.
    t.a->SetPosition(t.a->GetPosition());
    t.a->SetPositionAndRotation(Vector3f(0.0f, 1.0f, 2.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(h.systemChanged[i], 0u) << i;
    EXPECT_EQ(h.combinedSystemChanged, 0u);
    EXPECT_EQ(h.dispatchIndex, -1);
    EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());

    // Counter-check: one differing component, z going from 2.0 to 2.5, is enough to mark node 1
    // and queue the hierarchy, so the zeros above are not due to dead marking.
    t.a->SetLocalPosition(Vector3f(0.0f, 1.0f, 2.5f));
    EXPECT_NE(h.systemChanged[1], 0u);
    EXPECT_EQ(h.dispatchIndex, 0);
}

TEST_F(TransformHierarchyTest, RotationIsNormalisedOrReplacedByIdentity)
{
    struct Case
    {
        Quaternionf input;
        Quaternionf stored;
    };
    // The rows bracket the cutoff for degenerate input. A component of 1e-15 has a squared length
    // of about 1e-30 and becomes identity, while 1e-14 gives about 1e-28 and is still normalised
    // to length 1. For ordinary input, (0, 3, 0, 4) has length 5 and is stored as (0, 0.6, 0,
    // 0.8).
    const Case cases[] = {
        {Quaternionf(0.0f, 0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)},
        {Quaternionf(1e-15f, 0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)}, // squared 1e-30
        {Quaternionf(0.0f, 0.0f, -1e-16f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)},
        {Quaternionf(0.0f, 0.0f, 0.0f, 2.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)},
        {Quaternionf(0.0f, 3.0f, 0.0f, 4.0f), Quaternionf(0.0f, 0.6f, 0.0f, 0.8f)},
        {Quaternionf(1e-14f, 0.0f, 0.0f, 0.0f), Quaternionf(1.0f, 0.0f, 0.0f, 0.0f)},
    };
    // A lone root has no parent rotation to divide out, so the world setter must store the same
    // local value as the local setter, and one expected column serves both.
    Transform& root = NewTransform();
    Awake(root);
    for (const Case& c : cases)
    {
        root.SetLocalRotation(c.input);
        EXPECT_TRUE(QuaternionNear(root.GetLocalRotation(), c.stored, 1e-6f)) << c.input.x << " " << c.input.w;
        root.SetRotation(c.input);
        EXPECT_TRUE(QuaternionNear(root.GetLocalRotation(), c.stored, 1e-6f)) << c.input.x << " " << c.input.w;
    }
    // The last row leaves (1, 0, 0, 0) behind. An exact 0 in w shows that the tiny input was
    // really normalised, since the identity fallback would have left 1 there.
    EXPECT_EQ(root.GetLocalRotation().w, 0.0f);
    EXPECT_EQ(NormalizeTransformRotation(Quaternionf(1e-15f, 0.0f, 0.0f, 0.0f)).w, 1.0f);
    ClearChanged(*root.GetTransformHierarchyNoSync());
}

TEST_F(TransformHierarchyTest, LocalSettersMarkTheirKindsOnNodeAndDescendants)
{
    // The node columns are for a, which the setter is called on; the desc columns are for a1 and
    // a2. Self-local is expected on the node alone, because the local values of its descendants do
    // not change.
    struct Case
    {
        const char* name;
        void (*set)(Transform&);
        bool nodeSelf, nodeT, nodeR, nodeS;
        bool descT, descR, descS;
    };
    // World kinds spread further down than on the node itself. Turning a leaves its own position
    // alone but swings its children around it, so they get both position and rotation. Scaling a
    // marks world position, rotation and scale below it, although a itself gets just scale.
    const Case cases[] = {
        {"position", [](Transform& x) { x.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f)); }, true, true, false, false,
         true, false, false},
        {"rotation", [](Transform& x) { x.SetLocalRotation(Quaternionf(0.0f, 1.0f, 0.0f, 1.0f)); }, true, false, true,
         false, true, true, false},
        {"scale", [](Transform& x) { x.SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f)); }, true, false, false, true, true,
         true, true},
        {"world position", [](Transform& x) { x.SetPosition(Vector3f(1.0f, 0.0f, 0.0f)); }, true, true, false, false,
         true, false, false},
        {"world rotation", [](Transform& x) { x.SetRotation(Quaternionf(0.0f, 1.0f, 0.0f, 1.0f)); }, true, false,
         true, false, true, true, false},
    };
    for (const Case& c : cases)
    {
        // A fresh tree per case keeps marks from one setter out of the exact comparisons for the
        // next.
        SampleTree t = BuildTree();
        Awake(*t.root);
        TransformHierarchy& h = *t.root->GetTransformHierarchyNoSync();
        c.set(*t.a);
        // Builds the full mask from the four kinds. The comparisons use equality, so a surplus bit
        // fails the test just as a lacking one does.
        auto expected = [&](bool self, bool wt, bool wr, bool ws) {
            return (self ? Bit(m_SelfLocal) : 0) | (wt ? Bit(m_WorldT) : 0) | (wr ? Bit(m_WorldR) : 0) |
                   (ws ? Bit(m_WorldS) : 0);
        };
        EXPECT_EQ(h.systemChanged[1], expected(c.nodeSelf, c.nodeT, c.nodeR, c.nodeS)) << c.name;
        EXPECT_EQ(h.systemChanged[2], expected(false, c.descT, c.descR, c.descS)) << c.name;
        EXPECT_EQ(h.systemChanged[3], expected(false, c.descT, c.descR, c.descS)) << c.name;
        EXPECT_EQ(h.systemChanged[0], 0u) << c.name;
        EXPECT_EQ(h.systemChanged[4], 0u) << c.name; // sibling b is not in a's subtree
        // The combined mask is the OR over the nodes. Nodes 2 and 3 were just shown to hold equal
        // masks and 0 and 4 to hold none, so nodes 1 and 2 are enough to form it.
        EXPECT_EQ(h.combinedSystemChanged, h.systemChanged[1] | h.systemChanged[2]) << c.name;
        EXPECT_EQ(h.dispatchIndex, 0) << c.name;
        DeleteObject(t.root); // frees the hierarchy and leaves the list
        EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());
    }
}

TEST_F(TransformHierarchyTest, UninterestedNodesAreNeverMarked)
{
    SampleTree t = BuildTree();
    // Calls AwakeFromLoad itself instead of the Awake helper, and the masks compared below
    // therefore include the hasChanged bit, which the exact masks in the previous test do not
    // have.
    t.root->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    TransformHierarchy& h = *t.root->GetTransformHierarchyNoSync();
    ClearChanged(h);
    // Of the kinds that a scale change spreads to a's descendants, a1 at index 2 asks for world
    // position alone. a2 gets the same change but has no such interest, so it must end with
    // hasChanged only.
    Dispatch().SetSystemInterested(h, 2, m_WorldT, true);
    t.a->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    // Every built node is interested in the class's hasChanged system, so only its bit comes along.
    const uint64_t hasChanged = Transform::GetHasChangedMask();
    EXPECT_EQ(h.systemChanged[1], hasChanged);
    EXPECT_EQ(h.systemChanged[2], Bit(m_WorldT) | hasChanged);
    EXPECT_EQ(h.systemChanged[3], hasChanged);
    ClearChanged(h);
}

TEST_F(TransformHierarchyTest, MaskVariantsAddOrRemoveSystemsAndDoNotEnqueue)
{
    SampleTree t = BuildTree();
    Awake(*t.root);
    TransformHierarchy& h = *t.root->GetTransformHierarchyNoSync();

    // The extra mask is added on the node and below it: a gets self-local and world position plus
    // world scale, and a1 gets world position plus world scale, although no scale changed.
    t.a->SetLocalPositionWithSystems(Vector3f(1.0f, 0.0f, 0.0f), Bit(m_WorldS));
    EXPECT_EQ(h.systemChanged[1], Bit(m_SelfLocal) | Bit(m_WorldT) | Bit(m_WorldS));
    EXPECT_EQ(h.systemChanged[2], Bit(m_WorldT) | Bit(m_WorldS));
    EXPECT_EQ(h.dispatchIndex, -1);
    ClearChanged(h);

    // The excluded system is taken out of the result. A move marks descendants with world position
    // and nothing else, so excluding that kind leaves a1 with an empty mask.
    t.a->SetLocalPositionExcluding(Vector3f(2.0f, 0.0f, 0.0f), Bit(m_WorldT));
    EXPECT_EQ(h.systemChanged[1], Bit(m_SelfLocal));
    EXPECT_EQ(h.systemChanged[2], 0u);
    EXPECT_EQ(h.dispatchIndex, -1);
    ClearChanged(h);

    t.a->SetLocalRotationWithSystems(Quaternionf(1.0f, 0.0f, 0.0f, 1.0f), Bit(m_WorldS));
    EXPECT_EQ(h.systemChanged[2], Bit(m_WorldT) | Bit(m_WorldR) | Bit(m_WorldS));
    // There is no clearing between this call and the rotation above, so the masks add up. Rotation
    // left self-local, R and S on a; scaling with no extra systems contributes self-local and S,
    // and the union stays the same.
    t.a->SetLocalScaleWithSystems(Vector3f(2.0f, 1.0f, 1.0f), 0);
    EXPECT_EQ(h.systemChanged[1], Bit(m_SelfLocal) | Bit(m_WorldR) | Bit(m_WorldS));
    EXPECT_EQ(h.transformType[1], static_cast<uint32_t>(kNonUniformScaleTransform));
    EXPECT_EQ(h.dispatchIndex, -1);
    // The mask variants mark nodes without queueing the hierarchy, so a caller has to finish with
    // QueueChanges for the dispatch list to learn of the changes.
    t.a->QueueChanges();
    EXPECT_EQ(h.dispatchIndex, 0);
    ClearChanged(h);
}

TEST_F(TransformHierarchyTest, ResizingKeepsValuesMasksAndLinks)
{
    SampleTree t = BuildTree();
    Awake(*t.root);
    t.c1->SetLocalPosition(Vector3f(7.0f, 8.0f, 9.0f));
    t.a->SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));
    TransformHierarchy* old = t.root->GetTransformHierarchyNoSync();
    // Resizing gives the nodes another hierarchy, so the masks are copied to local arrays first
    // and compared with the new arrays afterwards.
    uint64_t changed[7];
    uint64_t interested[7];
    std::memcpy(changed, old->systemChanged, sizeof(changed));
    std::memcpy(interested, old->systemInterested, sizeof(interested));

    // The argument counts additional nodes, not the total, and the call may be made on any node of
    // the tree; here it goes through the leaf b. The need is 10 slots, which exceeds 7, so the new
    // capacity is 2 * 10.
    t.b->EnsureHierarchyCapacity(3); // 7 + 3 needed: doubled
    TransformHierarchy* h = t.root->GetTransformHierarchyNoSync();
    EXPECT_EQ(h->capacity, 20u);
    EXPECT_TRUE(HierarchyIsValid(*h));
    EXPECT_EQ(t.c1->GetLocalPosition(), Vector3f(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(t.a->GetLocalScale(), Vector3f(-1.0f, 1.0f, 1.0f));
    EXPECT_EQ(h->transformType[1], 6u);
    for (uint32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(h->systemChanged[i], changed[i]) << i;
        EXPECT_EQ(h->systemInterested[i], interested[i]) << i;
    }
    // Used nodes keep slots 0 to 6, so the free list starts at 7, the first added slot.
    EXPECT_EQ(h->firstFree, 7);
    EXPECT_EQ(Dispatch().GetChangedHierarchies().size(), 1u);

    // 7 nodes plus 13 more is exactly 20, the boundary where no new allocation is needed. The
    // unchanged pointer shows that nothing was moved.
    t.b->EnsureHierarchyCapacity(13); // 20 suffices
    EXPECT_EQ(t.root->GetTransformHierarchyNoSync(), h);
    t.b->SetHierarchyCapacity(20);
    EXPECT_EQ(t.root->GetTransformHierarchyNoSync(), h);

    // Unlike EnsureHierarchyCapacity, this call takes the total and can shrink. Going down to the
    // node count uses up the free list, hence firstFree -1.
    t.b->SetHierarchyCapacity(7);
    h = t.root->GetTransformHierarchyNoSync();
    EXPECT_EQ(h->capacity, 7u);
    EXPECT_EQ(h->firstFree, -1);
    EXPECT_TRUE(HierarchyIsValid(*h));
    EXPECT_EQ(t.c1->GetLocalPosition(), Vector3f(7.0f, 8.0f, 9.0f));
}

TEST_F(TransformHierarchyTest, CapacityBelowTheNodeCountIsRefused)
{
    SampleTree t = BuildTree();
    Awake(*t.root);
    TransformHierarchy* h = t.root->GetTransformHierarchyNoSync();
    // Seven nodes cannot fit in six slots. The request is dropped as a whole: same hierarchy, same
    // capacity, still valid.
    t.root->SetHierarchyCapacity(6);
    EXPECT_EQ(t.root->GetTransformHierarchyNoSync(), h);
    EXPECT_EQ(h->capacity, 7u);
    EXPECT_TRUE(HierarchyIsValid(*h));
}

TEST_F(TransformHierarchyTest, ReleaseCopiesValuesBackToStaging)
{
    SampleTree t = BuildTree();
    Awake(*t.root);
    t.a1->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    t.a1->SetLocalRotation(Quaternionf(0.0f, 0.0f, 1.0f, 1.0f));
    t.c->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    // Called on a leaf, yet it dissolves the hierarchy for the whole tree. The setters above had
    // queued that hierarchy, so it must also leave the dispatch list, or the list would keep a
    // pointer to it.
    t.a1->ReleaseTransformHierarchy();
    EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());
    for (Transform* x : {t.root, t.a, t.a1, t.a2, t.b, t.c, t.c1})
        EXPECT_EQ(x->GetTransformHierarchyNoSync(), nullptr);
    EXPECT_EQ(t.a1->m_LocalPosition, Vector3f(1.0f, 2.0f, 3.0f));
    // The setter normalised (0, 0, 1, 1), whose length is sqrt(2), so the staging field receives
    // sqrt(0.5) twice and not the raw input.
    EXPECT_TRUE(QuaternionNear(t.a1->m_LocalRotation, Quaternionf(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f))));
    EXPECT_EQ(t.c->m_LocalScale, Vector3f(3.0f, 3.0f, 3.0f));

    // Building again starts from the staging values.
    t.root->RebuildTransformHierarchy();
    EXPECT_EQ(t.a1->GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    ClearChanged(*t.root->GetTransformHierarchyNoSync());
}

TEST_F(TransformHierarchyTest, Navigation)
{
    SampleTree t = BuildTree();
    EXPECT_EQ(&t.c1->GetRoot(), t.root); // no hierarchy yet: the parent chain
    EXPECT_EQ(t.root->CountSubtreeNodes(), 7u);
    Awake(*t.root);
    EXPECT_EQ(&t.c1->GetRoot(), t.root);
    EXPECT_EQ(t.root->GetDepth(), 0u);
    EXPECT_EQ(t.a2->GetDepth(), 2u);
    // A transform counts as a child of itself, so callers that need a strict descendant have to
    // rule out equality first.
    EXPECT_TRUE(t.a2->IsChildOf(t.a2));
    EXPECT_TRUE(t.a2->IsChildOf(t.root));
    EXPECT_FALSE(t.a2->IsChildOf(t.c));
    EXPECT_FALSE(t.root->IsChildOf(t.a));
    // Slots are positions among direct children: a, b, c puts c at 2. a1 is a grandchild, so the
    // search below ends at end() even though a1 lies in the subtree.
    EXPECT_EQ(t.root->FindChildSlot(t.c) - t.root->GetChildrenInternal().begin(), 2);
    EXPECT_EQ(t.root->FindChildSlot(t.a1), t.root->GetChildrenInternal().end());
    // In this freshly built layout the last descendant is index + deep count - 1: 0 + 7 - 1 = 6
    // for the root and 1 + 3 - 1 = 3 for a. A leaf such as b gives its own index.
    EXPECT_EQ(t.root->GetLastDescendantIndex(), 6);
    EXPECT_EQ(t.a->GetLastDescendantIndex(), 3);
    EXPECT_EQ(t.b->GetLastDescendantIndex(), 4);
    EXPECT_EQ(t.a->CountSubtreeNodes(), 3u);
    EXPECT_EQ(t.b->GetRootScene(), nullptr);
    EXPECT_EQ(GetSubtreeLastNode(*t.root->GetTransformHierarchyNoSync(), 1), 3);
}

TEST_F(TransformHierarchyTest, TransformAccessNamesTheNode)
{
    SampleTree t = BuildTree();
    Awake(*t.root);
    const TransformAccess access = t.c->GetTransformAccess();
    EXPECT_EQ(access.hierarchy, t.root->GetTransformHierarchyNoSync());
    EXPECT_EQ(access.index, 5u);
    const TransformAccess noSync = t.c->GetTransformAccessNoSync();
    EXPECT_EQ(noSync.hierarchy, access.hierarchy);
    EXPECT_EQ(noSync.index, access.index);
}

TEST_F(TransformHierarchyTest, RebuildLinksFromHierarchyRestoresObjectLinksOfACopy)
{
    SampleTree t = BuildTree();
    Awake(*t.root);
    TransformHierarchy& source = *t.root->GetTransformHierarchyNoSync();
    // Copy a's subtree into a fresh hierarchy, then point it at new transforms as cloning does.
    TransformHierarchy* copy = CreateTransformHierarchy(3, kMemBaseObject);
    // Copies a and its two children to slots 0 to 2 of the new hierarchy. Parent indices are then
    // set in the copy's own numbering, with a as the root.
    CopySubtreeToNewHierarchy(source, 1, *copy, 0, 0, 0, false);
    copy->parentIndices[0] = -1;
    copy->parentIndices[1] = 0;
    copy->parentIndices[2] = 0;
    Transform* clones[3] = {&NewTransform(), &NewTransform(), &NewTransform()};
    for (int i = 0; i < 3; ++i)
        copy->transforms[i] = clones[i];
    Transform* const sources[3] = {t.a, t.a1, t.a2};
    // Maps a source index to its slot in the copy: a 1 to 0, a1 2 to 1, a2 3 to 2. Nodes outside
    // the copied subtree hold -1.
    const int32_t indexMap[7] = {-1, 0, 1, 2, -1, -1, -1};
    Transform::RebuildLinksFromHierarchy(*copy, sources, indexMap, 0);

    // The source node a has the root as parent, but that node was not copied, so the clone of a
    // must end without a parent instead of pointing into the source tree.
    EXPECT_EQ(clones[0]->GetParent(), nullptr);
    ASSERT_EQ(clones[0]->GetChildrenCount(), 2u);
    EXPECT_EQ(&clones[0]->GetChild(0), clones[1]);
    EXPECT_EQ(&clones[0]->GetChild(1), clones[2]);
    EXPECT_EQ(clones[2]->GetParent(), clones[0]);
    EXPECT_EQ(clones[2]->GetTransformIndex(), 2u);
    EXPECT_TRUE(HierarchyIsValid(*copy));
    EXPECT_EQ(copy->firstFree, -1);
}

TEST_F(TransformHierarchyTest, CloneCopyFiltersMasksAndAddsExtraBits)
{
    SampleTree t = BuildTree();
    Awake(*t.root);
    TransformHierarchy& source = *t.root->GetTransformHierarchyNoSync();
    // Plants values on a and a1 that the two copies below treat differently, so the effect of the
    // clone flag can be seen slot by slot.
    source.reservedHandles[1] = 12;
    source.hierarchySystemInterested[1] = 0x6;
    source.systemChanged[2] = Bit(m_WorldR);
    TransformHierarchy* copy = CreateTransformHierarchy(5, kMemBaseObject);
    const uint64_t filter = Bit(m_WorldT) | Bit(m_WorldR);
    // With the clone flag, interest is cut down to the filter. The extra bits T and S are then
    // limited to that interest, so only T is added: a ends with T, and a1, which already had R,
    // with T and R. Hierarchy interest 0x6 is cut by 0x2 to 0x2, and the reserved handle is reset
    // to -1.
    CopySubtreeToNewHierarchy(source, 1, *copy, filter, Bit(m_WorldT) | Bit(m_WorldS), 0x2, true);
    EXPECT_EQ(copy->systemInterested[0], filter);
    EXPECT_EQ(copy->systemChanged[0], Bit(m_WorldT));
    EXPECT_EQ(copy->systemChanged[1], Bit(m_WorldT) | Bit(m_WorldR));
    EXPECT_EQ(copy->hierarchySystemInterested[0], 0x2u);
    EXPECT_EQ(copy->reservedHandles[0], -1);
    EXPECT_EQ(copy->combinedSystemChanged, Bit(m_WorldT) | Bit(m_WorldR));
    // Three of five slots are used. The free list starts at 3, and the links between 2 and 3 are
    // cut on both sides so that a walk over the nodes does not run into free slots.
    EXPECT_EQ(copy->firstFree, 3);
    EXPECT_EQ(copy->prevIndices[3], -1);
    EXPECT_EQ(copy->nextIndices[2], -1);
    DestroyTransformHierarchy(copy);

    // Without the clone flag everything is copied as it is.
    copy = CreateTransformHierarchy(3, kMemBaseObject);
    CopySubtreeToNewHierarchy(source, 1, *copy, 0, 0, 0, false);
    EXPECT_EQ(copy->reservedHandles[0], 12);
    EXPECT_EQ(copy->hierarchySystemInterested[0], 0x6u);
    EXPECT_EQ(copy->systemChanged[1], Bit(m_WorldR));
    EXPECT_EQ(copy->firstFree, -1);
    DestroyTransformHierarchy(copy);
    // Handle 12 was made up for this test, so it is taken off the source before the tree is torn
    // down.
    source.reservedHandles[1] = -1;
    ClearChanged(source);
}

TEST_F(TransformHierarchyTest, CopyIntoHierarchyTakesSlotsFromTheFreeList)
{
    SampleTree t = BuildTree();
    Awake(*t.root);
    TransformHierarchy* destination = CreateTransformHierarchy(6, kMemBaseObject);
    // Slots 0..1 used; free list 2..5.
    destination->firstFree = 2;
    // Cutting the chain between slots 1 and 2 on both sides turns one run of six into a used part
    // and a free part, which the copy relies on when it takes slots.
    destination->prevIndices[2] = -1;
    destination->nextIndices[1] = -1;
    int32_t first = -1;
    int32_t last = -1;
    CopySubtreeIntoHierarchy(*t.root->GetTransformHierarchyNoSync(), 1, *destination, 0, 0, 0, false, first, last);
    // Three nodes take 2, 3 and 4 from the head of the free list. Slot 5 becomes the new head with
    // no predecessor, and the copied run is closed at both ends, which leaves joining it to a
    // parent to the caller.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(destination->firstFree, 5);
    EXPECT_EQ(destination->prevIndices[5], -1);
    EXPECT_EQ(destination->nextIndices[4], -1);
    EXPECT_EQ(destination->prevIndices[2], -1);
    EXPECT_EQ(destination->transforms[3], t.a1);
    EXPECT_EQ(destination->deepChildCount[2], 3u);
    DestroyTransformHierarchy(destination);
}

TEST_F(TransformHierarchyTest, ValidatorCatchesBrokenHierarchies)
{
    struct Case
    {
        const char* name;
        void (*breakIt)(TransformHierarchy&);
    };
    // Each row breaks one rule. For example, a covers three nodes, so a deep count of 2 is wrong;
    // b at 4 lies outside a's subtree, so it cannot name 1 as parent; and sending the last node's
    // next link to 2 makes the walk endless unless the validator bounds it.
    const Case cases[] = {
        {"deep count", [](TransformHierarchy& h) { h.deepChildCount[1] = 2; }},
        {"parent index", [](TransformHierarchy& h) { h.parentIndices[4] = 1; }},
        {"prev link", [](TransformHierarchy& h) { h.prevIndices[3] = 1; }},
        {"loop", [](TransformHierarchy& h) { h.nextIndices[6] = 2; }},
        {"root count", [](TransformHierarchy& h) { h.deepChildCount[0] = 6; }},
        {"transform link", [](TransformHierarchy& h) { h.transforms[2] = h.transforms[3]; }},
    };
    for (const Case& c : cases)
    {
        SampleTree t = BuildTree();
        Awake(*t.root);
        TransformHierarchy& h = *t.root->GetTransformHierarchyNoSync();
        ASSERT_TRUE(HierarchyIsValid(h));
        TransformHierarchy* copy = CreateTransformHierarchy(7, kMemBaseObject);
        CopySubtreeToNewHierarchy(h, 0, *copy, 0, 0, 0, false);
        // The whole tree is copied from slot 0, so both hierarchies number their nodes alike and
        // the source's parent indices fit the copy unchanged.
        std::memcpy(copy->parentIndices, h.parentIndices, 7 * sizeof(int32_t));
        ASSERT_TRUE(ValidateTransformHierarchy(*copy, false, nullptr));
        c.breakIt(*copy);
        // The copy's transforms point at the original, so only the structure is checked, except
        // for the case that is about transform links.
        const bool checkTransforms = std::strcmp(c.name, "transform link") == 0;
        // The transform-link case has to run on the original, because its transforms point back at
        // it. The broken array is swapped in for the check and the saved one put back before the
        // tree is deleted.
        Transform* saved[7];
        std::memcpy(saved, h.transforms, sizeof(saved));
        if (checkTransforms)
            std::memcpy(h.transforms, copy->transforms, sizeof(saved));
        EXPECT_FALSE(ValidateTransformHierarchy(checkTransforms ? h : *copy, checkTransforms, nullptr)) << c.name;
        std::memcpy(h.transforms, saved, sizeof(saved));
        DestroyTransformHierarchy(copy);
        DeleteObject(t.root);
    }
}

TEST_F(TransformHierarchyTest, ClassInitialisationInstallsTheGameObjectHooks)
{
    const TransformHierarchyHooks& hooks = GetTransformHierarchyHooks();
    ASSERT_NE(hooks.getParent, nullptr);
    SampleTree t = BuildTree();
    // The tree was not awakened, so the hooks must answer from the object links alone.
    EXPECT_EQ(hooks.getParent(t.a1), t.a);
    EXPECT_EQ(hooks.getParent(t.root), nullptr);
    EXPECT_EQ(hooks.getChildCount(t.root), 3u);
    EXPECT_EQ(hooks.getChild(t.root, 2), t.c);
}

TEST_F(TransformHierarchyTest, AttachingToAGameObjectBuildsTheHierarchy)
{
    GameObject* go = static_cast<GameObject*>(
        Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    Transform& transform = NewTransform();
    go->AddComponentAtEnd(transform);
    // No awake is called on the transform here; adding it to the game object and activating that
    // object must be enough to build its hierarchy.
    go->SetActive(true);
    ASSERT_NE(transform.GetTransformHierarchyNoSync(), nullptr);
    EXPECT_EQ(go->GetTransformPtr(), &transform);
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(1.0f, 1.0f, 1.0f));
    ClearChanged(*transform.GetTransformHierarchyNoSync());
}

namespace
{
// Lives on the test's stack while a worker reads it, so the test has to wait on the fence before
// the variable goes out of scope.
struct FenceJobData
{
    TransformHierarchy* hierarchy;
    uint32_t index;
};

void WriteNodeLater(void* userData)
{
    FenceJobData& data = *static_cast<FenceJobData*>(userData);
    // The delay makes it very likely that a reader which skips the fence would see the old x
    // instead of 42.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    data.hierarchy->localTransforms[data.index].translation[0] = 42.0f;
}
} // namespace

TEST_F(TransformHierarchyTest, OperationsWaitOnTheHierarchyFenceAndClearIt)
{
    CreateJobQueue("Job", "Worker", 1);
    SampleTree t = BuildTree();
    Awake(*t.root);
    TransformHierarchy& h = *t.root->GetTransformHierarchyNoSync();
    FenceJobData data{&h, t.b->GetTransformIndex()};
    ScheduleJob(h.fence, &WriteNodeLater, &data);
    ASSERT_FALSE(h.fence.IsEmpty());
    t.b->GetTransformAccessNoSync(); // does not wait
    // The getter has to wait for the job before it reads, and leaves the fence empty, so the same
    // fence can take the second job below.
    EXPECT_EQ(t.b->GetLocalPosition().x, 42.0f);
    EXPECT_TRUE(h.fence.IsEmpty());

    ScheduleJob(h.fence, &WriteNodeLater, &data);
    // The result is dropped on purpose: the call itself must wait, unlike the NoSync variant
    // above.
    t.b->GetTransformAccess();
    EXPECT_TRUE(h.fence.IsEmpty());
    DestroyJobQueue();
}

namespace
{
// This function and the next serve as recognisable addresses; the test compares the pointers in
// the table and does not call them itself.
uint64_t EveryScene(Vuruz::Component*)
{
    return ~uint64_t(0);
}
int32_t NoActiveScene()
{
    return -1;
}
} // namespace

// The scene manager installs its hooks into the same table once per start; the transform class's
// clean-up must leave them for the next start (a later start drew nothing once they were wiped).
TEST_F(TransformTest, ClassCleanupTakesOutOnlyTheHierarchyHooksItInstalled)
{
    // A copy by value, used for the comparison after re-initialising and to restore the table at
    // the end, since the table outlives this test.
    const TransformHierarchyHooks saved = GetTransformHierarchyHooks();
    TransformHierarchyHooks hooks = saved;
    hooks.getRootSceneMask = &EveryScene;
    hooks.getActiveSceneHandle = &NoActiveScene;
    SetTransformHierarchyHooks(hooks);

    TypeManager::Get().CallCleanupClass();
    EXPECT_EQ(nullptr, GetTransformHierarchyHooks().getParent);
    EXPECT_EQ(nullptr, GetTransformHierarchyHooks().getChildCount);
    EXPECT_EQ(nullptr, GetTransformHierarchyHooks().getChild);
    EXPECT_EQ(&EveryScene, GetTransformHierarchyHooks().getRootSceneMask);
    EXPECT_EQ(&NoActiveScene, GetTransformHierarchyHooks().getActiveSceneHandle);

    // The class must be initialised again before the test ends, because later tests expect the
    // parent and child hooks to be present.
    TypeManager::Get().CallInitializeClass();
    EXPECT_EQ(saved.getParent, GetTransformHierarchyHooks().getParent);
    EXPECT_EQ(&EveryScene, GetTransformHierarchyHooks().getRootSceneMask);
    SetTransformHierarchyHooks(saved);
}
