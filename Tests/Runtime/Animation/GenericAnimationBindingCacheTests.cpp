/*
 * Exercises the cache that links animation curves to the properties they drive. A path, a type and
 * an attribute name first become a compact binding of hashes and a custom number, then that
 * binding and a live transform become a bound curve, through which values are read and written.
 * Further tests cover how floats turn into bools and integers, how custom bindings are registered
 * and withdrawn, how an avatar's root is found by matching path hashes, and how such hashes are
 * built piece by piece. The cache is global, so the fixture replaces it for each test.
 */
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/HumanAttributeNames.h"
#include "Runtime/Animation/animcore/Skeleton.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Animation/AnimcoreAnimation.h"
#include "Runtime/Animation/RectTransformAnimationBinding.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/SpriteRendererAnimationBinding.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/Utilities/CRC32.h"
#include <zlib.h>

namespace
{
class GenericAnimationBindingCacheTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        // Drops any cache left from before, so that custom bindings registered elsewhere cannot
        // claim the curves of this test.
        DestroyGenericAnimationBindingCache();
        CreateGenericAnimationBindingCache();
        m_Cache = GetGenericAnimationBindingCache();
    }
    void TearDown() override
    {
        // The cache goes before the base fixture is torn down, the reverse of the order in SetUp.
        DestroyGenericAnimationBindingCache();
        AnimationClipTest::TearDown();
    }
    // Root/A/B, B carrying a sprite renderer.
    Transform& Hierarchy()
    {
        GameObject& root = CreateGameObject("Root", "Transform", nullptr);
        GameObject& a = CreateGameObject("A", "Transform", nullptr);
        GameObject& b = CreateGameObject("B", "Transform", "SpriteRenderer", nullptr);
        a.QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>(), false);
        b.QueryComponent<Transform>()->SetParent(a.QueryComponent<Transform>(), false);
        // The tests hand this transform straight to BindGeneric, which expects the transform that
        // the path leads to and not the root from which the path starts.
        return *b.QueryComponent<Transform>();
    }
    GenericAnimationBindingCache* m_Cache = nullptr;
};

// A binding that accepts everything, to see whether the cache lets a number through.
class AcceptingBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    // Claims every attribute but leaves the output alone, so a custom number found in the binding
    // afterwards was written by the cache.
    bool GenerateBinding(const core::string&, bool, animcore::GenericBinding&) const override { return true; }
    const Vuruz::Type* BindValue(Object&, const animcore::GenericBinding&, BoundCurve&) const override
    {
        // A type other than null tells the cache that the curve was bound, and what kind of value
        // it takes.
        return &TypeRecords::PseudoType_float;
    }
};

TEST_F(GenericAnimationBindingCacheTest, AColorChannelOfASpriteRendererBindsAsAFloat)
{
    Transform& b = Hierarchy();
    animcore::GenericBinding binding;
    m_Cache->CreateGenericBinding("A/B", &TypeRecords::SpriteRenderer, 0, "m_Color.r", false, binding);
    // The expected hashes are computed with zlib independently of the cache. The lengths 3 and 9
    // count the characters without the closing zero.
    EXPECT_EQ(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("A/B"), 3)), binding.path);
    EXPECT_EQ(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("m_Color.r"), 9)), binding.attribute);
    EXPECT_EQ(0, binding.customType);
    BoundCurve bound;
    EXPECT_EQ(&TypeRecords::PseudoType_float, m_Cache->BindGeneric(binding, b, bound));
    ASSERT_EQ(kBindFloat, bound.bindType);
    SpriteRenderer* renderer = b.GetGameObject().QueryComponent<SpriteRenderer>();
    EXPECT_EQ(renderer, bound.targetObject);
    EXPECT_TRUE(GenericAnimationBindingCache::SetFloatValue(bound, 0.25f));
    // The return value tells whether anything changed: the first write of 0.25 does, the same
    // value again does not.
    EXPECT_FALSE(GenericAnimationBindingCache::SetFloatValue(bound, 0.25f));
    EXPECT_FLOAT_EQ(0.25f, renderer->GetColor().r);

    animcore::GenericBinding missing;
    m_Cache->CreateGenericBinding("A/B", &TypeRecords::SpriteRenderer, 0, "m_Color.q", false, missing);
    // The bound curve still holds the successful result from above, so this also checks that a
    // failed bind resets it to unbound and leaves no stale target behind.
    EXPECT_EQ(nullptr, m_Cache->BindGeneric(missing, b, bound));
    EXPECT_EQ(kUnbound, bound.bindType);
}

