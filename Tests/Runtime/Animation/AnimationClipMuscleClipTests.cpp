/*
 * Builds clips from hand-made curves, generates their muscle clip and checks the constant data
 * that comes out: which part each curve lands in, the flags and speeds derived from it, the
 * reference pose and the listener calls. Curves, events and settings go into the clip first, then
 * GenerateMuscleClip runs, and only then is the constant read. Two tests go further and evaluate
 * the built clip through a ClipMemory and a ClipOutput, comparing the result with the source
 * curves.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ChangeListener.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/ClipSampling.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"

namespace
{
class AnimationClipMuscleClipTest : public AnimationClipTest
{
protected:
    // Two keys exactly one second apart, so a clip made from this lasts one second and a total
    // change equals a change per second. Tests that need a value between the keys ask the curve's
    // Evaluate instead of assuming a straight line.
    static AnimationCurveVec3 Line(const Vector3f& from, const Vector3f& to)
    {
        AnimationCurveVec3 curve;
        curve.AddKey(AnimationCurveVec3::KeyframeType(0.0f, from));
        curve.AddKey(AnimationCurveVec3::KeyframeType(1.0f, to));
        return curve;
    }
    // The scalar counterpart of Line, going from 0 to 2 over one second. Its different end values
    // keep it from being a constant curve.
    static AnimationCurve Ramp()
    {
        AnimationCurve curve;
        curve.AddKey(AnimationCurve::KeyframeType(0.0f, 0.0f));
        curve.AddKey(AnimationCurve::KeyframeType(1.0f, 2.0f));
        return curve;
    }
};

TEST_F(AnimationClipMuscleClipTest, EventsAloneGiveAMuscleClipAndNothingGivesNone)
{
    AnimationClip& empty = NewClip();
    empty.GenerateMuscleClip();
    EXPECT_EQ(0u, empty.GetMuscleClipSize());
    EXPECT_EQ(nullptr, empty.GetMuscleClip());
    // The holder exists even when there was nothing to build; only its content is missing. A null
    // here is what marks a legacy clip, see ALegacyClipKeepsNoMuscleClip.
    EXPECT_NE(nullptr, empty.GetMuscleClipPointer());

    AnimationClip& withEvents = NewClip();
    AnimationEvent event;
    event.time = 0.5f;
    withEvents.SetEvents(&event, 1);
    withEvents.GenerateMuscleClip();
    EXPECT_NE(0u, withEvents.GetMuscleClipSize());
    EXPECT_NE(nullptr, withEvents.GetMuscleClip());
}

// The empty path addresses the root. The three clips separate the two conditions: a position curve
// on the root sets the flag, a scale curve on the root does not, and neither does a position curve
// on the child "arm".
TEST_F(AnimationClipMuscleClipTest, RootPositionCurvesMarkAGenericRootTransformAndScaleCurvesDoNot)
{
    AnimationClip& position = NewClip();
    position.AddPositionCurve(Line(Vector3f(0, 0, 0), Vector3f(2, 0, 0)), core::string(""));
    position.GenerateMuscleClip();
    EXPECT_TRUE(position.HasGenericRootTransform());
    ASSERT_NE(nullptr, position.GetMuscleClip());
    // Value 0 is the position's x, and m_Stop is what it reaches at the end of the clip: 2 from
    // the second key.
    EXPECT_EQ(2.0f, position.GetMuscleClip()->m_ValueArrayDelta[0].m_Stop);

    AnimationClip& scale = NewClip();
    scale.AddScaleCurve(Line(Vector3f(1, 1, 1), Vector3f(2, 2, 2)), core::string(""));
    scale.GenerateMuscleClip();
    EXPECT_FALSE(scale.HasGenericRootTransform());
    EXPECT_NE(nullptr, scale.GetMuscleClip());

    AnimationClip& child = NewClip();
    child.AddPositionCurve(Line(Vector3f(0, 0, 0), Vector3f(2, 0, 0)), core::string("arm"));
    child.GenerateMuscleClip();
    EXPECT_FALSE(child.HasGenericRootTransform());
}

TEST_F(AnimationClipMuscleClipTest, OnlyMotionAttributesMarkMotionFloatCurves)
{
    struct Case
    {
        const char* attribute;
        bool motion;
        // Slot of m_IndexArray that belongs to the attribute. The slot holds the index of the
        // value that drives it.
        int32_t attributeIndex;
    };
    for (const Case& c : {Case{"MotionT.x", true, 0}, Case{"RootT.x", false, 7}})
    {
        AnimationClip& clip = NewClip();
        clip.AddFloatCurve(Ramp(), core::string(""), &TypeRecords::Animator, core::string(c.attribute),
                           PPtr<MonoScript>());
        clip.GenerateMuscleClip();
        EXPECT_EQ(c.motion, clip.HasMotionFloatCurves()) << c.attribute;
        ASSERT_NE(nullptr, clip.GetMuscleClip());
        // The clip has a single curve, so its value index is 0 whichever slot the attribute uses:
        // slot 0 for MotionT.x, slot 7 for RootT.x.
        EXPECT_EQ(0, clip.GetMuscleClip()->m_IndexArray[c.attributeIndex]) << c.attribute;
    }
}

TEST_F(AnimationClipMuscleClipTest, SettingsReachTheMuscleClipAndShapeItsSpeeds)
{
    AnimationClip& clip = NewClip();
    clip.AddFloatCurve(Ramp(), core::string(""), &TypeRecords::Animator, core::string("RootT.x"), PPtr<MonoScript>());
    // Has to be set before generating, since the constant checked below is built by that call.
    clip.GetClipSettings().m_LoopTime = true;
    clip.GenerateMuscleClip();
    const animcore::ClipMuscleConstant* constant = clip.GetMuscleClip();
    ASSERT_NE(nullptr, constant);
    EXPECT_TRUE(constant->m_LoopTime);
    // Not set by this test, so this is the value the clip's settings start with.
    EXPECT_TRUE(constant->m_KeepOriginalPositionY);
    // The root moves from x = 0 to x = 2 in one second, which makes the average speed 2 / 1 = 2
    // and the stop position 2.
    EXPECT_NEAR(2.0f, constant->m_AverageSpeed.x, 1e-4f);
    EXPECT_NEAR(2.0f, constant->m_StopX.t.x, 1e-5f);
}

// Matches the callback signature ChangeListener takes. userData is the pointer given to Assign,
// here the vector that collects the reasons in the order they arrive.
void CountNotification(void* userData, int reason)
{
    std::vector<int>& heard = *static_cast<std::vector<int>*>(userData);
    heard.push_back(reason);
}

TEST_F(AnimationClipMuscleClipTest, RegeneratingTellsTheListenersWithZeroEachTime)
{
    AnimationClip& clip = NewClip();
    clip.AddPositionCurve(Line(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), core::string("a"));
    std::vector<int> heard;
    ChangeListener listener;
    listener.Assign(&clip.GetChangeListeners(), &heard, &CountNotification);
    clip.GenerateMuscleClip();
    clip.GenerateMuscleClip();
    // One entry per call: the second generation notifies again although no curve changed in
    // between.
    EXPECT_EQ((std::vector<int>{0, 0}), heard);
    ASSERT_NE(nullptr, clip.GetMuscleClip());
    clip.ClearCurves();
    EXPECT_EQ(nullptr, clip.GetMuscleClip());
    EXPECT_TRUE(clip.GetPositionCurves().empty());
    // With the curves gone there is nothing to build from, so asking for the muscle clip leaves
    // the size at zero.
    clip.EnsureMuscleClip();
    EXPECT_EQ(0u, clip.GetMuscleClipSize());
    // Detaches from the clip's list before the listener and the vector go out of scope, so the
    // clip is not left pointing at dead locals.
    listener.Assign(nullptr, nullptr, nullptr);
}

TEST_F(AnimationClipMuscleClipTest, CurvesLandInTheStreamedDenseAndConstantPartsAndSampleAsTheCurves)
{
    AnimationClip& clip = NewClip();
    clip.SetUseHighQualityCurve(false);
    // Matches the key spacing of the gridded curve below: key f sits at f / 30, exactly on sample
    // frame f.
    clip.SetSampleRate(30.0f);
    AnimationCurveVec3 still; // one key: constant
    still.AddKey(AnimationCurveVec3::KeyframeType(0.0f, Vector3f(4, 5, 6)));
    AnimationCurve gridded; // a key on every frame: dense
    for (int f = 0; f <= 30; ++f)
        gridded.AddKey(AnimationCurve::KeyframeType(f / 30.0f, 0.1f * f * f));
    clip.AddPositionCurve(still, core::string("still"));
    clip.AddFloatCurve(gridded, core::string(""), &TypeRecords::SpriteRenderer, core::string("m_Color.r"),
                       PPtr<MonoScript>());
    AnimationCurveVec3 moving = Line(Vector3f(0, 0, 0), Vector3f(2, 0, 0)); // two keys a second apart: streamed
    clip.AddPositionCurve(moving, core::string("moving"));
    dynamic_array<PPtrKeyframe> frames(kMemTempAlloc);
    frames.push_back(PPtrKeyframe(0.0f, PPtr<Object>(11)));
    frames.push_back(PPtrKeyframe(1.0f, PPtr<Object>(22)));
    clip.AddPPtrCurve(frames, core::string(""), &TypeRecords::SpriteRenderer, core::string("m_Sprite"),
                      PPtr<MonoScript>());
    clip.GenerateMuscleClip();
    const animcore::ClipMuscleConstant* constant = clip.GetMuscleClip();
    ASSERT_NE(nullptr, constant);
    const animcore::Clip& curves = *constant->m_Clip;
    // A vector curve counts as three values, an object or float curve as one: 3 + 1 streamed, 1
    // dense and 3 constant make the 8 values in total.
    EXPECT_EQ(4u, curves.m_StreamedClip.curveCount); // the moving position and the object curve
    EXPECT_EQ(1u, curves.m_DenseClip.m_CurveCount);
    EXPECT_EQ(3u, curves.m_ConstantClip.curveCount);
    EXPECT_EQ(8u, constant->m_ValueArrayCount);

    // Bindings in value order: streamed, dense, constant.
    const animcore::AnimationClipBindingConstant& bindings = clip.GetBindingConstant();
    // Four bindings cover eight values, because a position is one binding. The order follows the
    // parts and not the order of adding: "still" was added first and comes last.
    ASSERT_EQ(4u, bindings.genericBindings.size());
    EXPECT_EQ(GenericAnimationBindingCache::HashPath("moving"), bindings.genericBindings[0].path);
    EXPECT_EQ(1, bindings.genericBindings[1].isPPtrCurve);
    EXPECT_EQ(TypeRecords::SpriteRenderer.GetPersistentTypeID(), bindings.genericBindings[2].typeID);
    EXPECT_EQ(GenericAnimationBindingCache::HashPath("still"), bindings.genericBindings[3].path);
    // The object curve stores indexes into this table, so index 0 stands for object 11 and index 1
    // for object 22.
    ASSERT_EQ(2u, bindings.pptrCurveMapping.size());
    EXPECT_EQ(22, bindings.pptrCurveMapping[1].GetInstanceID());

    // Memory and output are created for this particular clip and must be destroyed through the
    // same allocator.
    animcore::memory::HeapAllocator allocator(kMemAnimation);
    animcore::ClipMemory* memory = animcore::CreateClipMemory(curves, allocator);
    animcore::ClipOutput* output = animcore::CreateClipOutput(curves, allocator);
    for (float time : {0.25f, 0.5f, 1.0f})
    {
        animcore::EvaluateClip(curves, time, *memory, *output);
        // Layout of the values: 0 to 2 the moving position, 3 the object index, 4 the gridded
        // float, 5 to 7 the still position (4, 5, 6).
        const float* v = output->m_Values;
        EXPECT_NEAR(moving.Evaluate(time).x, v[0], 1e-5f) << time;
        // Objects cannot be blended, so the index stays 0 until the second key is reached at 1.0.
        EXPECT_EQ(time < 1.0f ? 0.0f : 1.0f, v[3]) << time; // the object table index
        EXPECT_NEAR(gridded.Evaluate(time), v[4], 1e-4f) << time;
        EXPECT_EQ(4.0f, v[5]);
        EXPECT_EQ(6.0f, v[7]);
    }
    animcore::DestroyClipOutput(output, allocator);
    animcore::DestroyClipMemory(memory, allocator);
}

TEST_F(AnimationClipMuscleClipTest, AWeightedCurveIsBuiltFromItsFramesJoinedByLines)
{
    AnimationCurve weighted;
    AnimationCurve::KeyframeType first(0.0f, 0.0f), last(1.0f, 1.0f);
    // The steep slope with a heavy out weight bends the curve well away from a straight line, so
    // the checks below can tell the weighted shape from a plain join of the two keys.
    first.outSlope = 3.0f;
    first.weightedMode = kKeyframeWeightedOut;
    first.outWeight = 0.9f;
    weighted.AddKey(first);
    weighted.AddKey(last);
    AnimationClip& clip = NewClip();
    // Puts frames 0.1 apart, so 0.3 and 0.4 are neighbouring frames and 0.35 lies halfway between
    // them.
    clip.SetSampleRate(10.0f);
    clip.AddFloatCurve(weighted, core::string(""), &TypeRecords::SpriteRenderer, core::string("m_Color.r"),
                       PPtr<MonoScript>());
    clip.GenerateMuscleClip();
    const animcore::ClipMuscleConstant* constant = clip.GetMuscleClip();
    ASSERT_NE(nullptr, constant);
    animcore::memory::HeapAllocator allocator(kMemAnimation);
    animcore::ClipMemory* memory = animcore::CreateClipMemory(*constant->m_Clip, allocator);
    animcore::ClipOutput* output = animcore::CreateClipOutput(*constant->m_Clip, allocator);
    // On a frame the weighted value; between frames the line through the two frames around it.
    animcore::EvaluateClip(*constant->m_Clip, 0.3f, *memory, *output);
    EXPECT_NEAR(weighted.Evaluate(0.3f), output->m_Values[0], 1e-5f);
    animcore::EvaluateClip(*constant->m_Clip, 0.35f, *memory, *output);
    // Halfway between two frames the line gives the mean of both frame values, not the weighted
    // curve's own value at 0.35.
    EXPECT_NEAR(0.5f * (weighted.Evaluate(0.3f) + weighted.Evaluate(0.4f)), output->m_Values[0], 1e-5f);
    animcore::DestroyClipOutput(output, allocator);
    animcore::DestroyClipMemory(memory, allocator);
}

// Both clips have a position and a colour curve, but only the position on path "a" is bound by
// both. The test never generates the reference clip itself; the call on the other clip has to
// fetch the pose from it.
TEST_F(AnimationClipMuscleClipTest, TheReferencePoseHoldsTheReferenceClipAtItsTimeWhereBothBindAValue)
{
    AnimationClip& reference = NewClip();
    AnimationCurveVec3 referenceLine = Line(Vector3f(0, 0, 0), Vector3f(4, 0, 0));
    reference.AddPositionCurve(referenceLine, core::string("a"));
    reference.AddFloatCurve(Ramp(), core::string(""), &TypeRecords::SpriteRenderer, core::string("m_Color.r"),
                            PPtr<MonoScript>());
    struct Case
    {
        const char* path;
        float expected; // of the position's x in the pose
    };
    for (const Case& c : {Case{"a", referenceLine.Evaluate(0.25f).x}, Case{"b", 0.0f}})
    {
        AnimationClip& clip = NewClip();
        clip.AddPositionCurve(Line(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), core::string(c.path));
        clip.AddFloatCurve(Ramp(), core::string(""), &TypeRecords::SpriteRenderer, core::string("m_Color.g"),
                           PPtr<MonoScript>());
        AnimationClipSettings& settings = clip.GetClipSettings();
        settings.m_HasReferencePose = true;
        settings.m_ReferencePoseClip = &reference;
        settings.m_ReferencePoseTime = 0.25f;
        clip.GenerateMuscleClip();
        const animcore::ClipMuscleConstant* constant = clip.GetMuscleClip();
        ASSERT_NE(nullptr, constant) << c.path;
        // Three values for the position and one for the colour. The pose has a slot for every
        // value of this clip, whether or not the reference binds it.
        ASSERT_EQ(4u, constant->m_ValueArrayReferencePoseCount) << c.path;
        // For "a" this is the reference line at 0.25; for "b" the reference has no such path and
        // the slot stays 0.
        EXPECT_NEAR(c.expected, constant->m_ValueArrayReferencePose[0], 1e-5f) << c.path;
        EXPECT_EQ(0.0f, constant->m_ValueArrayReferencePose[3]) << c.path; // only this clip drives "g"
    }
}

TEST_F(AnimationClipMuscleClipTest, ALegacyClipKeepsNoMuscleClip)
{
    AnimationClip& clip = NewClip();
    clip.SetLegacy(true);
    // This same kind of curve gives a non-legacy clip a muscle clip, so the null below comes from
    // the legacy flag and not from a lack of curves.
    clip.AddPositionCurve(Line(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), core::string(""));
    clip.GenerateMuscleClip();
    EXPECT_EQ(nullptr, clip.GetMuscleClipPointer());
}
} // namespace
