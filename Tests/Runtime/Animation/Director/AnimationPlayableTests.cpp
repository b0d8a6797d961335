/*
 * Checks what the base class provides for animation nodes: crossing passthroughs, handing event
 * weights down, noticing connection changes, casting, and marking memory for re-allocation. Small
 * trees of mostly plain nodes are enough, so Bind is not called, the constant stays unfilled and
 * captures get a null buffer. Two kinds of marks are followed through the tree, and each has its
 * own way of being cleared: connection changes by CaptureOutput, dirty memory by AllocateSubtree.
 */
#include "Tests/Runtime/Animation/Director/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"

namespace
{
// Records the weight its parent hands down.
class WeightProbe : public AnimationPlayable
{
public:
    // Does not pass the call on, so a walk ends here and leaves one span for each visit.
    void CollectWeightedClips(std::vector<ClipEventSpan>& spans, float weight) override
    {
        ClipEventSpan span;
        span.weight = weight;
        spans.push_back(span);
    }
};

// Makes Add public. The lambdas in the row table reach it through a reference to this class, which
// protected access would not allow from the test class derived from it.
class AnimationPlayableBaseTest : public AnimationPlayableTest
{
public:
    using AnimationPlayableTest::Add;
};

// An animation playable that is not the first base of its class, and a node of another kind.
class Listener
{
public:
    virtual ~Listener() = default;
};
class SecondBasePlayable : public Listener, public AnimationPlayable
{
};
// Is a clip playable, but its exact type is another one, so comparing types alone would wrongly
// refuse it.
class DerivedClipPlayable : public AnimationClipPlayable
{
};
class OtherPlayable : public Playable
{
public:
    // Shares no more than Playable with the others, so both casts have to answer null for it.
    OtherPlayable() : Playable(5) {}
};
} // namespace

TEST_F(AnimationPlayableBaseTest, PassthroughsAreCrossedByTheirOutputPort)
{
    AnimationMixerPlayable* mixer = Add<AnimationMixerPlayable>();
    AnimationPlayable* through = Add<AnimationPlayable>();
    through->SetFlag(kPlayablePassThrough, true);
    through->SetOutputCount(2);
    AnimationPlayable* a = Add<AnimationPlayable>();
    AnimationPlayable* b = Add<AnimationPlayable>();
    // Appended in turn, a lands on input 0 and b on input 1 of the passthrough.
    ASSERT_TRUE(Playable::Connect(a, 0, through, -1));
    ASSERT_TRUE(Playable::Connect(b, 0, through, -1));
    // Port 0 takes the passthrough, port 1 stays empty and port 2 is for the narrow one below; 3
    // is the first index out of range.
    mixer->SetInputCount(3);
    ASSERT_TRUE(Playable::Connect(through, 1, mixer, 0));

    EXPECT_EQ(b, AnimationPlayable::GetEffectiveInput(mixer, 0)) << "output port 1 leads to input 1";
    EXPECT_EQ(nullptr, AnimationPlayable::GetEffectiveInput(mixer, 1)) << "an empty port";
    EXPECT_EQ(nullptr, AnimationPlayable::GetEffectiveInput(mixer, 3)) << "past the inputs";
    EXPECT_EQ(nullptr, AnimationPlayable::GetEffectiveInput(nullptr, 0));

    // A passthrough whose matching input is missing yields nothing.
    AnimationPlayable* narrow = Add<AnimationPlayable>();
    narrow->SetFlag(kPlayablePassThrough, true);
    // Two outputs but a single input: leaving by output 1 asks for input 1, which does not exist.
    narrow->SetOutputCount(2);
    ASSERT_TRUE(Playable::Connect(Add<AnimationPlayable>(), 0, narrow, -1));
    ASSERT_TRUE(Playable::Connect(narrow, 1, mixer, 2));
    EXPECT_EQ(nullptr, AnimationPlayable::GetEffectiveInput(mixer, 2));
}

TEST_F(AnimationPlayableBaseTest, WeightedClipsTakeTheOwningPortWeightOnly)
{
    AnimationPlayable* root = Add<AnimationPlayable>();
    AnimationPlayable* through = Add<AnimationPlayable>();
    through->SetFlag(kPlayablePassThrough, true);
    WeightProbe* probe = Add<WeightProbe>();
    ASSERT_TRUE(Playable::Connect(probe, 0, through, -1));
    // If this weight were multiplied in as well, the probe would see 0.025 instead of 0.25.
    through->SetInputWeight(0, 0.1f);
    ASSERT_TRUE(Playable::Connect(through, 0, root, -1));
    root->SetInputWeight(0, 0.5f);

    std::vector<ClipEventSpan> spans;
    root->CollectWeightedClips(spans, 0.5f);
    ASSERT_EQ(1u, spans.size());
    EXPECT_FLOAT_EQ(0.25f, spans[0].weight) << "0.5 x 0.5; the passthrough's 0.1 is not applied";
}