TEST_F(GenericAnimationBindingCacheTest, TheActiveFlagBindsForAChildButNeverForTheRoot)
{
    Transform& b = Hierarchy();
    Transform& root = *b.GetParent()->GetParent();
    animcore::GenericBinding child, self;
    m_Cache->CreateGenericBinding("A/B", &TypeRecords::GameObject, 0, "m_IsActive", false, child);
    m_Cache->CreateGenericBinding("", &TypeRecords::GameObject, 0, "m_IsActive", false, self);
    // The empty path, which means the root itself, hashes to 0.
    EXPECT_EQ(0u, self.path);
    BoundCurve bound;
    EXPECT_EQ(&TypeRecords::PseudoType_bool, m_Cache->BindGeneric(child, b, bound));
    EXPECT_EQ(kBindGameObjectActive, bound.bindType);
    EXPECT_EQ(&b.GetGameObject(), bound.targetObject);
    // A value this close to zero counts as false, so the object is switched off. The next one,
    // -0.002, is far enough from zero to count as true despite its sign.
    GenericAnimationBindingCache::SetFloatValue(bound, 0.0005f);
    EXPECT_FALSE(b.GetGameObject().IsSelfActive());
    GenericAnimationBindingCache::SetFloatValue(bound, -0.002f);
    EXPECT_TRUE(b.GetGameObject().IsSelfActive());
    BoundCurve rootBound;
    // The same attribute that binds for the child is refused here, so a clip cannot switch off the
    // object that plays it.
    EXPECT_EQ(nullptr, m_Cache->BindGeneric(self, root, rootBound));
}

TEST_F(GenericAnimationBindingCacheTest, BoolsAndIntegersFollowTheirRounding)
{
    // Starts as neither 0 nor 1, so the first case proves that the value is really written.
    uint8_t flag = 7;
    BoundCurve boolBound;
    boolBound.bindType = kBindBool;
    boolBound.targetPtr = &flag;
    const struct
    {
        float value;
        // A float becomes true when its distance from zero is more than 0.001. So 0.0011 gives 1,
        // while -0.001, right on the limit, gives 0.
        uint8_t stored;
    } bools[] = {{0.0005f, 0}, {-0.002f, 1}, {0.0011f, 1}, {-0.001f, 0}};
    for (const auto& c : bools)
    {
        GenericAnimationBindingCache::SetFloatValue(boolBound, c.value);
        EXPECT_EQ(c.stored, flag) << c.value;
    }
    int32_t number = 99;
    BoundCurve intBound;
    intBound.bindType = kBindInt;
    intBound.targetPtr = &number;
    // Rounding goes to the nearest integer with halves going up, like the floor of the value plus
    // 0.5: 2.5 gives floor(3.0) = 3, -2.5 gives floor(-2.0) = -2, and -0.51 gives floor(-0.01) =
    // -1. A plain cast or rounding away from zero would fail some of these cases.
    const struct
    {
        float value;
        int32_t stored;
    } ints[] = {{0.49f, 0}, {0.5f, 1}, {-0.5f, 0}, {-0.51f, -1}, {2.5f, 3}, {-2.5f, -2}, {-2.6f, -3}};
    for (const auto& c : ints)
    {
        GenericAnimationBindingCache::SetFloatValue(intBound, c.value);
        EXPECT_EQ(c.stored, number) << c.value;
        // Reading back returns the stored integer, not the float that was written.
        EXPECT_FLOAT_EQ(static_cast<float>(c.stored), GenericAnimationBindingCache::GetFloatValue(intBound));
    }
}

