/*
 * Tests how stream handles, properties and transforms are bound for animation. The first fixture
 * builds a small avatar by hand and checks which value index each handle resolves to, which
 * warnings appear and what the default-values clip contains. The second uses real game objects and
 * a custom binding to follow a property from binding through reading to writing. It also destroys
 * objects that the stream still refers to, and checks that the records let go of them and that
 * releasing removes the listeners.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Director/AnimatorStreamBindings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "Tests/Runtime/Animation/animcore/AvatarTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Builds a handle for a transform value. The hash goes into the key and is what must match a
// skeleton node, while the readable path shows up in warnings and as the path of the default
// curve. The attribute half of the key is 0 because the kind selects the value.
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

// Builds a handle for a non-transform value, found by its (path, attribute) pair. The kind decides
// which binding list is searched and what type of default curve is made.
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
    // Wires the avatar to arrays owned by the fixture. Positions count from 0, rotations from 10
    // and scales from 20, so a resolved index tells both which array was read and for which node:
    // 12 is the rotation of node 2. The four property bindings share path 50 but differ in
    // attribute, so a search in the wrong list finds nothing.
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
        // The avatar holds a pointer to the set, so a test can edit the set and the next resolve
        // sees the change.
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
    // The other rotation kind reads the same rotation array, so node 2 gives 12 here as well.
    stream.AddHandle(TransformHandle("Spine", 22, kStreamTransformRotationOther));
    // Adding a handle marks the default-values clip as out of date, even before one has been
    // built.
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
    // Hash 99 is not among the skeleton's 0, 11 and 22.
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
    // Hash 11 would be found otherwise, so the missing skeleton alone causes this different
    // warning.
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
    // The node exists, but 7 is no known transform kind, so there is no array to take an index
    // from. The warning names the property because the path is not at fault.
    stream.AddHandle(TransformHandle("Hips", 11, 7));
    TestLogRecorder log;
    stream.ResolveStreamHandles(avatar);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Could not resolve 'Hips' for property m_LocalPosition");
    EXPECT_EQ(stream.GetHandles()[0].resolvedIndex, -1);
}

// A property handle that finds no match stays at -1 without a warning, unlike a transform handle.
// Each result is a position within its own list, which is why the integer and object entries both
// resolve to 0.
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
    // Empties the float list after a successful resolve. If the old index were not reset first,
    // the handle would keep 0 and point at a value that is no longer bound.
    set.genericBindingCount = 0;
    stream.ResolveStreamHandles(avatar);
    EXPECT_EQ(stream.GetHandles()[0].resolvedIndex, -1);
}

TEST_F(AnimatorStreamBindingsTest, TheDefaultValuesClipHasOneCurvePerHandleAndIsRebuiltOnlyWhenDirty)
{
    AnimatorStreamBindings stream;
    // With no handles there is nothing to give defaults for, so no clip is created.
    EXPECT_EQ(stream.GetDefaultValuesClip(), nullptr);
    stream.AddHandle(TransformHandle("Hips", 11, kStreamTransformPosition));
    stream.AddHandle(TransformHandle("Hips", 11, kStreamTransformRotation));
    stream.AddHandle(TransformHandle("Spine", 22, kStreamTransformScale));
    // Kinds 5 and 11 both end up as float curves, which accounts for the two expected below, while
    // kind 9 becomes the single object-reference curve.
    stream.AddHandle(PropertyHandle(50, 1, 5));
    stream.AddHandle(PropertyHandle(50, 3, 11));
    stream.AddHandle(PropertyHandle(50, 4, 9));
    stream.AddHandle(PropertyHandle(50, 5, 8)); // kind 8 adds nothing
    AnimationClip* clip = stream.GetDefaultValuesClip();
    ASSERT_NE(clip, nullptr);
    // Building the clip clears the dirty mark, and the second request below relies on that to
    // return it unchanged.
    EXPECT_FALSE(stream.IsClipDirty());
    EXPECT_EQ(clip->GetHideFlags(), 61);
    ASSERT_EQ(clip->GetPositionCurves().size(), 1u);
    EXPECT_EQ(std::string(clip->GetPositionCurves()[0].path.c_str()), "Hips");
    EXPECT_EQ(clip->GetRotationCurves().size(), 1u);
    EXPECT_EQ(clip->GetScaleCurves().size(), 1u);
    EXPECT_EQ(clip->GetFloatCurves().size(), 2u);
    ASSERT_EQ(clip->GetPPtrCurves().size(), 1u);
    // The object-reference curve and the float curve checked below each carry two keys.
    EXPECT_EQ(clip->GetPPtrCurves()[0].curve.size(), 2u);
    EXPECT_EQ(clip->GetFloatCurves()[0].curve.GetKeyCount(), 2);

    // Clean: the same clip comes back untouched.
    EXPECT_EQ(stream.GetDefaultValuesClip(), clip);
    EXPECT_EQ(clip->GetFloatCurves().size(), 2u);
    // A new handle rebuilds the same clip from empty.
    stream.AddHandle(PropertyHandle(50, 6, 6));
    EXPECT_EQ(stream.GetDefaultValuesClip(), clip);
    // Two float curves from before plus the new one. A rebuild that appended without emptying the
    // clip would give five, and two position curves instead of one.
    EXPECT_EQ(clip->GetFloatCurves().size(), 3u);
    EXPECT_EQ(clip->GetPositionCurves().size(), 1u);

    // The id is read before the release because the clip is destroyed with the bindings, and its
    // pointer must not be used afterwards.
    const int32_t id = clip->GetInstanceID();
    stream.ReleaseStreamBindings();
    EXPECT_EQ(InstanceIDToObject(id), nullptr);
}

namespace
{
// A module's property kept in the binding itself; its target may be another object than the
// component it is bound on.
class StoredValueBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return value; }
    // The interface declares the setter const, so the value and the write counter are mutable. The
    // counter lets a test tell a skipped write from one that stored the same number.
    void SetFloatValue(const BoundCurve&, float v) const override
    {
        value = v;
        ++writes;
    }
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    // Always refuses, so bindings for this type are filled in by hand in StoredValue() rather than
    // generated from a property name.
    bool GenerateBinding(const core::string&, bool, animcore::GenericBinding&) const override { return false; }
    // Redirects the bound curve to another object when a target is set. Otherwise the curve keeps
    // the target it came with, which the tests see as the component itself.
    const Vuruz::Type* BindValue(Object&, const animcore::GenericBinding&, BoundCurve& bound) const override
    {
        if (target != nullptr)
            bound.targetObject = target;
        return &TypeRecords::PseudoType_float;
    }
    mutable float value = 2.5f;
    mutable int writes = 0;
    Object* target = nullptr;
};

// The custom type number under which the binding is registered. A binding record must carry the
// same number to reach it, and the bound curve reports it as its bind type.
constexpr uint8_t kStoredValueNumber = 21;

class AnimatorStreamAccessTest : public AnimationClipTest
{
protected:
    // Starts from a fresh binding cache so that the number is free to register, then builds a root
    // with the two children A and B. The cache refers to the stored member, so TearDown destroys
    // the cache while the fixture still exists.
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        DestroyGenericAnimationBindingCache();
        CreateGenericAnimationBindingCache();
        cache = GetGenericAnimationBindingCache();
        ASSERT_TRUE(cache->RegisterIAnimationBinding(&TypeRecords::Transform, kStoredValueNumber, &stored));
        GameObject& rootObject = CreateGameObject("Root", "Transform", nullptr);
        root = rootObject.QueryComponent<Transform>();
        // Iterates over the addresses of the two members so that one loop can both choose the name
        // and fill in the pointer.
        for (Transform** child : {&a, &b})
        {
            GameObject& object = CreateGameObject(child == &a ? "A" : "B", "Transform", nullptr);
            *child = object.QueryComponent<Transform>();
            (*child)->SetParent(root, false);
        }
    }
    void TearDown() override
    {
        DestroyGenericAnimationBindingCache();
        AnimationClipTest::TearDown();
    }
    // Asks the cache for a genuine binding of the active flag, so the key it produces is one the
    // cache can bind again.
    animcore::GenericBinding ActiveFlag(const char* path) const
    {
        animcore::GenericBinding binding;
        cache->CreateGenericBinding(path, &TypeRecords::GameObject, 0, "m_IsActive", false, binding);
        return binding;
    }
    static animcore::GenericBinding StoredValue()
    {
        animcore::GenericBinding binding;
        // Path and attribute are arbitrary here, since the stored binding ignores them. The type
        // and the custom number do the routing.
        binding.path = 1;
        binding.attribute = 2;
        binding.typeID = TypeRecords::Transform.GetPersistentTypeID();
        binding.customType = kStoredValueNumber;
        return binding;
    }

    GenericAnimationBindingCache* cache = nullptr;
    StoredValueBinding stored;
    Transform* root = nullptr;
    Transform* a = nullptr;
    Transform* b = nullptr;
};
} // namespace

TEST_F(AnimatorStreamAccessTest, PropertiesAreReadBeforeAndOnlyDirtyOnesWrittenAfter)
{
    AnimatorStreamBindings stream;
    animcore::GenericBinding missing = ActiveFlag("A");
    // Shifting the attribute by one gives a key that matches no property, so this record stays
    // unbound.
    missing.attribute += 1;
    stream.AddProperty(ActiveFlag("A"), *a);
    stream.AddProperty(StoredValue(), *a);
    stream.AddProperty(missing, *a);
    // Resolving binds the properties too.
    stream.ResolveStreamHandles(AnimatorStreamAvatarBindings());
    std::vector<AnimatorStreamProperty>& properties = stream.GetProperties();
    // What each record should look like after a read. The active flag lives on the game object, so
    // its target differs from the transform the property was added with.
    struct Expected
    {
        int32_t kind;
        Object* target;
        float read;
    };
    const Expected expected[] = {
        {kBindGameObjectActive, &a->GetGameObject(), 1.0f},
        {kStoredValueNumber, a, 2.5f},
        {kUnbound, nullptr, 42.0f},
    };
    // A marker value: the read must leave an unbound record alone, so 42 has to survive it.
    properties[2].value = 42.0f;
    stream.ReadStreamProperties();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expected[i].kind, properties[i].bound.bindType) << i;
        EXPECT_EQ(expected[i].target, properties[i].target) << i;
        EXPECT_EQ(expected[i].read, properties[i].value) << i;
    }

    properties[0].value = 0.0f;
    properties[0].dirty = 1;
    // The stream does not compare values. Without the dirty mark this change is never sent, and
    // the write count below stays 0.
    properties[1].value = 7.25f; // changed but not marked
    properties[2].dirty = 1;
    stream.WriteStreamProperties();
    EXPECT_FALSE(a->GetGameObject().IsSelfActive());
    EXPECT_EQ(0, stored.writes);
    EXPECT_EQ(0, properties[0].dirty);
    EXPECT_EQ(1, properties[2].dirty) << "an unbound record is left as it is";

    properties[1].dirty = 1;
    stream.WriteStreamProperties();
    EXPECT_EQ(1, stored.writes);
    EXPECT_EQ(7.25f, stored.value);
    // The previous write cleared the mark, so this one must not reach the binding again.
    stream.WriteStreamProperties();
    EXPECT_EQ(1, stored.writes) << "written once per marking";
}

TEST_F(AnimatorStreamAccessTest, TransformsGetTheirAccessOnRefreshAndAreMarkedMovedAfterTheWrite)
{
    AnimatorStreamBindings stream;
    stream.AddTransform(*a);
    // Adding a transform only records it. The hierarchy and index needed for direct access stay
    // empty until the refresh.
    EXPECT_EQ(nullptr, stream.GetTransforms()[0].hierarchy);
    stream.RefreshTransformAccess();
    const TransformAccess access = a->GetTransformAccessNoSync();
    EXPECT_EQ(access.hierarchy, stream.GetTransforms()[0].hierarchy);
    EXPECT_EQ(access.index, stream.GetTransforms()[0].index);

    // The jobs write the nodes without marking them; the write marks the whole hierarchy.
    root->SetHasChanged(false);
    b->SetHasChanged(false);
    stream.WriteStreamProperties();
    EXPECT_TRUE(root->GetHasChanged());
    // B was never added to the stream, so its flag can only come from marking the whole hierarchy
    // that A belongs to.
    EXPECT_TRUE(b->GetHasChanged());
}

// Records hold raw pointers to a component and to a target, and either may be destroyed first.
// Losing the target unbinds a record but keeps its component, while losing the component clears
// that too. Records on other objects must stay as they are.
TEST_F(AnimatorStreamAccessTest, ADestroyedTransformOrTargetIsDroppedFromTheRecordsThatHoldIt)
{
    AnimationClip& target = NewClip();
    // Must be set before the refresh below, because the target is chosen while binding. Both
    // stored properties then share one clip although they sit on different components.
    stored.target = &target;
    AnimatorStreamBindings stream;
    stream.AddTransform(*a);
    stream.AddTransform(*b);
    stream.AddProperty(StoredValue(), *a);
    stream.AddProperty(StoredValue(), *b);
    stream.AddProperty(ActiveFlag("B"), *b);
    stream.RefreshStreamAccess();
    std::vector<AnimatorStreamProperty>& properties = stream.GetProperties();
    ASSERT_EQ(&target, properties[0].target);
    ASSERT_EQ(&target, properties[1].target);

    DestroySingleObject(&target);
    // The destroyed clip must not be offered again, or the next refresh would bind the records to
    // a dead object.
    stored.target = nullptr;
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(nullptr, properties[i].target) << i;
        EXPECT_EQ(kUnbound, properties[i].bound.bindType) << i;
    }
    EXPECT_EQ(b, properties[1].component) << "the component stays";
    // The active flag of B never depended on the clip, so its binding survives.
    EXPECT_EQ(kBindGameObjectActive, properties[2].bound.bindType);

    // Destroying the game object takes its transform along, which clears the first transform
    // record and the first property's component. The records keep their places, so indices held
    // elsewhere still fit.
    DestroyObjectChecked(&a->GetGameObject(), false);
    EXPECT_EQ(nullptr, stream.GetTransforms()[0].transform);
    EXPECT_EQ(nullptr, stream.GetTransforms()[0].hierarchy);
    EXPECT_EQ(b, stream.GetTransforms()[1].transform);
    EXPECT_EQ(nullptr, properties[0].component);
    EXPECT_EQ(b, properties[1].component);
    // Refreshing again skips what is gone.
    stream.RefreshStreamAccess();
    EXPECT_EQ(b->GetTransformAccessNoSync().hierarchy, stream.GetTransforms()[1].hierarchy);
    // With its component gone this record has nothing to bind to, so it stays unbound after the
    // refresh.
    EXPECT_EQ(kUnbound, properties[0].bound.bindType);
}

TEST_F(AnimatorStreamAccessTest, ReleasingDetachesFromEveryObjectItListensTo)
{
    AnimationClip& target = NewClip();
    stored.target = &target;
    // Held by pointer so that the stream can be freed while the objects it listened to are still
    // alive.
    auto stream = std::make_unique<AnimatorStreamBindings>();
    stream->AddTransform(*a);
    stream->AddProperty(StoredValue(), *b);
    stream->RefreshStreamAccess();
    EXPECT_FALSE(a->GetEventList().IsEmpty());
    stream->ReleaseStreamBindings();
    EXPECT_TRUE(stream->GetTransforms().empty());
    EXPECT_TRUE(stream->GetProperties().empty());
    EXPECT_TRUE(a->GetEventList().IsEmpty());
    EXPECT_TRUE(b->GetEventList().IsEmpty());
    // The clip was reached only through the binding, not passed in by the caller, yet its listener
    // has to go as well.
    EXPECT_TRUE(target.GetEventList().IsEmpty());
    // Nothing calls into a record that is gone.
    stream.reset();
    // A listener left behind would be called during these destructions and would touch the freed
    // stream.
    DestroySingleObject(&target);
    DestroyObjectChecked(&a->GetGameObject(), false);
}
