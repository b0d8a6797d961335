/*
 * Checks how a layer mixer stacks its inputs: a higher layer overrides or adds to the ones below
 * by its input weight, limited by a transform mask, and each evaluated layer leaves its result in
 * a buffer of its own. Three tests share the two-layer graph of TwoLayers; the other two build
 * their own, one with a lone input and one with position curves. Results are read from the
 * fixture's final buffer, and from the layer buffers where it matters which layer was evaluated.
 */
#include "Tests/Runtime/Animation/Director/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationLayerMixerPlayable.h"

namespace
{
class AnimationLayerMixerPlayableTest : public AnimationPlayableTest
{
protected:
    // Layer 0 plays a clip of 2, layer 1 one of 6, both on "Box"; the default is 10.
    void TwoLayers()
    {
        // Both keys of a clip are equal, so time plays no part and the expected values follow from
        // weights and layer modes alone.
        AnimationClip& low = FloatClip({{0, 2}, {1, 2}});
        AnimationClip& high = FloatClip({{0, 6}, {1, 6}});
        // Both clips go into a single Bind call, because the clip table and the defaults are built
        // from that list.
        Bind({&low, &high}, 10.0f);
        m_Layers = Add<AnimationLayerMixerPlayable>();
        // The ports must exist before the loop connects to port i.
        m_Layers->SetInputCount(2);
        for (int i = 0; i < 2; ++i)
        {
            m_Clips[i] = Add<AnimationClipPlayable>();
            m_Clips[i]->SetClip(i == 0 ? &low : &high);
            ASSERT_TRUE(Playable::Connect(m_Clips[i], 0, m_Layers, i));
        }
    }
    AnimationLayerMixerPlayable* m_Layers = nullptr;
    AnimationClipPlayable* m_Clips[2] = {};
};
} // namespace

TEST_F(AnimationLayerMixerPlayableTest, LayerInfosFollowTheInputCount)
{
    TwoLayers();
    ASSERT_EQ(2, m_Layers->GetLayerCount());
    const AnimationLayerMixerPlayable::LayerInfo& info = *m_Layers->GetLayerInfo(1);
    EXPECT_EQ(nullptr, info.transformMask);
    EXPECT_EQ(0xFFFFFFFFu, info.bodyMask.word0);
    EXPECT_EQ(0xFFFFFFFFu, info.bodyMask.word1);
    EXPECT_EQ(0x7FFFFu, info.bodyMask.word2);
    EXPECT_EQ(0, info.additive);
    m_Layers->SetInputWeight(1, 0.5f);
    EXPECT_EQ(0.5f, m_Layers->GetLayerInfo(1)->weight) << "the layer weight mirrors the input weight";
    // Layer 7 is past the two that exist. The call has to be harmless, and the layer count below
    // must still follow the input count.
    m_Layers->SetLayerWeight(7, 1.0f);
    m_Layers->SetInputCount(3);
    EXPECT_EQ(3, m_Layers->GetLayerCount());
    EXPECT_TRUE(m_Layers->IsMemoryDirty());
    // With three layers the valid indices are 0 to 2, so 3 is the first one to give null.
    EXPECT_EQ(nullptr, m_Layers->GetLayerInfo(3));
}

TEST_F(AnimationLayerMixerPlayableTest, HigherLayersBlendOverLowerOnes)
{
    TwoLayers();
    // An additive layer contributes its own value, not its distance from the layer below: 2 + 0.5
    // * 6 = 5, where the override of the same weight gives 2 + 0.5 * (6 - 2) = 4.
    const struct
    {
        float weight1;
        bool additive;
        float expected;
    } cases[] = {
        {1.0f, false, 6.0f},
        {0.5f, false, 4.0f},              // halfway from 2 towards 6
        {0.5f, true, 2.0f + 0.5f * 6.0f}, // adds half of the layer's value
        {0.0f, false, 2.0f},              // skipped
    };
    for (const auto& c : cases)
    {
        // One mixer serves all the rows, so both weights and the additive flag are set anew each
        // time and the rows do not depend on their order.
        m_Layers->SetInputWeight(0, 1.0f);
        m_Layers->SetInputWeight(1, c.weight1);
        m_Layers->SetLayerAdditive(1, c.additive);
        Evaluate(*m_Layers);
        EXPECT_TRUE(Written());
        EXPECT_NEAR(c.expected, Value(), 1e-5f) << c.weight1 << " additive " << c.additive;
    }
}

TEST_F(AnimationLayerMixerPlayableTest, ASkippedLayerKeepsItsLastBuffer)
{
    TwoLayers();
    m_Layers->SetInputWeight(0, 1.0f);
    m_Layers->SetInputWeight(1, 1.0f);
    Evaluate(*m_Layers);
    ASSERT_NE(nullptr, m_Layers->GetLayerBuffer(1));
    EXPECT_EQ(6.0f, m_Layers->GetLayerBuffer(1)->values->m_FloatValues[0]);
    // Without a clip and with defaults allowed, layer 1 would write the default 10 into its buffer
    // if it were evaluated. The 6 still found there shows that weight 0 skips the layer
    // altogether, and the final 2 comes from layer 0.
    m_Clips[1]->SetClip(nullptr);
    m_Clips[1]->noDefaults = 0;
    m_Layers->SetInputWeight(1, 0.0f);
    Evaluate(*m_Layers);
    EXPECT_EQ(6.0f, m_Layers->GetLayerBuffer(1)->values->m_FloatValues[0]);
    EXPECT_EQ(2.0f, Value());
}

