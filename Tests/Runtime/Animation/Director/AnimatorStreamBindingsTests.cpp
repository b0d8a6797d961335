#include <gtest/gtest.h>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Director/AnimatorStreamBindings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "Tests/Runtime/Animation/animcore/AvatarTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
AnimatorStreamHandle TransformHandle(const char* path, uint32_t pathHash, int32_t kind)
{
    AnimatorStreamHandle handle;
    handle.key = MakeAnimatorStreamKey(pathHash, 0);
    handle.transformKind = kind;
    handle.path = path;
    handle.propertyName = "m_LocalPosition";
    handle.klass = &TypeRecords::Transform;
    return handle;
}

AnimatorStreamHandle PropertyHandle(uint32_t path, uint32_t attribute, int32_t kind)
{
    AnimatorStreamHandle handle;
    handle.key = MakeAnimatorStreamKey(path, attribute);
    handle.path = "Body";
    handle.propertyName = "m_Value";
    handle.klass = AnimationClip::GetStaticType();
    handle.bindingKind = kind;
    return handle;
}

animcore::GenericBinding Binding(uint32_t path, uint32_t attribute)
{
    animcore::GenericBinding binding;
    binding.path = path;
    binding.attribute = attribute;
    return binding;
}

class AnimatorStreamBindingsTest : public AnimationClipTest
{
protected:
    AnimatorStreamBindingsTest()
    {
        skeleton = &store.MakeFlatSkeleton({0, 11, 22});
        avatar.skeleton = skeleton;
        avatar.nodePositionIndex = positions;
        avatar.nodeRotationIndex = rotations;
        avatar.nodeScaleIndex = scales;
        floats[0] = Binding(50, 1);
        floats[1] = Binding(50, 2);
        ints[0] = Binding(50, 3);
        objects[0] = Binding(50, 4);
        set = {};
        set.genericBindingCount = 2;
        set.genericBindings = floats;
        set.enumBindingCount = 1;
        set.enumBindings = ints;
        set.pptrBindingCount = 1;
        set.pptrBindings = objects;
        avatar.bindings = &set;
    }
    AvatarTestStore store;
    animcore::Skeleton* skeleton;
    int32_t positions[3] = {0, 1, 2};
    int32_t rotations[3] = {10, 11, 12};
    int32_t scales[3] = {20, 21, 22};
    animcore::GenericBinding floats[2];
    animcore::GenericBinding ints[1];
    animcore::GenericBinding objects[1];
    AnimationSetBindings set;
    AnimatorStreamAvatarBindings avatar;
};
} // namespace

TEST_F(AnimatorStreamBindingsTest, TransformHandlesTakeTheirNodesValueIndexByKind)
{
    AnimatorStreamBindings stream;
    stream.AddHandle(TransformHandle("Hips", 11, kStreamTransformPosition));
    stream.AddHandle(TransformHandle("Hips", 11, kStreamTransformRotation));
    stream.AddHandle(TransformHandle("Spine", 22, kStreamTransformScale));
    stream.AddHandle(TransformHandle("Spine", 22, kStreamTransformRotationOther));
    EXPECT_TRUE(stream.IsClipDirty());
    TestLogRecorder log;
    stream.ResolveStreamHandles(avatar);
    EXPECT_TRUE(log.Entries().empty());
    const auto& handles = stream.GetHandles();
    EXPECT_EQ(handles[0].resolvedIndex, 1);
    EXPECT_EQ(handles[0].skeletonIndex, 1);
    EXPECT_EQ(handles[1].resolvedIndex, 11);
    EXPECT_EQ(handles[2].resolvedIndex, 22);
    EXPECT_EQ(handles[3].resolvedIndex, 12);
    EXPECT_EQ(handles[3].skeletonIndex, 2);
}

TEST_F(AnimatorStreamBindingsTest, ATransformOutsideTheSkeletonWarnsAndStaysUnresolved)
{
    AnimatorStreamBindings stream(77);
    stream.AddHandle(TransformHandle("Tail", 99, kStreamTransformPosition));
    TestLogRecorder log;
    stream.ResolveStreamHandles(avatar);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "Could not resolve 'Tail' because it is not a child Transform in the Animator hierarchy.");
    EXPECT_EQ(stream.GetHandles()[0].resolvedIndex, -1);
    EXPECT_EQ(stream.GetHandles()[0].skeletonIndex, -1);
}

TEST_F(AnimatorStreamBindingsTest, WithoutASkeletonTheAvatarIsInvalid)
{
    AnimatorStreamBindings stream;
    stream.AddHandle(TransformHandle("Hips", 11, kStreamTransformPosition));
    avatar.skeleton = nullptr;
    TestLogRecorder log;
    stream.ResolveStreamHandles(avatar);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Could not resolve 'Hips' because the avatar is invalid. Please assign a "
                                        "valid Avatar or create one with AvatarBuilder.");
}

