/*
 * Checks how the bindings of several clips are merged into one set of value slots, and how each
 * clip maps those slots to positions in its own stream of floats, with -1 for a slot it does not
 * fill. The sharing test bakes its clips from descriptions; the test of constant values builds
 * muscle clips by hand to control the exact floats. Each set is created from the fixture's
 * allocator and destroyed with the same one, before TearDown deletes the clips.
 */
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"

namespace
{
typedef AnimationClipDescription Desc;

class AnimationSetBindingsTest : public AnimationClipTest
{
protected:
    // Takes the description by value, so switching on baking leaves the caller's copy alone. A
    // failed fill is recorded and the clip is still returned.
    AnimationClip& Baked(Desc d)
    {
        d.bakeMuscleClip = true;
        AnimationClip& clip = NewClip();
        std::string error;
        EXPECT_TRUE(FillAnimationClip(d, clip, error)) << error;
        return clip;
    }
    animcore::memory::HeapAllocator m_Allocator;
};

Desc::RotationCurve Quaternion(const char* path)
{
    return {path, {{0, Quaternionf(0, 0, 0, 1)}, {1, Quaternionf(0, 1, 0, 0)}}};
}
// The same keys serve as positions and as Euler angles, depending on the list they are put in.
Desc::Vector3Curve Vector(const char* path)
{
    return {path, {{0, Vector3f(0, 0, 0)}, {1, Vector3f(90, 0, 0)}}};
}
// The path is fixed, so curves with the same attribute in different clips name the same value.
Desc::FloatCurve Float(const char* attribute)
{
    return {"Arm", attribute, -1, {{0, 0}, {1, 1}}};
}
} // namespace

TEST_F(AnimationSetBindingsTest, QuaternionAndEulerCurvesOfOnePathShareOneRotationSlot)
{
    Desc a;
    a.rotationCurves = {Quaternion("Arm")};
    a.floatCurves = {Float("m_Weight")};
    Desc b;
    b.eulerCurves = {Vector("Arm")};
    b.positionCurves = {Vector("Arm")};
    b.floatCurves = {Float("m_Other"), Float("m_Weight")};
    // The null entry stands for a clip that is absent: it keeps its place in the table, and its
    // maps hold -1.
    AnimationClip* clips[3] = {&Baked(a), &Baked(b), nullptr};

    AnimationSetBindings* set = CreateAnimationSetBindings(clips, 3, m_Allocator);
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(2u, set->transformBindingCount) << "one rotation and one position";
    EXPECT_EQ(1u, set->transformBindings[0].attribute) << "positions sort first";
    EXPECT_EQ(2u, set->transformBindings[1].attribute);
    EXPECT_EQ(set->transformBindings[0].pathHash, set->transformBindings[1].pathHash);
    EXPECT_EQ(2, set->varyingTransformCount);
    EXPECT_EQ(2u, set->genericBindingCount) << "m_Weight is one value for both clips";
    const animcore::AnimationSetClipTable& table = *set->clipTable;
    ASSERT_EQ(3u, table.clipCount);
    ASSERT_NE(nullptr, table.valueArrayConstant);
    // Two transform slots and two float slots: a rotation counts as one value here, not as its
    // number of floats.
    EXPECT_EQ(4u, table.valueArrayConstant->m_Count);
    EXPECT_EQ(-1, table.gravityWeightIndex);

    const animcore::ClipBindings& first = *table.clips[0].bindings;
    // These maps are indexed per kind of value, not by transformBindings: the rotation is entry 1
    // there but slot 0 here.
    EXPECT_EQ(0, first.m_QuaternionIndex[0]);
    EXPECT_EQ(-1, first.m_EulerIndex[0]);
    EXPECT_EQ(-1, first.m_PositionIndex[0]);
    const animcore::ClipBindings& second = *table.clips[1].bindings;
    EXPECT_EQ(-1, second.m_QuaternionIndex[0]);
    // Stream order of the second clip: position (3 floats), Euler (3), then the floats.
    EXPECT_EQ(0, second.m_PositionIndex[0]);
    EXPECT_EQ(3, second.m_EulerIndex[0]);
    EXPECT_EQ(4, second.m_RotationOrder[0]);
    // Both clips find m_Weight in the same float slot, at their own stream position.
    int weightSlot = -1;
    // The order of the two float slots is not assumed. The first clip has no m_Other, so its one
    // filled slot must be m_Weight.
    for (uint32_t i = 0; i < set->genericBindingCount; ++i)
        if (first.m_FloatIndex[i] != -1)
            weightSlot = static_cast<int>(i);
    ASSERT_NE(-1, weightSlot);
    // The quaternion takes floats 0 to 3 of the first clip, so m_Weight is at 4. In the second
    // clip the position takes 0 to 2, Euler 3 to 5 and m_Other 6, which puts m_Weight at 7 and
    // makes 8 floats in all.
    EXPECT_EQ(4, first.m_FloatIndex[weightSlot]);
    EXPECT_EQ(7, second.m_FloatIndex[weightSlot]);
    EXPECT_EQ(8u, table.clips[1].totalUsedValueCount);

    const animcore::ClipBindings& none = *table.clips[2].bindings;
    EXPECT_EQ(nullptr, table.clips[2].clip);
    EXPECT_EQ(-1, none.m_QuaternionIndex[0]);
    EXPECT_EQ(-1, none.m_FloatIndex[0]);
    DestroyAnimationSetBindings(set, m_Allocator);
}

