/*
 * Runs 10000 pseudo-random edits on one transform tree and checks the hierarchy's invariants after
 * each. TreeEditor adds, moves and destroys subtrees through the low-level node helpers, while
 * poses, capacity and rebuilds go through the transforms' own methods. Beside the tree the test
 * keeps a plain model: the live transforms with their expected positions and scales. Each edit
 * must change the tree and the model together, or the later comparison fails.
 */
#include <algorithm>
#include <map>
#include <random>
#include <vector>
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// Tree edits made only with the hierarchy's node helpers, the way re-parenting and destruction use
// them: a subtree is a run of the chain, moved or freed as one range.
class TreeEditor
{
public:
    explicit TreeEditor(Transform& root) : m_Root(root) {}

    TransformHierarchy& Hierarchy() { return *m_Root.GetTransformHierarchyNoSync(); }

    void AttachNew(Transform& parent, Transform& child)
    {
        // Room is made first and the hierarchy is fetched afterwards, so that no reference to a
        // block replaced by the growth is kept.
        m_Root.EnsureHierarchyCapacity(1);
        TransformHierarchy& h = Hierarchy();
        // Takes the head of the free list. The next free slot becomes the head and so has no
        // predecessor; when the list runs empty, firstFree is negative and there is nothing to
        // update.
        const int32_t slot = h.firstFree;
        h.firstFree = h.nextIndices[slot];
        if (h.firstFree >= 0)
            h.prevIndices[h.firstFree] = -1;
        // Read before the slot is linked, so the new node goes to the end of its parent's run and
        // subtrees stay contiguous in the chain.
        const int32_t after = parent.GetLastDescendantIndex();
        LinkNodeRange(h, after, slot, slot);
        h.parentIndices[slot] = static_cast<int32_t>(parent.GetTransformIndex());
        // The count includes the node itself, so a leaf has 1. The ancestors then each grow by 1.
        h.deepChildCount[slot] = 1;
        AdjustDeepChildCount(h, h.parentIndices[slot], 1);
        SetNodeTRS(h, slot, child.m_LocalPosition, child.m_LocalRotation, child.m_LocalScale);
        h.systemChanged[slot] = 0;
        h.systemInterested[slot] = h.combinedSystemInterested;
        h.hierarchySystemInterested[slot] = 0;
        h.reservedHandles[slot] = -1;
        h.transforms[slot] = &child;
        child.SetHierarchyInternal(&h, static_cast<uint32_t>(slot));
        child.SetParentInternal(&parent);
        parent.GetChildrenInternal().push_back(&child);
    }

    // The node must not be the root, and newParent must lie outside its subtree. The last node and
    // the count are read while the subtree is intact, and the old parent's counts are lowered
    // before its index is overwritten.
    void Move(Transform& node, Transform& newParent)
    {
        TransformHierarchy& h = Hierarchy();
        const int32_t first = static_cast<int32_t>(node.GetTransformIndex());
        const int32_t last = GetSubtreeLastNode(h, first);
        const int32_t count = static_cast<int32_t>(h.deepChildCount[first]);
        Detach(node);
        AdjustDeepChildCount(h, h.parentIndices[first], -count);
        UnlinkNodeRange(h, first, last);
        // The insertion point is found only after the unlink. If node was the last child of
        // newParent, the last descendant would otherwise be part of the moved range, and the range
        // would be linked behind itself.
        LinkNodeRange(h, newParent.GetLastDescendantIndex(), first, last);
        h.parentIndices[first] = static_cast<int32_t>(newParent.GetTransformIndex());
        AdjustDeepChildCount(h, h.parentIndices[first], count);
        node.SetParentInternal(&newParent);
        newParent.GetChildrenInternal().push_back(&node);
    }

    // Returns the transforms cut off, for the caller to delete.
    std::vector<Transform*> Destroy(Transform& node)
    {
        TransformHierarchy& h = Hierarchy();
        const int32_t first = static_cast<int32_t>(node.GetTransformIndex());
        const int32_t last = GetSubtreeLastNode(h, first);
        const int32_t count = static_cast<int32_t>(h.deepChildCount[first]);
        std::vector<Transform*> removed;
        // The chain runs on past the subtree, so the count ends the walk. This must happen before
        // the slots are freed, as it reads both transforms and nextIndices.
        for (int32_t i = first, n = 0; n < count; ++n, i = h.nextIndices[i])
            removed.push_back(h.transforms[i]);
        Detach(node);
        AdjustDeepChildCount(h, h.parentIndices[first], -count);
        ReleaseSubtreeHandles(h, first);
        UnlinkNodeRange(h, first, last);
        FreeNodeRange(h, first, last);
        // The slots may be used again at once, so none of the removed transforms may keep pointing
        // at one.
        for (Transform* t : removed)
            t->SetHierarchyInternal(nullptr, 0);
        return removed;
    }

private:
    // Needs a node with a parent. The slot found is turned into an offset, and erasing there keeps
    // the order of the other siblings.
    static void Detach(Transform& node)
    {
        Transform::TransformComList& siblings = node.GetParent()->GetChildrenInternal();
        siblings.erase(siblings.begin() + (node.GetParent()->FindChildSlot(&node) - siblings.begin()));
        node.SetParentInternal(nullptr);
    }