TEST_F(AnimationLayerMixerPlayableTest, ASingleOverrideLayerGoesStraightAndIsSaved)
{
    AnimationClip& clip = FloatClip({{0, 2}, {1, 6}});
    Bind({&clip});
    AnimationLayerMixerPlayable* layers = Add<AnimationLayerMixerPlayable>();
    AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
    playable->SetClip(&clip);
    // Port -1 appends an input, so no SetInputCount is needed beforehand.
    ASSERT_TRUE(Playable::Connect(playable, 0, layers, -1));
    // A weight below 1 tells the two paths apart: blended over the default, the result would be
    // 0.25 * 4 + 0.75 * 10 = 8.5 instead of the clip's plain 4.
    layers->SetInputWeight(0, 0.25f);
    playable->SetTime(0.5);
    Evaluate(*layers);
    EXPECT_NEAR(4.0f, Value(), 1e-5f) << "one override layer is not weighted";
    ASSERT_NE(nullptr, layers->GetLayerBuffer(0));
    EXPECT_NEAR(4.0f, layers->GetLayerBuffer(0)->values->m_FloatValues[0], 1e-5f);
    // The mask is saved along with the values, so the layer buffer also tells which slots were
    // written.
    EXPECT_NE(0, layers->GetLayerBuffer(0)->valueMask->m_FloatValues[0]);

    // Alone but additive, it takes the layered path and adds onto the default.
    layers->SetLayerAdditive(0, true);
    Evaluate(*layers);
    EXPECT_NEAR(10.0f + 0.25f * 4.0f, Value(), 1e-5f);
}

TEST_F(AnimationLayerMixerPlayableTest, TransformMasksSelectByPathAndAnEmptyMaskSelectsAll)
{
    AnimationClipDescription low, high;
    low.positionCurves = {{"Box", {{0, Vector3f(1, 0, 0)}, {1, Vector3f(1, 0, 0)}}}};
    high.positionCurves = {{"Box", {{0, Vector3f(2, 0, 0)}, {1, Vector3f(2, 0, 0)}}}};
    AnimationClip& a = Baked(low);
    AnimationClip& b = Baked(high);
    Bind({&a, &b});
    // With exactly one position slot and one transform binding, index 0 below can only be "Box" in
    // both arrays.
    ASSERT_EQ(1u, m_Defaults->m_PositionCount);
    ASSERT_EQ(1u, m_Set->transformBindingCount);
    const uint32_t boxHash = m_Set->transformBindings[0].pathHash;
    const AnimatorBindingEntry box{boxHash, animcore::kPositionType, 0};
    // Bind has already pointed the constant and the input at m_Bindings, so filling it afterwards
    // still reaches the mixer. It holds a pointer to the local box, which must therefore live
    // until the last Evaluate.
    m_Bindings.bindingCount = 1;
    m_Bindings.bindings = &box;
    AnimationLayerMixerPlayable* layers = Add<AnimationLayerMixerPlayable>();
    layers->SetInputCount(2);
    AnimationClipPlayable* clips[2] = {Add<AnimationClipPlayable>(), Add<AnimationClipPlayable>()};
    clips[0]->SetClip(&a);
    clips[1]->SetClip(&b);
    ASSERT_TRUE(Playable::Connect(clips[0], 0, layers, 0));
    ASSERT_TRUE(Playable::Connect(clips[1], 0, layers, 1));
    layers->SetInputWeight(0, 1.0f);
    layers->SetInputWeight(1, 1.0f);

    // The hash is off by one on purpose: the mask names some path other than "Box".
    animcore::SkeletonMaskElement elements[1] = {{boxHash + 1, 1.0f}};
    animcore::SkeletonMask mask;
    mask.m_Count = 1;
    mask.m_Data = elements;
    // With one element the mask leaves "Box" out, and layer 0's 1 shows through. With count 0 it
    // selects everything, although m_Data still points at the element, so layer 1's 2 wins.
    const struct
    {
        uint32_t count;
        float expected;
    } cases[] = {{1, 1.0f}, {0, 2.0f}};
    for (const auto& c : cases)
    {
        mask.m_Count = c.count;
        layers->SetLayerMask(1, animcore::HumanPoseMaskFull(), &mask);
        Evaluate(*layers);
        EXPECT_EQ(c.expected, m_Buffer->values->m_PositionValues[0].x) << c.count << " mask elements";
    }
    elements[0].m_PathHash = boxHash;
    // The loop ended with count 0. Left like that, the mask would select everything and the check
    // below would pass without testing the path hash.
    mask.m_Count = 1;
    layers->SetLayerMask(1, animcore::HumanPoseMaskFull(), &mask);
    Evaluate(*layers);
    EXPECT_EQ(2.0f, m_Buffer->values->m_PositionValues[0].x) << "the mask names the path";
}
