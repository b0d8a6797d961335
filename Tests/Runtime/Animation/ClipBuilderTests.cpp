/*
 * Checks how animation curves are sorted into streamed, dense, constant and dropped groups, and
 * how ClipBuilder turns grouped curves into value counts, bindings and animator attribute indices.
 * The helpers build curves with known spacing and slopes, and the classify functions are called on
 * these directly at 30 samples per second. The later tests add curves through the builder and read
 * its totals. Indices follow the group order, streamed then dense then constant, so a curve's
 * group decides where its values are found.
 */
#include <cmath>
#include <limits>
#include "Runtime/Animation/ClipBuilder.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
class ClipBuilderTest : public AnimationClipTest
{
};

// Spreads the keys evenly from 0 to duration, with x equal to the key's index, so neighbouring
// keys lie duration / (count - 1) apart: 10 keys over 1 s are about 0.111 s apart.
AnimationCurveVec3 VectorCurve(int count, float duration, float slope = 1.0f)
{
    std::vector<KeyframeTpl<Vector3f>> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // A single key is placed at time 0, as the spacing would otherwise divide by zero.
        keys[i].time = count > 1 ? duration * static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        keys[i].value = Vector3f(static_cast<float>(i), 0.0f, 0.0f);
        keys[i].inSlope = keys[i].outSlope = Vector3f(slope, 0.0f, 0.0f);
    }
    AnimationCurveVec3 curve;
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
    return curve;
}

// Takes the keys by value so that tests can pass a braced list; the curve is filled from the
// pointer range.
AnimationCurve FloatCurve(std::vector<Keyframe> keys)
{
    AnimationCurve curve;
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
    return curve;
}

Keyframe Key(float time, float value, float slope)
{
    Keyframe key;
    key.time = time;
    key.value = value;
    key.inSlope = key.outSlope = slope;
    return key;
}

TEST_F(ClipBuilderTest, VectorCurvesAreDenseOnTheGridAndStreamedWhenSparse)
{
    // 10 keys over 1 s pass the size test (600 >= 360) and sit more than a sample apart.
    EXPECT_EQ(kCurveDense, ClassifyVectorCurve(VectorCurve(10, 1.0f), false, 30.0f));
    // 10 keys over 0.3 s sit exactly 1/30 s apart: still on the grid.
    EXPECT_EQ(kCurveDense, ClassifyVectorCurve(VectorCurve(10, 9.0f / 30.0f), false, 30.0f));
    // Two keys stand against some 300 samples over 10 s, so sampling the curve would cost far more
    // than keeping its keys.
    EXPECT_EQ(kCurveStreamed, ClassifyVectorCurve(VectorCurve(2, 10.0f), false, 30.0f));
    // The same curve was dense just above; setting the flag alone makes it streamed.
    EXPECT_EQ(kCurveStreamed, ClassifyVectorCurve(VectorCurve(10, 9.0f / 30.0f), true, 30.0f));
    // Keys closer than a sample interval (less 0.0005) are off the grid.
    EXPECT_EQ(kCurveStreamed, ClassifyVectorCurve(VectorCurve(10, 9.0f * (1.0f / 30.0f - 0.001f)), false, 30.0f));
    // The limit is 1/30 - 0.0005, about 0.03283 s. Keys 0.0329 s apart pass, while those above, at
    // about 0.0323 s, do not.
    EXPECT_EQ(kCurveDense, ClassifyVectorCurve(VectorCurve(10, 9.0f * (1.0f / 30.0f - 0.0004f)), false, 30.0f));
    EXPECT_EQ(kCurveDropped, ClassifyVectorCurve(AnimationCurveVec3(), false, 30.0f));

    AnimationCurveVec3 stepped = VectorCurve(10, 9.0f / 30.0f);
    // The key is edited as a copy, so the old one is erased and the changed one added back at the
    // same time.
    KeyframeTpl<Vector3f> first = stepped.GetKey(0);
    first.outSlope = Vector3f(std::numeric_limits<float>::infinity(), 0.0f, 0.0f);
    stepped.EraseKeys(0, 1);
    stepped.AddKey(first);
    // This spacing was dense before. The infinite slope is a step, which evenly spaced samples
    // cannot reproduce, so the curve has to keep its keys.
    EXPECT_EQ(kCurveStreamed, ClassifyVectorCurve(stepped, false, 30.0f));
}