TEST_F(GenericAnimationBindingCacheTest, CustomNumbersOutsideTheTableBindNothing)
{
    Transform& b = Hierarchy();
    // Static, because the cache holds a pointer to it and is destroyed only in TearDown, after the
    // locals of the test are gone.
    static AcceptingBinding accepting;
    // 40 is the first number that is refused; 39, registered further down, is still accepted.
    EXPECT_FALSE(m_Cache->RegisterIAnimationBinding(&TypeRecords::SpriteRenderer, 40, &accepting));
    EXPECT_FALSE(m_Cache->RegisterIAnimationBinding(&TypeRecords::SpriteRenderer, 255, &accepting));
    animcore::GenericBinding binding;
    m_Cache->CreateGenericBinding("A/B", &TypeRecords::SpriteRenderer, 0, "m_Color.r", false, binding);
    // The refused registrations left no trace: the colour is still treated as an ordinary
    // property, although the accepting binding would have claimed it.
    EXPECT_EQ(0, binding.customType);

    // A stored number past the table, as a file may hold.
    binding.customType = 200;
    BoundCurve bound;
    // Preset to a bound state, so that the reset to unbound can be seen.
    bound.bindType = kBindFloat;
    EXPECT_EQ(nullptr, m_Cache->BindGeneric(binding, b, bound));
    EXPECT_EQ(kUnbound, bound.bindType);

    EXPECT_TRUE(m_Cache->RegisterIAnimationBinding(&TypeRecords::SpriteRenderer, 39, &accepting));
    // The same request as before now yields 39, since a registered custom binding is preferred to
    // the ordinary property. It also overwrites the 200 left in the binding.
    m_Cache->CreateGenericBinding("A/B", &TypeRecords::SpriteRenderer, 0, "m_Color.r", false, binding);
    EXPECT_EQ(39, binding.customType);
    EXPECT_EQ(&TypeRecords::PseudoType_float, m_Cache->BindGeneric(binding, b, bound));
    // For a custom binding the bind type is the registered number itself, and the curve keeps the
    // pointer to the binding that will handle its values.
    EXPECT_EQ(39, bound.bindType);
    EXPECT_EQ(&accepting, bound.customBinding);
}

TEST_F(GenericAnimationBindingCacheTest, TheSpriteCurveBindsThroughTheSpriteRenderersRegistration)
{
    Transform& b = Hierarchy();
    AnimcoreAnimation animation;
    // The registration goes through the animation interface, so one is installed just for that
    // time. It is a local object and is taken out again before it goes out of scope.
    SetIAnimation(&animation);
    RegisterSpriteRendererAnimationBinding();
    // Class set-up runs again after a clean-up: the pair keeps one place in the order.
    RegisterSpriteRendererAnimationBinding();
    SetIAnimation(nullptr);

    animcore::GenericBinding asFloat;
    // Asked for as a float curve, the sprite attribute is not claimed by the custom binding and
    // then binds to nothing. The request with true below asks for an object reference and
    // succeeds.
    m_Cache->CreateGenericBinding("A/B", &TypeRecords::SpriteRenderer, 0, "m_Sprite", false, asFloat);
    EXPECT_EQ(0, asFloat.customType);
    BoundCurve bound;
    EXPECT_EQ(nullptr, m_Cache->BindGeneric(asFloat, b, bound));

    animcore::GenericBinding binding;
    m_Cache->CreateGenericBinding("A/B", &TypeRecords::SpriteRenderer, 0, "m_Sprite", true, binding);
    ASSERT_EQ(SpriteRendererAnimationBinding::kBindingKind, binding.customType);
    // The custom number alone identifies the property, so the attribute holds 0 instead of the
    // hash of the name.
    EXPECT_EQ(0u, binding.attribute);
    ASSERT_EQ(&TypeRecords::Sprite, m_Cache->BindGeneric(binding, b, bound));
    SpriteRenderer& renderer = *b.GetGameObject().QueryComponent<SpriteRenderer>();
    EXPECT_EQ(&renderer, bound.targetObject);
    // There is no direct address to write to: values travel through the custom binding, which
    // works on the renderer.
    EXPECT_EQ(nullptr, bound.targetPtr);
    // A renderer without a sprite reads as instance id 0.
    EXPECT_EQ(0, GenericAnimationBindingCache::GetPPtrValue(bound));

    Sprite& sprite = *static_cast<Sprite*>(
        Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite.Initialize(nullptr, Rectf{0, 0, 64, 32}, Vector2f(0, 0), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0),
                      false, 100.0f, 0.0f, nullptr, nullptr, false);
    sprite.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    // A custom value reports no change of its own; the renderer shows the sprite.
    EXPECT_FALSE(GenericAnimationBindingCache::SetPPtrValue(bound, sprite.GetInstanceID()));
    EXPECT_EQ(&sprite, renderer.GetCachedSprite());
    EXPECT_EQ(sprite.GetInstanceID(), GenericAnimationBindingCache::GetPPtrValue(bound));
}