    Transform& m_Root;
};
} // namespace

TEST_F(TransformTest, InvariantsHoldAfterEachOf10000RandomOperations)
{
    // The fixed seed makes a failure repeatable at the operation number it prints.
    std::mt19937 random(20260215u);
    auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
    // Gives -10 to 10 in steps of 0.01: a remainder of 0 becomes -10, 1000 becomes 0 and 2000
    // becomes 10.
    auto value = [&]() { return static_cast<float>(static_cast<int>(random() % 2001) - 1000) / 100.0f; };

    Transform& root = NewTransform();
    Awake(root);
    TreeEditor editor(root);
    std::vector<Transform*> live = {&root};
    std::map<Transform*, Vector3f> positions = {{&root, Vector3f(0.0f, 0.0f, 0.0f)}};
    std::map<Transform*, Vector3f> scales = {{&root, Vector3f(1.0f, 1.0f, 1.0f)}};

    for (int op = 0; op < 10000; ++op)
    {
        const unsigned kind = random() % 100;
        Transform& target = *live[pick(live.size())];
        // Also taken while there are fewer than 3 nodes, so the other edits have something to work
        // on.
        if (kind < 35 || live.size() < 3)
        {
            Transform& child = NewTransform();
            child.m_LocalPosition = Vector3f(value(), value(), value());
            editor.AttachNew(target, child);
            live.push_back(&child);
            positions[&child] = child.m_LocalPosition;
            scales[&child] = Vector3f(1.0f, 1.0f, 1.0f);
        }
        else if (kind < 55)
        {
            Transform& newParent = *live[pick(live.size())];
            // The root stays in place, and a node cannot go below its own subtree. Such a draw
            // changes nothing, but the checks still run.
            if (&target != &root && !newParent.IsChildOf(&target))
                editor.Move(target, newParent);
        }
        else if (kind < 70)
        {
            // Destroying starts above 150 nodes, so the tree gets large before subtrees are cut
            // off.
            if (&target != &root && live.size() > 150)
            {
                for (Transform* t : editor.Destroy(target))
                {
                    live.erase(std::find(live.begin(), live.end(), t));
                    positions.erase(t);
                    scales.erase(t);
                    // Deleted last, after its entries are gone: a later transform may be given the
                    // same address and would otherwise meet stale values.
                    DeleteObject(t);
                }
            }
        }
        else if (kind < 80)
        {
            const Vector3f p(value(), value(), value());
            target.SetLocalPosition(p);
            positions[&target] = p;
        }
        else if (kind < 88)
        {
            // The random quaternion is rarely of unit length, so the setter has to normalise it.
            // Rotations are checked for length here and are not part of the model.
            target.SetLocalRotation(Quaternionf(value(), value(), value(), value()));
            EXPECT_TRUE(Near(Magnitude(target.GetLocalRotation()), 1.0f));
        }
        else if (kind < 95)
        {
            const Vector3f s(value(), value(), value());
            target.SetLocalScale(s);
            scales[&target] = s;
        }
        else if (kind < 98)
        {
            // Asks for the nodes in use plus 0 to 7 spare slots, never for fewer than the tree
            // needs.
            root.SetHierarchyCapacity(Hierarchy(root).deepChildCount[0] + static_cast<uint32_t>(pick(8)));
        }
        else
        {
            target.RebuildTransformHierarchy();
            SetAllInterested(Hierarchy(root));
        }

        // Fetched anew each time, since growing, resizing or rebuilding may have replaced the
        // block.
        TransformHierarchy& h = Hierarchy(root);
        ASSERT_TRUE(HierarchyIsValid(h)) << "operation " << op;
        ASSERT_EQ(h.deepChildCount[0], live.size()) << "operation " << op;
        if (op % 500 == 0)
        {
            for (Transform* t : live)
            {
                // Compared exactly, without a tolerance: moves and resizes must carry the stored
                // values over unchanged. This runs at operations 0, 500 and so on up to 9500.
                ASSERT_EQ(t->GetLocalPosition(), positions[t]) << "operation " << op;
                ASSERT_EQ(t->GetLocalScale(), scales[t]) << "operation " << op;
            }
        }
    }
    ClearChanged(Hierarchy(root));
}