TEST_F(ClipBuilderTest, AFlatFloatCurveIsConstantAndATinySlopeIsNot)
{
    EXPECT_EQ(kCurveConstant, ClassifyFloatCurve(FloatCurve({Key(0, 2, 0), Key(1, 2, 0), Key(2, 2, 0)}), false, 30.0f));
    // Even a single key is not constant while its slope is nonzero: slopes are compared without a
    // tolerance that would swallow 1e-5.
    EXPECT_NE(kCurveConstant, ClassifyFloatCurve(FloatCurve({Key(0, 2, 1e-5f)}), false, 30.0f));
    EXPECT_EQ(kCurveDense, ClassifyFloatCurve(FloatCurve({Key(0, 2, 1e-5f)}), false, 30.0f));
    // The same holds for values: 2 and 2.00001 are different floats, so the curve has to keep the
    // change.
    EXPECT_NE(kCurveConstant, ClassifyFloatCurve(FloatCurve({Key(0, 2, 0), Key(1, 2.00001f, 0)}), false, 30.0f));
}

TEST_F(ClipBuilderTest, AGenericCurveOnTransformIsRefusedWithAWarning)
{
    TestLogRecorder log;
    ClipBuilder grouping;
    animcore::GenericBinding binding;
    const AnimationCurve empty;
    // The empty curve warns as well, which shows that the type is checked before an empty curve
    // would be dropped.
    grouping.AddFloatCurve(empty, &TypeRecords::Transform, binding);
    const AnimationCurve flat = FloatCurve({Key(0, 1, 0)});
    grouping.AddFloatCurve(flat, &TypeRecords::Transform, binding);
    EXPECT_EQ(2u, log.Count("Cannot bind generic curve on Transform component, only position, rotation and scale curve "
                            "are supported."));
    // A refused curve must not leave a count behind in some group, as that would shift the indices
    // of later values.
    for (int g = 0; g < kCurveGroupCount; ++g)
        EXPECT_EQ(0u, grouping.GetCurveCount(g));
}

TEST_F(ClipBuilderTest, GroupedCurvesCountValuesAndMapAnimatorAttributes)
{
    ClipBuilder grouping;
    const AnimationCurveVec3 dense = VectorCurve(10, 9.0f / 30.0f);
    const AnimationCurveVec3 sparse = VectorCurve(2, 10.0f);
    const AnimationCurve flat = FloatCurve({Key(0, 1, 0)});
    // A vector curve counts as three values and a float curve as one. Here the position is dense
    // (3), the scale streamed (3) and the two flat floats constant (2), 8 in all.
    grouping.AddPositionCurve(dense, "Hips");
    animcore::GenericBinding animator;
    animator.typeID = TypeRecords::Animator.GetPersistentTypeID();
    animator.customType = kAnimatorCustomType;
    animator.attribute = 7;
    grouping.AddFloatCurve(flat, &TypeRecords::Animator, animator);
    // Added after the first constant on purpose: its three values still come before it, because
    // the group and not the order of adding comes first.
    grouping.AddScaleCurve(sparse, "Hips");
    // The copy keeps the type and custom type, so only the attribute tells the two constants
    // apart.
    animcore::GenericBinding second = animator;
    second.attribute = 9;
    // The grouping keeps pointers to its curves: each must outlive it.
    const AnimationCurve secondFlat = FloatCurve({Key(0, 1, 0)});
    grouping.AddFloatCurve(secondFlat, &TypeRecords::Animator, second);

    const ClipBuilder::Totals totals = grouping.CountGroupedCurves();
    EXPECT_EQ(3, totals.values[kCurveStreamed]);
    EXPECT_EQ(3, totals.values[kCurveDense]);
    EXPECT_EQ(2, totals.values[kCurveConstant]);
    EXPECT_EQ(8, totals.totalValues);
    EXPECT_TRUE(totals.hasContent);
    // Constants come after 3 streamed and 3 dense values, in the order they were added.
    EXPECT_EQ(6, grouping.GetAnimatorAttributeIndex(7));
    EXPECT_EQ(7, grouping.GetAnimatorAttributeIndex(9));
    // Attribute 8 was never added, and a missing attribute is reported as -1, not as an index.
    EXPECT_EQ(-1, grouping.GetAnimatorAttributeIndex(8));
    ASSERT_EQ(1u, grouping.GetCurveCount(kCurveDense));
    // AddPositionCurve received only a path, so it has to fill in the path hash, the attribute and
    // the Transform type itself.
    const animcore::GenericBinding& position = grouping.GetBindings(kCurveDense)[0];
    EXPECT_EQ(GenericAnimationBindingCache::HashPath("Hips"), position.path);
    EXPECT_EQ(static_cast<uint32_t>(kTransformCurvePosition), position.attribute);
    EXPECT_EQ(TypeRecords::Transform.GetPersistentTypeID(), position.typeID);
}
} // namespace