TEST_F(AnimatorStreamBindingsTest, AnUnknownTransformKindWarnsWithThePropertyName)
{
    AnimatorStreamBindings stream;
    stream.AddHandle(TransformHandle("Hips", 11, 7));
    TestLogRecorder log;
    stream.ResolveStreamHandles(avatar);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Could not resolve 'Hips' for property m_LocalPosition");
    EXPECT_EQ(stream.GetHandles()[0].resolvedIndex, -1);
}

TEST_F(AnimatorStreamBindingsTest, PropertyHandlesSearchTheListOfTheirKind)
{
    AnimatorStreamBindings stream;
    stream.AddHandle(PropertyHandle(50, 2, 5));  // float list, second entry
    stream.AddHandle(PropertyHandle(50, 3, 11)); // integer list
    stream.AddHandle(PropertyHandle(50, 4, 9));  // object-reference list
    stream.AddHandle(PropertyHandle(50, 3, 10)); // float list has no (50, 3)
    stream.AddHandle(PropertyHandle(50, 1, 8));  // kind 8 never resolves, silently
    TestLogRecorder log;
    stream.ResolveStreamHandles(avatar);
    EXPECT_TRUE(log.Entries().empty());
    const auto& handles = stream.GetHandles();
    EXPECT_EQ(handles[0].resolvedIndex, 1);
    EXPECT_EQ(handles[1].resolvedIndex, 0);
    EXPECT_EQ(handles[2].resolvedIndex, 0);
    EXPECT_EQ(handles[3].resolvedIndex, -1);
    EXPECT_EQ(handles[4].resolvedIndex, -1);
}

TEST_F(AnimatorStreamBindingsTest, ResolvingAgainStartsEveryHandleFromUnresolved)
{
    AnimatorStreamBindings stream;
    stream.AddHandle(PropertyHandle(50, 1, 6));
    stream.ResolveStreamHandles(avatar);
    EXPECT_EQ(stream.GetHandles()[0].resolvedIndex, 0);
    set.genericBindingCount = 0;
    stream.ResolveStreamHandles(avatar);
    EXPECT_EQ(stream.GetHandles()[0].resolvedIndex, -1);
}

TEST_F(AnimatorStreamBindingsTest, TheDefaultValuesClipHasOneCurvePerHandleAndIsRebuiltOnlyWhenDirty)
{
    AnimatorStreamBindings stream;
    EXPECT_EQ(stream.GetDefaultValuesClip(), nullptr);
    stream.AddHandle(TransformHandle("Hips", 11, kStreamTransformPosition));
    stream.AddHandle(TransformHandle("Hips", 11, kStreamTransformRotation));
    stream.AddHandle(TransformHandle("Spine", 22, kStreamTransformScale));
    stream.AddHandle(PropertyHandle(50, 1, 5));
    stream.AddHandle(PropertyHandle(50, 3, 11));
    stream.AddHandle(PropertyHandle(50, 4, 9));
    stream.AddHandle(PropertyHandle(50, 5, 8)); // kind 8 adds nothing
    AnimationClip* clip = stream.GetDefaultValuesClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(stream.IsClipDirty());
    EXPECT_EQ(clip->GetHideFlags(), 61);
    ASSERT_EQ(clip->GetPositionCurves().size(), 1u);
    EXPECT_EQ(std::string(clip->GetPositionCurves()[0].path.c_str()), "Hips");
    EXPECT_EQ(clip->GetRotationCurves().size(), 1u);
    EXPECT_EQ(clip->GetScaleCurves().size(), 1u);
    EXPECT_EQ(clip->GetFloatCurves().size(), 2u);
    ASSERT_EQ(clip->GetPPtrCurves().size(), 1u);
    EXPECT_EQ(clip->GetPPtrCurves()[0].curve.size(), 2u);
    EXPECT_EQ(clip->GetFloatCurves()[0].curve.GetKeyCount(), 2);

    // Clean: the same clip comes back untouched.
    EXPECT_EQ(stream.GetDefaultValuesClip(), clip);
    EXPECT_EQ(clip->GetFloatCurves().size(), 2u);
    // A new handle rebuilds the same clip from empty.
    stream.AddHandle(PropertyHandle(50, 6, 6));
    EXPECT_EQ(stream.GetDefaultValuesClip(), clip);
    EXPECT_EQ(clip->GetFloatCurves().size(), 3u);
    EXPECT_EQ(clip->GetPositionCurves().size(), 1u);

    const int32_t id = clip->GetInstanceID();
    stream.ReleaseStreamBindings();
    EXPECT_EQ(InstanceIDToObject(id), nullptr);
}
