#include "Tests/Runtime/Animation/Director/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"

namespace
{
// Records the weight its parent hands down.
class WeightProbe : public AnimationPlayable
{
public:
    void CollectWeightedClips(std::vector<ClipEventSpan>& spans, float weight) override
    {
        ClipEventSpan span;
        span.weight = weight;
        spans.push_back(span);
    }
};

class AnimationPlayableBaseTest : public AnimationPlayableTest
{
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
    ASSERT_TRUE(Playable::Connect(a, 0, through, -1));
    ASSERT_TRUE(Playable::Connect(b, 0, through, -1));
    mixer->SetInputCount(3);
    ASSERT_TRUE(Playable::Connect(through, 1, mixer, 0));

    EXPECT_EQ(b, AnimationPlayable::GetEffectiveInput(mixer, 0)) << "output port 1 leads to input 1";
    EXPECT_EQ(nullptr, AnimationPlayable::GetEffectiveInput(mixer, 1)) << "an empty port";
    EXPECT_EQ(nullptr, AnimationPlayable::GetEffectiveInput(mixer, 3)) << "past the inputs";
    EXPECT_EQ(nullptr, AnimationPlayable::GetEffectiveInput(nullptr, 0));

    // A passthrough whose matching input is missing yields nothing.
    AnimationPlayable* narrow = Add<AnimationPlayable>();
    narrow->SetFlag(kPlayablePassThrough, true);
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

    ASSERT_TRUE(Playable::Connect(grandChild, 0, child, -1));
    EXPECT_FALSE(root->GetTopologyChanged());
    EXPECT_TRUE(root->HasConnectionChanges()) << "a change below the root is seen from it";

    root->CaptureOutput(m_Constant, nullptr);
    EXPECT_FALSE(root->HasConnectionChanges()) << "capture clears the flags of the whole tree";

    // A refused connection still marks the playable.
    EXPECT_FALSE(root->ConnectInput(grandChild, 5, 0));
    EXPECT_TRUE(root->GetTopologyChanged());
}

TEST_F(AnimationPlayableBaseTest, InvalidationMarksTheMixRootUnlessTheChainForks)
{
    AnimationPlayable* root = Add<AnimationPlayable>();
    AnimationPlayable* child = Add<AnimationPlayable>();
    ASSERT_TRUE(Playable::Connect(child, 0, root, -1));
    AnimationPlayable::InvalidateMemory(child);
    EXPECT_TRUE(child->IsMemoryDirty());
    EXPECT_TRUE(root->IsSubtreeDirty());
    EXPECT_FALSE(root->IsMemoryDirty());

    AnimationPlayable* forked = Add<AnimationPlayable>();
    forked->SetOutputCount(2);
    ASSERT_TRUE(Playable::Connect(forked, 0, root, -1));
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
    node->Destroy();
    EXPECT_FALSE(node->IsMemoryAllocated());
    AnimationPlayable* allocated = Add<AnimationPlayable>();
    allocated->AllocateMemory(m_Constant);
    ASSERT_TRUE(allocated->IsMemoryAllocated());
    allocated->Destroy();
    EXPECT_FALSE(allocated->IsMemoryAllocated());
}