// The binding is freed at the rect transform's class clean-up while the cache lives on: new curves
// must not reach it afterwards.
TEST_F(GenericAnimationBindingCacheTest, AFreedRectTransformBindingIsNoLongerOfferedToCurves)
{
    AnimcoreAnimation animation;
    SetIAnimation(&animation);
    RegisterRectTransformAnimationBinding();
    SetIAnimation(nullptr);
    animcore::GenericBinding binding;
    // No hierarchy is needed, as only the making of the binding is tested and nothing is bound to
    // an object.
    m_Cache->CreateGenericBinding("", &TypeRecords::RectTransform, 0, "m_SizeDelta.y", false, binding);
    EXPECT_EQ(kRectTransformAnimationBindingKind, binding.customType);

    UnregisterRectTransformAnimationBinding();
    m_Cache->CreateGenericBinding("", &TypeRecords::RectTransform, 0, "m_SizeDelta.y", false, binding);
    // The same binding object is reused, so the 0 also shows that the earlier custom number was
    // overwritten.
    EXPECT_EQ(0, binding.customType);
}

TEST_F(GenericAnimationBindingCacheTest, AnimatorMuscleCurvesBecomeAttributeIndices)
{
    animcore::InitializeHumanAnimationAttributeNames();
    const char* muscle = animcore::GetMuscleName(3);
    ASSERT_NE(nullptr, muscle);
    const int32_t index = animcore::FindHumanAnimationAttributeByName(muscle);
    // A negative index would mean that the name was not found, and the cast to unsigned below
    // would turn it into a huge number.
    ASSERT_GE(index, 0);
    animcore::GenericBinding binding;
    m_Cache->CreateGenericBinding("", &TypeRecords::Animator, 0, muscle, false, binding);
    EXPECT_EQ(kAnimatorCustomType, binding.customType);
    // For a muscle the attribute holds its index in the table of human attributes, not a hash of
    // the name.
    EXPECT_EQ(static_cast<uint32_t>(index), binding.attribute);
    m_Cache->CreateGenericBinding("", &TypeRecords::Animator, 0, "m_NotAMuscle", false, binding);
    EXPECT_EQ(0, binding.customType);
    // A name that is no human attribute falls back to the ordinary form, with custom number 0 and
    // the hash of the name.
    EXPECT_EQ(GenericAnimationBindingCache::HashPath("m_NotAMuscle"), binding.attribute);
}

