/*
 * Checks how changing a transform's parent or sibling position affects child lists, world and
 * local pose, and the shared hierarchy block that stores a tree's nodes. Tests build small trees
 * through the fixture, call SetParent or SetSiblingIndexInternal, then compare links, node counts
 * and poses and run HierarchyIsValid on the blocks involved. Setters and moves can queue a
 * hierarchy in the change dispatch, and TearDown expects that queue to be empty. A test therefore
 * calls RemoveHierarchy on the trees it has changed before it ends.
 */
#include <algorithm>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// Half of 90 degrees has sine and cosine 0.7071, so this turns local +z onto world +x.
const Quaternionf kQuarterTurnY(0.0f, 0.70710678f, 0.0f, 0.70710678f);

::testing::AssertionResult ChildrenAre(Transform& parent, std::vector<Transform*> expected)
{
    // Comparing counts first keeps GetChild(i) in range in the loop below.
    if (parent.GetChildrenCount() != expected.size())
        return ::testing::AssertionFailure() << "child count " << parent.GetChildrenCount();
    for (size_t i = 0; i < expected.size(); ++i)
    {
        if (&parent.GetChild(i) != expected[i])
            return ::testing::AssertionFailure() << "wrong child at " << i;
        if (expected[i]->GetParent() != &parent)
            return ::testing::AssertionFailure() << "child " << i << " has another parent";
    }
    return ::testing::AssertionSuccess();
}
// Global because the callback receives only the accesses and a count, with no place for a test's
// own state. Its contents outlive a step, so it is cleared before each one that is measured.
std::vector<Transform*> s_Moved;

void RecordMoved(const TransformAccess* accesses, uint32_t count)
{
    // An access names a node by block and index, so the transform is looked up in the block's
    // transforms array at the moment of the call.
    for (uint32_t i = 0; i < count; ++i)
        s_Moved.push_back(accesses[i].hierarchy->transforms[accesses[i].index]);
}
} // namespace

class TransformReparentingTest : public TransformTest
{
protected:
    // root { a { a1, a2 }, b }, with turned and scaled nodes so that world and local values differ.
    void BuildTree()
    {
        root = &NewTransform();
        a = &NewChild(*root);
        a1 = &NewChild(*a);
        a2 = &NewChild(*a);
        b = &NewChild(*root);
        // Awake comes before the setters, so they write into a built hierarchy and their changes
        // stay pending when BuildTree returns.
        Awake(*root);
        root->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        a->SetLocalRotation(kQuarterTurnY);
        a->SetLocalPosition(Vector3f(4.0f, 0.0f, 0.0f));
        a1->SetLocalPosition(Vector3f(0.0f, 0.0f, 2.0f));
        b->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        b->SetLocalPosition(Vector3f(0.0f, -5.0f, 0.0f));
    }

    Transform* root = nullptr;
    Transform* a = nullptr;
    Transform* a1 = nullptr;
    Transform* a2 = nullptr;
    Transform* b = nullptr;
};

TEST_F(TransformReparentingTest, WithinOneHierarchyKeepsWorldPoseAndInvariants)
{
    BuildTree();
    const Vector3f position = a1->GetPosition();
    const Quaternionf rotation = a1->GetRotation();
    TransformHierarchy* hierarchy = &Hierarchy(*root);

    EXPECT_TRUE(a1->SetParent(b, true));

    EXPECT_EQ(&Hierarchy(*a1), hierarchy);
    EXPECT_TRUE(ChildrenAre(*a, {a2}));
    EXPECT_TRUE(ChildrenAre(*b, {a1}));
    EXPECT_TRUE(HierarchyIsValid(*hierarchy));
    EXPECT_TRUE(VectorNear(a1->GetPosition(), position, 1e-4f));
    EXPECT_TRUE(QuaternionNear(a1->GetRotation(), rotation, 1e-5f));
    // The world scale of 1 is kept under a parent scaled by 2, so the local scale becomes 1 / 2.
    EXPECT_TRUE(VectorNear(a1->GetLocalScale(), Vector3f(0.5f, 0.5f, 0.5f)));
    // As b's only descendant, a1 must also be the last node of b's subtree.
    EXPECT_EQ(static_cast<int32_t>(a1->GetTransformIndex()), b->GetLastDescendantIndex());

    // A subtree moves whole: a with a2 goes below a1.
    EXPECT_TRUE(a->SetParent(a1, false));
    EXPECT_TRUE(ChildrenAre(*root, {b}));
    EXPECT_TRUE(ChildrenAre(*a1, {a}));
    EXPECT_TRUE(HierarchyIsValid(*hierarchy));
    EXPECT_TRUE(VectorNear(a->GetLocalPosition(), Vector3f(4.0f, 0.0f, 0.0f)));
    // The path is now root, b, a1, a, a2, with root at depth 0.
    EXPECT_EQ(a2->GetDepth(), 4u);
    Dispatch().RemoveHierarchy(*hierarchy);
}

