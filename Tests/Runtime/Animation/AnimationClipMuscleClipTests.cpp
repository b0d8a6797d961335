#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ChangeListener.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"

namespace
{
class AnimationClipMuscleClipTest : public AnimationClipTest
{
protected:
    static AnimationCurveVec3 Line(const Vector3f& from, const Vector3f& to)
    {
        AnimationCurveVec3 curve;
        curve.AddKey(AnimationCurveVec3::KeyframeType(0.0f, from));
        curve.AddKey(AnimationCurveVec3::KeyframeType(1.0f, to));
        return curve;
    }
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
    EXPECT_NE(nullptr, empty.GetMuscleClipPointer());

    AnimationClip& withEvents = NewClip();
    AnimationEvent event;
    event.time = 0.5f;
    withEvents.SetEvents(&event, 1);
    withEvents.GenerateMuscleClip();
    EXPECT_NE(0u, withEvents.GetMuscleClipSize());
    EXPECT_NE(nullptr, withEvents.GetMuscleClip());
}

TEST_F(AnimationClipMuscleClipTest, RootPositionCurvesMarkAGenericRootTransformAndScaleCurvesDoNot)
{
    AnimationClip& position = NewClip();
    position.AddPositionCurve(Line(Vector3f(0, 0, 0), Vector3f(2, 0, 0)), core::string(""));
    position.GenerateMuscleClip();
    EXPECT_TRUE(position.HasGenericRootTransform());
    ASSERT_NE(nullptr, position.GetMuscleClip());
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
        EXPECT_EQ(0, clip.GetMuscleClip()->m_IndexArray[c.attributeIndex]) << c.attribute;
    }
}

TEST_F(AnimationClipMuscleClipTest, SettingsReachTheMuscleClipAndShapeItsSpeeds)
{
    AnimationClip& clip = NewClip();
    clip.AddFloatCurve(Ramp(), core::string(""), &TypeRecords::Animator, core::string("RootT.x"), PPtr<MonoScript>());
    clip.GetClipSettings().m_LoopTime = true;
    clip.GenerateMuscleClip();
    const animcore::ClipMuscleConstant* constant = clip.GetMuscleClip();
    ASSERT_NE(nullptr, constant);
    EXPECT_TRUE(constant->m_LoopTime);
    EXPECT_TRUE(constant->m_KeepOriginalPositionY);
    EXPECT_NEAR(2.0f, constant->m_AverageSpeed.x, 1e-4f);
    EXPECT_NEAR(2.0f, constant->m_StopX.t.x, 1e-5f);
}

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
    EXPECT_EQ((std::vector<int>{0, 0}), heard);
    ASSERT_NE(nullptr, clip.GetMuscleClip());
    clip.ClearCurves();
    EXPECT_EQ(nullptr, clip.GetMuscleClip());
    EXPECT_TRUE(clip.GetPositionCurves().empty());
    clip.EnsureMuscleClip();
    EXPECT_EQ(0u, clip.GetMuscleClipSize());
    listener.Assign(nullptr, nullptr, nullptr);
}

TEST_F(AnimationClipMuscleClipTest, ALegacyClipKeepsNoMuscleClip)
{
    AnimationClip& clip = NewClip();
    clip.SetLegacy(true);
    clip.AddPositionCurve(Line(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), core::string(""));
    clip.GenerateMuscleClip();
    EXPECT_EQ(nullptr, clip.GetMuscleClipPointer());
}
} // namespace