TEST_F(GenericAnimationBindingCacheTest, TheAvatarRootIsTheTransformThatMatchesMostOfTheSkeleton)
{
    // Top/{Prop, Rig/Hips/{Spine, Leg}}; the skeleton is Rig's subtree: root, Hips, Hips/Spine, Hips/Leg.
    GameObject& top = CreateGameObject("Top", "Transform", nullptr);
    GameObject& prop = CreateGameObject("Prop", "Transform", nullptr);
    GameObject& rig = CreateGameObject("Rig", "Transform", nullptr);
    GameObject& hips = CreateGameObject("Hips", "Transform", nullptr);
    GameObject& spine = CreateGameObject("Spine", "Transform", nullptr);
    GameObject& leg = CreateGameObject("Leg", "Transform", nullptr);
    auto parent = [](GameObject& child, GameObject& father) {
        child.QueryComponent<Transform>()->SetParent(father.QueryComponent<Transform>(), false);
    };
    parent(prop, top);
    parent(rig, top);
    parent(hips, rig);
    // Spine is attached before Leg, which fixes the order of the children under Hips as the
    // opposite of the order in the id list below.
    parent(spine, hips);
    parent(leg, hips);

    // The first number of each node is the index of its parent: node 0 is the root with -1, node 1
    // hangs below it, and nodes 2 and 3 are both children of node 1. Parents come before their
    // children.
    animcore::SkeletonNode nodes[4] = {{-1, -1}, {0, -1}, {1, -1}, {1, -1}};
    // Listed Leg before Spine: the child search wraps around.
    uint32_t ids[4] = {0, GenericAnimationBindingCache::HashPath("Hips"), GenericAnimationBindingCache::HashPath("Hips/Leg"),
                       GenericAnimationBindingCache::HashPath("Hips/Spine")};
    animcore::Skeleton skeleton;
    skeleton.m_Count = 4;
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(ids);
    Transform& topTransform = *top.QueryComponent<Transform>();
    // The ids are hashes of paths relative to the skeleton's root, which itself has 0 for the
    // empty path. Seen from Rig all four match, whereas from Top the same transforms have paths
    // such as Rig/Hips, which are not in the list.
    EXPECT_EQ(rig.QueryComponent<Transform>(),
              GenericAnimationBindingCache::FindAvatarRoot(skeleton, nullptr, topTransform, true));

    // An optimised hierarchy: direct children matched by name.
    uint32_t names[4] = {GenericAnimationBindingCache::HashPath("Rig"), GenericAnimationBindingCache::HashPath("Spine"),
                         GenericAnimationBindingCache::HashPath("Leg"), GenericAnimationBindingCache::HashPath("Nope")};
    // Here the transform with the most direct children in the name list wins. Hips has two, Spine
    // and Leg; Top has only Rig; Rig has only Hips, which is not listed. Nope matches nothing and
    // does no harm.
    EXPECT_EQ(hips.QueryComponent<Transform>(),
              GenericAnimationBindingCache::FindAvatarRoot(skeleton, names, topTransform, false));

    // None of these ids is the hash of a path or name in the hierarchy, so no transform matches
    // and the result is null instead of a poor guess.
    uint32_t strangers[4] = {7, 8, 9, 10};
    skeleton.m_ID.Set(strangers);
    EXPECT_EQ(nullptr, GenericAnimationBindingCache::FindAvatarRoot(skeleton, strangers, topTransform, true));
}

TEST_F(GenericAnimationBindingCacheTest, PathStatesCombineWithSlashesFromTheEmptyPath)
{
    // 0xFFFFFFFF is the CRC state before any character, which stands for the empty path. The first
    // component is therefore added without a slash, and the second as "/Spine".
    uint32_t state = GenericAnimationBindingCache::AppendPathComponent(0xFFFFFFFFu, "Hips");
    state = GenericAnimationBindingCache::AppendPathComponent(state, "Spine");
    // The running state is not yet a hash; Crc32End turns it into one. Keeping it open lets a
    // child's path continue from its parent's state without hashing the whole string again.
    EXPECT_EQ(GenericAnimationBindingCache::HashPath("Hips/Spine"), Crc32End(state));
    // Attributes work the same way, but their parts are joined with a dot.
    uint32_t attribute = GenericAnimationBindingCache::AppendAttributeComponent(0xFFFFFFFFu, "m_LocalPosition");
    attribute = GenericAnimationBindingCache::AppendAttributeComponent(attribute, "x");
    EXPECT_EQ(GenericAnimationBindingCache::HashPath("m_LocalPosition.x"), Crc32End(attribute));
}
} // namespace