TEST_F(TransformReparentingTest, KeepingLocalValuesMovesTheWorldPose)
{
    BuildTree();
    EXPECT_TRUE(a1->SetParent(b, false));
    EXPECT_TRUE(VectorNear(a1->GetLocalPosition(), Vector3f(0.0f, 0.0f, 2.0f)));
    // b's scale doubles the offset (0, 0, 2) to (0, 0, 4), and adding b's position (1, -3, 3)
    // gives (1, -3, 7).
    EXPECT_TRUE(VectorNear(a1->GetPosition(), Vector3f(1.0f, -3.0f, 7.0f)));
    EXPECT_TRUE(HierarchyIsValid(Hierarchy(*root)));
    Dispatch().RemoveHierarchy(Hierarchy(*root));
}

TEST_F(TransformReparentingTest, AcrossHierarchiesKeepsInvariants)
{
    BuildTree();
    Transform& other = NewTransform();
    Transform& otherChild = NewChild(other);
    Awake(other);
    other.SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    otherChild.SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
    const Vector3f childWorld = otherChild.GetPosition();
    TransformHierarchy* otherHierarchy = &Hierarchy(other);
    // The setters above ran after Awake, so this block is taken off the queue before the merge
    // gives it up.
    Dispatch().RemoveHierarchy(*otherHierarchy);

    // A root with a child joins another tree; its block is given up.
    EXPECT_TRUE(other.SetParent(a2, true));
    TransformHierarchy& main = Hierarchy(*root);
    EXPECT_EQ(&Hierarchy(other), &main);
    EXPECT_EQ(&Hierarchy(otherChild), &main);
    EXPECT_EQ(main.transforms[other.GetTransformIndex()], &other);
    EXPECT_TRUE(ChildrenAre(*a2, {&other}));
    // Entry 0 counts the root itself: five nodes from BuildTree plus other and otherChild.
    EXPECT_EQ(main.deepChildCount[0], 7u);
    EXPECT_TRUE(HierarchyIsValid(main));
    EXPECT_TRUE(VectorNear(otherChild.GetPosition(), childWorld, 1e-4f));

    // A child cut loose becomes the root of a block of its own.
    EXPECT_TRUE(a->SetParent(nullptr, true));
    TransformHierarchy& split = Hierarchy(*a);
    EXPECT_NE(&split, &main);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(a->GetTransformIndex(), 0u);
    // The five are a, a1, a2, other and otherChild; root and b stay behind in the old block, which
    // gives the 2 below.
    EXPECT_EQ(split.deepChildCount[0], 5u);
    EXPECT_EQ(&Hierarchy(otherChild), &split);
    EXPECT_EQ(main.deepChildCount[0], 2u);
    EXPECT_TRUE(HierarchyIsValid(split));
    EXPECT_TRUE(HierarchyIsValid(main));
    // Compared with the pose taken before the first move, so an error from either of the two moves
    // would show here.
    EXPECT_TRUE(VectorNear(otherChild.GetPosition(), childWorld, 1e-4f));

    // From one parent in one tree to a parent in another.
    EXPECT_TRUE(otherChild.SetParent(b, false));
    EXPECT_EQ(&Hierarchy(otherChild), &main);
    EXPECT_TRUE(ChildrenAre(other, {}));
    // Only otherChild left this block, so 5 drops to 4, while other stays with an empty child
    // list.
    EXPECT_EQ(split.deepChildCount[0], 4u);
    EXPECT_TRUE(HierarchyIsValid(split));
    EXPECT_TRUE(HierarchyIsValid(main));
    Dispatch().RemoveHierarchy(main);
    Dispatch().RemoveHierarchy(split);
}

TEST_F(TransformReparentingTest, RefusedOrUnchangedParentLeavesEverything)
{
    BuildTree();
    TransformHierarchy& hierarchy = Hierarchy(*root);
    Dispatch().RemoveHierarchy(hierarchy);
    // Starts from no pending changes, so the empty queue at the end proves that none of the three
    // calls marked anything.
    ClearChanged(hierarchy);

    // Asking for the current parent counts as success, whereas a descendant or the transform
    // itself is refused because either would close a cycle.
    EXPECT_TRUE(a1->SetParent(a, true));
    EXPECT_FALSE(a->SetParent(a1, true));
    EXPECT_FALSE(a->SetParent(a, false));
    EXPECT_TRUE(ChildrenAre(*root, {a, b}));
    EXPECT_TRUE(ChildrenAre(*a, {a1, a2}));
    EXPECT_TRUE(HierarchyIsValid(hierarchy));
    EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());
}