TEST_F(AnimationSetBindingsTest, AnEmptyClipListGivesEmptyLists)
{
    // Even without clips the table and the value array are allocated, so a reader can look at
    // their counts without a null check.
    AnimationSetBindings* set = CreateAnimationSetBindings(nullptr, 0, m_Allocator);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(0u, set->transformBindingCount);
    EXPECT_EQ(0u, set->genericBindingCount);
    ASSERT_NE(nullptr, set->clipTable);
    EXPECT_EQ(0u, set->clipTable->clipCount);
    ASSERT_NE(nullptr, set->clipTable->valueArrayConstant);
    EXPECT_EQ(0u, set->clipTable->valueArrayConstant->m_Count);
    DestroyAnimationSetBindings(set, m_Allocator);
}

namespace
{
// A clip whose muscle clip holds only constant curves: one position binding per path, three floats
// each, in the order given.
void ConstantPositions(AnimationClip& clip, const std::vector<std::pair<uint32_t, Vector3f>>& positions)
{
    // Everything is allocated from the clip's own allocator, so the muscle clip's storage belongs
    // to the clip and not to the caller.
    animcore::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
    animcore::ClipMuscleConstant* constant =
        new (allocator.Allocate(sizeof(animcore::ClipMuscleConstant), 16)) animcore::ClipMuscleConstant();
    animcore::Clip* curves = allocator.Construct<animcore::Clip>();
    constant->m_Clip = curves;
    animcore::ResizeBlobArray(curves->m_ConstantClip.curveCount, curves->m_ConstantClip.data, positions.size() * 3,
                              &allocator);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        curves->m_ConstantClip.data[i * 3 + 0] = positions[i].second.x;
        curves->m_ConstantClip.data[i * 3 + 1] = positions[i].second.y;
        curves->m_ConstantClip.data[i * 3 + 2] = positions[i].second.z;
        // A binding carries no offset, so its place in the list has to match the data: binding i
        // covers the floats from i * 3 to i * 3 + 2.
        animcore::GenericBinding binding;
        binding.path = positions[i].first;
        binding.attribute = 1;
        binding.typeID = TypeRecords::Transform.GetPersistentTypeID();
        clip.GetBindingConstant().genericBindings.push_back(binding);
    }
    clip.SetMuscleClip(constant, 1);
}
} // namespace

TEST_F(AnimationSetBindingsTest, PositionsConstantAndEqualInEveryClipSortAfterTheVaryingOnes)
{
    // The constant value gets the smaller hash on purpose. Sorting by hash alone would put p
    // first, so q in front shows that varying values take precedence.
    const uint32_t p = 0x100, q = 0x200;
    AnimationClip& x = NewClip();
    ConstantPositions(x, {{p, Vector3f(1, 2, 3)}, {q, Vector3f(0, 0, 0)}});
    AnimationClip& y = NewClip();
    // The third component of p differs from the other clip by about 5e-7, within the 1e-6 that
    // counts as equal, while q differs by 0.5.
    ConstantPositions(y, {{p, Vector3f(1, 2, 3.0000005f)}, {q, Vector3f(0, 0, 0.5f)}});
    AnimationClip* clips[2] = {&x, &y};
    AnimationSetBindings* set = CreateAnimationSetBindings(clips, 2, m_Allocator);
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(2u, set->transformBindingCount);
    EXPECT_EQ(1, set->varyingTransformCount) << "q differs by more than 1e-6";
    EXPECT_EQ(q, set->transformBindings[0].pathHash) << "the varying value comes first";
    EXPECT_EQ(p, set->transformBindings[1].pathHash);
    // Three floats for p alone; the varying q adds nothing to this list.
    ASSERT_EQ(3u, set->constantTransformValueCount);
    EXPECT_EQ(1.0f, set->constantTransformValues[0]);
    EXPECT_EQ(3.0f, set->constantTransformValues[2]) << "the first clip's values are kept";
    // Each clip's maps follow the sorted slots.
    EXPECT_EQ(3, set->clipTable->clips[0].bindings->m_PositionIndex[0]);
    // In the clip's stream p comes first, at float 0, and q follows at 3. The slots are the other
    // way round, so slot 0 maps to 3 and slot 1 to 0.
    EXPECT_EQ(0, set->clipTable->clips[0].bindings->m_PositionIndex[1]);
    DestroyAnimationSetBindings(set, m_Allocator);
}