TEST_F(AnimationPlayableBaseTest, UserConnectionsCountAsChangesQuietOnesDoNot)
{
    AnimationPlayable* root = Add<AnimationPlayable>();
    AnimationPlayable* child = Add<AnimationPlayable>();
    AnimationPlayable* grandChild = Add<AnimationPlayable>();
    ASSERT_TRUE(AnimationPlayable::ConnectQuietly(child, root, 0, -1));
    EXPECT_FALSE(root->GetTopologyChanged());
    EXPECT_FALSE(root->HasConnectionChanges());

    // The mark goes on the child that received the connection. GetTopologyChanged answers for one
    // node, while HasConnectionChanges looks through the tree below it.
    ASSERT_TRUE(Playable::Connect(grandChild, 0, child, -1));
    EXPECT_FALSE(root->GetTopologyChanged());
    EXPECT_TRUE(root->HasConnectionChanges()) << "a change below the root is seen from it";

    // Called for its clearing of the marks; no pose in this tree waits for a capture, so there is
    // no buffer to give.
    root->CaptureOutput(m_Constant, nullptr);
    EXPECT_FALSE(root->HasConnectionChanges()) << "capture clears the flags of the whole tree";

    // A refused connection still marks the playable.
    EXPECT_FALSE(root->ConnectInput(grandChild, 5, 0));
    EXPECT_TRUE(root->GetTopologyChanged());
}

// Root <- child <- leaf, asked once so that the root has a quiet answer kept; each row then changes
// the tree in one way, and the root must see it (or, for a change that only removes, stay quiet).
TEST_F(AnimationPlayableBaseTest, AKeptQuietAnswerGivesWayToEveryLaterChange)
{
    using Step = void (*)(AnimationPlayableBaseTest& test, AnimationPlayable& child, AnimationPlayable& leaf);
    // The steps are plain function pointers, so their lambdas capture nothing and get the fixture
    // as an argument. The first step prepares the tree before the root is asked, the second makes
    // the change after the root's quiet answer has been kept.
    struct Row
    {
        const char* change;
        Step before;
        Step apply;
        bool changed;
    };
    const Row rows[] = {
        {"a user connection below the child",
         nullptr,
         [](AnimationPlayableBaseTest& test, AnimationPlayable&, AnimationPlayable& leaf) {
             ASSERT_TRUE(Playable::Connect(test.Add<AnimationPlayable>(), 0, &leaf, -1));
         },
         true},
        {"a flag set by hand on the leaf",
         nullptr,
         [](AnimationPlayableBaseTest&, AnimationPlayable&, AnimationPlayable& leaf) { leaf.SetTopologyChanged(true); },
         true},
        {"a refused connection on the leaf",
         nullptr,
         [](AnimationPlayableBaseTest& test, AnimationPlayable&, AnimationPlayable& leaf) {
             EXPECT_FALSE(leaf.ConnectInput(test.Add<AnimationPlayable>(), 5, 0));
         },
         true},
        {"a passthrough turned off, uncovering a changed input it skipped",
         [](AnimationPlayableBaseTest& test, AnimationPlayable& child, AnimationPlayable&) {
             // Crossed by port 0, the child leads to the leaf only; its port 1 holds a changed node.
             AnimationPlayable* hidden = test.Add<AnimationPlayable>();
             // Joins the child quietly on port 1, so that the one mark in this branch is the one
             // the next line puts on the hidden node.
             ASSERT_TRUE(AnimationPlayable::ConnectQuietly(hidden, &child, 0, -1));
             ASSERT_TRUE(Playable::Connect(test.Add<AnimationPlayable>(), 0, hidden, -1));
             child.SetFlag(kPlayablePassThrough, true);
         },
         [](AnimationPlayableBaseTest&, AnimationPlayable& child, AnimationPlayable&) {
             // No connection is made here: the mark was there all along. With the flag off, the
             // walk takes in both inputs of the child and finds it, so a kept answer has to give
             // way to a flag change too.
             child.SetFlag(kPlayablePassThrough, false);
         },
         true},
        {"a disconnection below the root",
         nullptr,
         [](AnimationPlayableBaseTest&, AnimationPlayable& child, AnimationPlayable&) { Playable::Disconnect(&child, 0); },
         false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.change);
        // Each row gets its own three nodes, so marks and kept answers from one row cannot reach
        // the next.
        AnimationPlayable* root = Add<AnimationPlayable>();
        AnimationPlayable* child = Add<AnimationPlayable>();
        AnimationPlayable* leaf = Add<AnimationPlayable>();
        ASSERT_TRUE(AnimationPlayable::ConnectQuietly(leaf, child, 0, -1));
        ASSERT_TRUE(AnimationPlayable::ConnectQuietly(child, root, 0, -1));
        if (row.before != nullptr)
            row.before(*this, *child, *leaf);
        // Asking the first time works the answer out and keeps it; asking again reads the kept
        // one. Both must come before the change, or there would be no stale answer to get rid of.
        ASSERT_FALSE(root->HasConnectionChanges());
        ASSERT_FALSE(root->HasConnectionChanges()) << "asked again, unchanged";
        row.apply(*this, *child, *leaf);
        EXPECT_EQ(row.changed, root->HasConnectionChanges());
        // Clearing is a change as well: after a row that answered true, the root must not go on
        // repeating it.
        root->CaptureOutput(m_Constant, nullptr);
        EXPECT_FALSE(root->HasConnectionChanges()) << "capture clears what the change marked";
    }
}