TEST_F(TransformReparentingTest, SiblingIndexMovesSubtreeInChain)
{
    BuildTree();
    Transform& c = NewTransform();
    Awake(c);
    Dispatch().RemoveHierarchy(Hierarchy(c));
    ASSERT_TRUE(c.SetParent(root, false));
    TransformHierarchy& hierarchy = Hierarchy(*root);
    EXPECT_TRUE(ChildrenAre(*root, {a, b, &c}));

    // An index past the end means the last place: of three children, b goes to index 2.
    b->SetSiblingIndexInternal(7, true);
    EXPECT_TRUE(ChildrenAre(*root, {a, &c, b}));
    EXPECT_TRUE(HierarchyIsValid(hierarchy));

    // A negative index also means the last place.
    a->SetSiblingIndexInternal(-1, true);
    EXPECT_TRUE(ChildrenAre(*root, {&c, b, a}));
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_TRUE(HierarchyIsValid(hierarchy));

    ClearChanged(hierarchy);
    Dispatch().RemoveHierarchy(hierarchy);
    // b is already at index 1, so the call must leave the queue empty, which is why it was cleared
    // just before.
    b->SetSiblingIndexInternal(1, true);
    EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());

    a->SetSiblingIndexInternal(0, true);
    EXPECT_TRUE(ChildrenAre(*root, {a, &c, b}));
    // The chain runs depth first, so the node after the root must be its first child, now a.
    EXPECT_EQ(hierarchy.nextIndices[0], static_cast<int32_t>(a->GetTransformIndex()));
    EXPECT_TRUE(HierarchyIsValid(hierarchy));
    Dispatch().RemoveHierarchy(hierarchy);
}

TEST_F(TransformReparentingTest, ParentCycleFromDataEndsTheWalks)
{
    Transform& x = NewTransform();
    Transform& y = NewTransform();
    Transform& z = NewTransform();
    // SetParent refuses cycles, so the raw setter is used to link x to y, y to z and z back to x.
    x.SetParentInternal(&y);
    y.SetParentInternal(&z);
    z.SetParentInternal(&x);

    Transform& root = x.GetRoot();
    // No node of a cycle is a true root, so any of the three is accepted; what matters is that the
    // walk ends.
    EXPECT_TRUE(&root == &x || &root == &y || &root == &z);
    EXPECT_TRUE(x.IsChildOf(&z));
    // The searched transform is not on the cycle, so this walk can't stop on a match and has to
    // end some other way.
    EXPECT_FALSE(x.IsChildOf(&NewTransform()));
    EXPECT_LE(x.GetDepth(), 6u);
    x.RebuildTransformHierarchy();
    // No hierarchy is built for a cycle, and x is left without one.
    EXPECT_EQ(x.GetTransformHierarchyNoSync(), nullptr);

    // The cycle is cut before TearDown deletes the three objects.
    z.SetParentInternal(nullptr);
    y.SetParentInternal(nullptr);
    x.SetParentInternal(nullptr);
}

TEST_F(TransformReparentingTest, ObjectBeingDestroyedIsNotMoved)
{
    GameObject* go = static_cast<GameObject*>(
        Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    Transform& moving = NewTransform();
    go->AddComponentAtEnd(moving);
    Awake(moving);
    Transform& target = NewTransform();
    Awake(target);
    Dispatch().RemoveHierarchy(Hierarchy(moving));
    Dispatch().RemoveHierarchy(Hierarchy(target));

    // The flag is set on the game object, yet it must stop a move of the transform attached to it.
    go->SetIsDestroying();
    EXPECT_FALSE(moving.SetParent(&target, true));
    EXPECT_EQ(moving.GetParent(), nullptr);
    EXPECT_EQ(target.GetChildrenCount(), 0u);
    EXPECT_TRUE(HierarchyIsValid(Hierarchy(moving)));
    EXPECT_TRUE(HierarchyIsValid(Hierarchy(target)));
    EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());
}

TEST_F(TransformReparentingTest, StorageMoveReachesInterestedSystemForEachMovedNode)
{
    BuildTree();
    Transform& other = NewTransform();
    Transform& otherChild = NewChild(other);
    Awake(other);
    TransformHierarchyChangeDispatch& hierarchyDispatch = *GetTransformHierarchyChangeDispatch();
    int32_t system = hierarchyDispatch.RegisterSystem("Moved", kHierarchyChangeStorageMoved, &RecordMoved);
    ASSERT_GE(system, 0);
    // Interest is set per node while both are still in their old block; the callback is expected
    // to report them after the move to the new one.
    hierarchyDispatch.SetSystemInterested(Hierarchy(other), other.GetTransformIndex(), system, true);
    hierarchyDispatch.SetSystemInterested(Hierarchy(other), otherChild.GetTransformIndex(), system, true);
    Dispatch().RemoveHierarchy(Hierarchy(other));
    s_Moved.clear();

    EXPECT_TRUE(other.SetParent(b, true));
    // One entry for each interested node: the moved root and the child carried along with it.
    EXPECT_EQ(s_Moved.size(), 2u);
    EXPECT_NE(std::find(s_Moved.begin(), s_Moved.end(), &other), s_Moved.end());
    EXPECT_NE(std::find(s_Moved.begin(), s_Moved.end(), &otherChild), s_Moved.end());

    // Within one block nothing moves in storage.
    s_Moved.clear();
    EXPECT_TRUE(otherChild.SetParent(a, false));
    EXPECT_TRUE(s_Moved.empty());
    EXPECT_TRUE(HierarchyIsValid(Hierarchy(*root)));
    hierarchyDispatch.UnregisterSystem(system);
    Dispatch().RemoveHierarchy(Hierarchy(*root));
}