TEST_F(AnimationPlayableBaseTest, TheCastsAnswerAsDynamicCastForEveryKindOfNode)
{
    // The mixer class appears twice, so its kept answer is already used within the first round.
    // Mixing the kinds shows that the answer for one class is not given for another, and the null
    // at the end must stay null.
    Playable* nodes[] = {Add<AnimationPlayable>(),   Add<AnimationMixerPlayable>(), Add<AnimationClipPlayable>(),
                         Add<SecondBasePlayable>(),  Add<OtherPlayable>(),         Add<AnimationMixerPlayable>(),
                         Add<DerivedClipPlayable>(), nullptr};
    // Twice round: the first answer per class is looked up, the second is the kept one.
    for (int round = 0; round < 2; ++round)
        for (Playable* node : nodes)
        {
            SCOPED_TRACE(round);
            // Comparing pointers, not just success, also checks the address: in SecondBasePlayable
            // the animation part does not come first in the object.
            EXPECT_EQ(dynamic_cast<AnimationPlayable*>(node), AnimationPlayable::Cast(node));
            EXPECT_EQ(dynamic_cast<AnimationClipPlayable*>(node), CastExactFirst<AnimationClipPlayable>(node));
        }
}

TEST_F(AnimationPlayableBaseTest, InvalidationMarksTheMixRootUnlessTheChainForks)
{
    AnimationPlayable* root = Add<AnimationPlayable>();
    AnimationPlayable* child = Add<AnimationPlayable>();
    ASSERT_TRUE(Playable::Connect(child, 0, root, -1));
    // The node itself is marked dirty, while the root above gets the subtree mark, which says that
    // something below needs memory without making the root's own memory stale.
    AnimationPlayable::InvalidateMemory(child);
    EXPECT_TRUE(child->IsMemoryDirty());
    EXPECT_TRUE(root->IsSubtreeDirty());
    EXPECT_FALSE(root->IsMemoryDirty());

    AnimationPlayable* forked = Add<AnimationPlayable>();
    // Two outputs are enough to count as a fork, even though one of them is connected. FindMixRoot
    // then has no single way up and returns null.
    forked->SetOutputCount(2);
    ASSERT_TRUE(Playable::Connect(forked, 0, root, -1));
    // Removes the mark left by the child's invalidation, so that the check below speaks of the
    // forked node alone.
    root->SetSubtreeDirty(false);
    EXPECT_EQ(nullptr, AnimationPlayable::FindMixRoot(forked, 0));
    AnimationPlayable::InvalidateMemory(forked);
    EXPECT_TRUE(forked->IsMemoryDirty());
    EXPECT_FALSE(root->IsSubtreeDirty());

    // The allocation walk re-allocates the dirty ones and clears the marks.
    AnimationPlayable::AllocateSubtree(*root, m_Constant);
    EXPECT_TRUE(child->IsMemoryAllocated());
    EXPECT_FALSE(child->IsMemoryDirty());
    EXPECT_FALSE(root->IsSubtreeDirty());
}

TEST_F(AnimationPlayableBaseTest, DestroyFreesEvenWithoutAllocation)
{
    AnimationPlayable* node = Add<AnimationPlayable>();
    EXPECT_FALSE(node->IsMemoryAllocated());
    // Must be harmless for a node that holds no memory. The node is read again afterwards, so the
    // test relies on Destroy leaving the object itself alive.
    node->Destroy();
    EXPECT_FALSE(node->IsMemoryAllocated());
    AnimationPlayable* allocated = Add<AnimationPlayable>();
    // Allocates this one node directly, without the walk, so that Destroy has something to free.
    allocated->AllocateMemory(m_Constant);
    ASSERT_TRUE(allocated->IsMemoryAllocated());
    allocated->Destroy();
    EXPECT_FALSE(allocated->IsMemoryAllocated());
}
