/*
 * Binds the path hashes of an animation set to live transforms and component properties, writes
 * sampled values through those bindings and checks what arrives in the scene. A test builds a
 * small hierarchy, describes the wanted bindings in vectors, binds, writes from a value array and
 * destroys the bindings with the allocator that made them. Value slots are counted separately for
 * positions, rotations and scales, in list order, and most expected numbers follow from that.
 * Bindings also listen for destroyed objects, so several tests delete a target and write again.
 * The avatar fixture adds a skeleton, where human bones are left out of the generic bindings.
 */
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include <zlib.h>
#include "Runtime/Animation/AvatarSkeletonBinding.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "Tests/Runtime/Animation/animcore/AvatarTestSupport.h"

namespace
{
// Computes the expected hashes with zlib, independently of the engine's own CRC code, so that a
// mistake there can't cancel itself out. The terminating zero is not hashed.
uint32_t Crc(const char* text)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text), static_cast<uInt>(std::strlen(text))));
}

// Values for a fixed layout of positions and rotations in plain test memory.
struct TestValues
{
    std::vector<animcore::float3> positions;
    std::vector<animcore::float4> rotations;
    std::vector<animcore::float3> scales;
    animcore::ValueArray values;

    TestValues(size_t p, size_t r, size_t s) : positions(p), rotations(r), scales(s)
    {
        values.m_PositionCount = static_cast<uint32_t>(p);
        values.m_PositionValues.Set(positions.data());
        values.m_QuaternionCount = static_cast<uint32_t>(r);
        values.m_QuaternionValues.Set(rotations.data());
        values.m_ScaleCount = static_cast<uint32_t>(s);
        values.m_ScaleValues.Set(scales.data());
    }
};

class AnimatorGenericBindingsTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        // Drops a cache that may already exist before making a new one, so that no binding cached
        // earlier is seen by the test.
        DestroyGenericAnimationBindingCache();
        CreateGenericAnimationBindingCache();
    }
    void TearDown() override
    {
        // The cache goes before the base fixture is torn down, the reverse of the order in SetUp.
        DestroyGenericAnimationBindingCache();
        AnimationClipTest::TearDown();
    }
    // Root/a/b.
    void MakeHierarchy(const char* component = nullptr)
    {
        m_Root = CreateGameObject("Root", "Transform", component, nullptr).QueryComponent<Transform>();
        m_A = CreateGameObject("a", "Transform", nullptr).QueryComponent<Transform>();
        m_B = CreateGameObject("b", "Transform", component, nullptr).QueryComponent<Transform>();
        m_A->SetParent(m_Root, false);
        m_B->SetParent(m_A, false);
    }
    // The result borrows both vectors, so they must outlive it and must not grow after the call.
    // The first `varying` bindings take animated values; the ones after them take their values
    // from `constants`, in order.
    AnimationSetBindings Set(std::vector<AnimationSetTransformBinding>& list, int32_t varying,
                             std::vector<float>& constants)
    {
        AnimationSetBindings set{};
        set.transformBindingCount = static_cast<uint32_t>(list.size());
        set.transformBindings = list.data();
        set.varyingTransformCount = varying;
        set.constantTransformValueCount = static_cast<uint32_t>(constants.size());
        set.constantTransformValues = constants.data();
        return set;
    }

    // Binding and destroying have to use the same allocator, hence one for the whole fixture.
    animcore::memory::HeapAllocator m_Allocator{kMemAnimation};
    Transform* m_Root = nullptr;
    Transform* m_A = nullptr;
    Transform* m_B = nullptr;
};

TEST_F(AnimatorGenericBindingsTest, PathHashesAreTheCrcOfThePathBelowTheRoot)
{
    MakeHierarchy();
    dynamic_array<animcore::TransformHierarchyEntry> entries(kMemTempAlloc);
    animcore::CollectTransformHierarchy(*m_Root, Crc32Begin(), entries, nullptr, true);
    ASSERT_EQ(3u, entries.size());
    // The root's own name is not part of any path. Its hash is 0, its child is hashed as "a" and
    // the grandchild as "a/b", with the slash.
    EXPECT_EQ(0u, entries[0].pathHash);
    EXPECT_EQ(Crc("a"), entries[1].pathHash);
    EXPECT_EQ(Crc("a/b"), entries[2].pathHash);
    EXPECT_EQ(m_B, entries[2].transform);
    EXPECT_EQ(-1, entries[2].node);
}

TEST_F(AnimatorGenericBindingsTest, OfTwoTransformsWithOnePathTheFirstInWalkOrderIsBound)
{
    MakeHierarchy();
    // Parented after the first a, so it is the later sibling in the walk. Both have the path "a"
    // and hence the same hash.
    Transform* second = CreateGameObject("a", "Transform", nullptr).QueryComponent<Transform>();
    second->SetParent(m_Root, false);
    std::vector<AnimationSetTransformBinding> list = {{Crc("a"), 1}};
    std::vector<float> constants;
    AnimationSetBindings set = Set(list, 1, constants);
    animcore::AnimatorGenericBindings* bindings =
        animcore::BindGenericAnimation(set, *m_Root, nullptr, false, m_Allocator);
    ASSERT_NE(nullptr, bindings);
    ASSERT_EQ(1u, bindings->transformCount);
    EXPECT_EQ(m_A, bindings->transforms[0].transform);
    animcore::DestroyAnimatorGenericBindings(bindings, m_Allocator);
}

TEST_F(AnimatorGenericBindingsTest, ZeroRotationIsWrittenAsIdentityAndDestroyedTransformsAreSkipped)
{
    MakeHierarchy();
    // Kind 1 is a position and kind 2 a rotation. The rotation of a takes rotation slot 0, the
    // position of b position slot 0 and that of the root position slot 1, which is why
    // rootPositionIndex is 1 and rootRotationIndex -1.
    std::vector<AnimationSetTransformBinding> list = {{Crc("a"), 2}, {Crc("a/b"), 1}, {0, 1}};
    std::vector<float> constants;
    AnimationSetBindings set = Set(list, 3, constants);
    animcore::AnimatorGenericBindings* bindings =
        animcore::BindGenericAnimation(set, *m_Root, nullptr, false, m_Allocator);
    ASSERT_NE(nullptr, bindings);
    EXPECT_EQ(1, bindings->rootPositionIndex);
    EXPECT_EQ(-1, bindings->rootRotationIndex);

    TestValues values(2, 1, 0);
    values.rotations[0] = animcore::float4(0, 0, 0, 0);
    values.positions[0] = animcore::float3(1, 2, 3);
    values.positions[1] = animcore::float3(7, 0, 0);
    // The root is passed as the transform to leave out; its value is applied separately by
    // WriteRootTransform.
    animcore::WriteBoundTransforms(*bindings, values.values, m_Root, 0);
    const Quaternionf q = m_A->GetLocalRotation();
    EXPECT_EQ(0.0f, q.x);
    // An all-zero quaternion is no rotation, so the writer replaces it by the identity with w = 1.
    EXPECT_EQ(1.0f, q.w);
    EXPECT_EQ(3.0f, m_B->GetLocalPosition().z);
    EXPECT_EQ(0.0f, m_Root->GetLocalPosition().x); // excluded
    EXPECT_TRUE(animcore::WriteRootTransform(*bindings, values.values, *m_Root, false, 0));
    EXPECT_EQ(7.0f, m_Root->GetLocalPosition().x);
    // The first call moved the root and returned true. The same value again changes nothing and
    // returns false.
    EXPECT_FALSE(animcore::WriteRootTransform(*bindings, values.values, *m_Root, false, 0));

    // Destroying b clears its entry but keeps the entry's place, so a still reads its own slot in
    // the write that follows.
    DestroyObjectInternal(&m_B->GetGameObject());
    EXPECT_EQ(nullptr, bindings->transforms[1].transform);
    values.rotations[0] = animcore::float4(0, 0, 1, 0);
    animcore::WriteBoundTransforms(*bindings, values.values, nullptr, 0);
    EXPECT_EQ(1.0f, m_A->GetLocalRotation().z);
    animcore::DestroyAnimatorGenericBindings(bindings, m_Allocator);
    // Destroying the bindings has to remove their listeners from the surviving transforms; one
    // left behind would point at freed memory.
    EXPECT_TRUE(m_A->GetEventList().IsEmpty());
}

TEST_F(AnimatorGenericBindingsTest, UnchangedValuesRaiseNoChangeBits)
{
    MakeHierarchy();
    std::vector<AnimationSetTransformBinding> list = {{Crc("a"), 1}};
    std::vector<float> constants;
    AnimationSetBindings set = Set(list, 1, constants);
    animcore::AnimatorGenericBindings* bindings =
        animcore::BindGenericAnimation(set, *m_Root, nullptr, false, m_Allocator);
    TestValues values(1, 0, 0);
    values.positions[0] = animcore::float3(0, 4, 0);
    animcore::WriteBoundTransforms(*bindings, values.values, nullptr, 0);
    const TransformAccess access = m_A->GetTransformAccess();
    // The first write really moved a, so its marks are cleared by hand. Any bit found after the
    // identical second write must come from that write.
    access.hierarchy->systemChanged[access.index] = 0;
    access.hierarchy->combinedSystemChanged = 0;
    animcore::WriteBoundTransforms(*bindings, values.values, nullptr, 0);
    EXPECT_EQ(0u, access.hierarchy->systemChanged[access.index]);
    EXPECT_EQ(0u, access.hierarchy->combinedSystemChanged);
    animcore::DestroyAnimatorGenericBindings(bindings, m_Allocator);
}

// A rig longer than the writer's run of looked-up transforms, with every kind, a destroyed bone and
// the excluded root among them: each bone gets its own slot's value.
TEST_F(AnimatorGenericBindingsTest, LongChainsWriteEveryBoneFromItsOwnSlot)
{
    // Kinds repeat as position, rotation, scale along a single chain. Of bones 0 to 36, 13 have a
    // position, 12 a rotation and 12 a scale.
    constexpr int kBones = 37;
    m_Root = CreateGameObject("Root", "Transform", nullptr).QueryComponent<Transform>();
    std::vector<Transform*> bones;
    std::vector<AnimationSetTransformBinding> list = {{0, animcore::kBindTransformPosition}};
    std::string path;
    Transform* parent = m_Root;
    for (int i = 0; i < kBones; ++i)
    {
        const std::string name = "t" + std::to_string(i);
        // Every name after the first is preceded by a slash, so bone 2 is hashed as "t0/t1/t2".
        path += (i == 0 ? "" : "/") + name;
        Transform* bone = CreateGameObject(name.c_str(), "Transform", nullptr).QueryComponent<Transform>();
        bone->SetParent(parent, false);
        bones.push_back(bone);
        parent = bone;
        list.push_back({Crc(path.c_str()), static_cast<uint32_t>(1 + i % 3)});
    }
    std::vector<float> constants;
    AnimationSetBindings set = Set(list, static_cast<int32_t>(list.size()), constants);
    animcore::AnimatorGenericBindings* bindings =
        animcore::BindGenericAnimation(set, *m_Root, nullptr, false, m_Allocator);
    ASSERT_NE(nullptr, bindings);
    ASSERT_EQ(list.size(), bindings->transformCount);
    // Bone 36 is the leaf of the chain, so no other bone is lost with it. It goes after the
    // binding was made, which leaves an empty entry in the list that the writer has to step over.
    DestroyObjectInternal(&bones[kBones - 1]->GetGameObject());
    bones.pop_back();

    // One slot per binding, including the destroyed bone's: 1 + 39 / 3 = 14 positions with the
    // root's, 38 / 3 = 12 rotations and 37 / 3 = 12 scales.
    TestValues values(1 + (kBones + 2) / 3, (kBones + 1) / 3, kBones / 3);
    for (size_t i = 0; i < values.positions.size(); ++i)
        values.positions[i] = animcore::float3(static_cast<float>(i) + 1.0f, 0, 0);
    for (size_t i = 0; i < values.rotations.size(); ++i)
        values.rotations[i] = animcore::float4(std::sin(0.1f * static_cast<float>(i + 1)), 0, 0,
                                               std::cos(0.1f * static_cast<float>(i + 1)));
    // Starts at 2 because an untouched transform has scale 1, which would otherwise pass for slot
    // 0.
    for (size_t i = 0; i < values.scales.size(); ++i)
        values.scales[i] = animcore::float3(static_cast<float>(i) + 2.0f, 1, 1);
    animcore::WriteBoundTransforms(*bindings, values.values, m_Root, 0);

    EXPECT_EQ(0.0f, m_Root->GetLocalPosition().x) << "excluded";
    for (int i = 0; i < static_cast<int>(bones.size()); ++i)
    {
        SCOPED_TRACE(i);
        // The root takes position slot 0; bone i is the (i / 3)-th of its kind after it.
        const int slot = i / 3;
        switch (i % 3)
        {
        case 0: EXPECT_EQ(static_cast<float>(slot + 1) + 1.0f, bones[i]->GetLocalPosition().x); break;
        case 1: EXPECT_FLOAT_EQ(std::sin(0.1f * static_cast<float>(slot + 1)), bones[i]->GetLocalRotation().x); break;
        default: EXPECT_EQ(static_cast<float>(slot) + 2.0f, bones[i]->GetLocalScale().x); break;
        }
    }
    animcore::DestroyAnimatorGenericBindings(bindings, m_Allocator);
}

// The writes of one batch are marked as if each were marked on its own: the same change bits on
// every node, the same combined bits and the same change count, whatever the order of parents and
// children, with several kinds on one node, and in a hierarchy too large to gather its marks.
TEST_F(AnimatorGenericBindingsTest, ABatchOfWritesMarksAsTheWritesOneByOne)
{
    struct Write
    {
        const char* path;
        uint32_t kind;
    };
    struct Case
    {
        const char* name;
        std::vector<Write> writes;
        // Adding 70 leaves to the seven nodes takes the tree past 64 nodes; with 0 it stays well
        // below.
        int extraLeaves;
    };
    const Case cases[] = {
        {"parents first", {{"a", 1}, {"a/d", 1}, {"a/d/e", 1}, {"b", 2}}, 0},
        {"children first", {{"a/d/e", 1}, {"a/d", 2}, {"a", 3}, {"b/f", 1}}, 0},
        {"every kind on one node", {{"a", 1}, {"a", 2}, {"a", 3}, {"a/c", 2}}, 0},
        {"large hierarchy", {{"a", 1}, {"a/d", 2}, {"a/d/e", 3}, {"b", 1}}, 70},
    };
    // A bit that none of the hierarchy's own masks below uses. Both ways of writing receive it, so
    // the comparison also covers the extra bits a caller passes in.
    const uint64_t kExtra = uint64_t(1) << 6;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Root/{a/{c, d/e}, b/f}, and leaves under b to grow it.
        struct Tree
        {
            Transform* root;
            std::vector<std::pair<std::string, Transform*>> nodes;
            Transform* Find(const std::string& path) const
            {
                for (const auto& node : nodes)
                    if (node.first == path)
                        return node.second;
                return nullptr;
            }
        };
        // Called twice per case to give two trees with the same layout. Nodes are created in the
        // same order each time, which the index-by-index comparison at the end relies on.
        const auto build = [&c]() {
            Tree tree;
            tree.root = CreateGameObject("Root", "Transform", nullptr).QueryComponent<Transform>();
            // Parents are listed before their children, since Find must already know the parent
            // when a child is attached.
            const char* paths[] = {"a", "a/c", "a/d", "a/d/e", "b", "b/f"};
            for (const char* path : paths)
            {
                const std::string full(path);
                const size_t slash = full.rfind('/');
                Transform* parent = slash == std::string::npos ? tree.root : tree.Find(full.substr(0, slash));
                // For a path without a slash, rfind returns npos and npos + 1 wraps to 0, so the
                // whole string is the name. For "a/d/e" the parent is "a/d" and the name "e".
                Transform* t = CreateGameObject(full.substr(slash + 1).c_str(), "Transform", nullptr)
                                   .QueryComponent<Transform>();
                t->SetParent(parent, false);
                tree.nodes.emplace_back(full, t);
            }
            for (int i = 0; i < c.extraLeaves; ++i)
                CreateGameObject("leaf", "Transform", nullptr).QueryComponent<Transform>()->SetParent(tree.Find("b"),
                                                                                                    false);
            TransformHierarchy& h = *tree.root->GetTransformAccess().hierarchy;
            // Each kind of change gets a bit of its own, so marking a rotation as a position, or a
            // child as its parent, would show in the comparison.
            h.selfLocalSystems = uint64_t(1) << 1;
            h.globalTSystems = uint64_t(1) << 2;
            h.globalRSystems = uint64_t(1) << 3;
            h.globalSSystems = uint64_t(1) << 4;
            for (uint32_t i = 0; i < h.capacity; ++i)
            {
                // With every system interested in every node, no mark is filtered out. The bits
                // raised while building are then cleared, so that only the writes under test leave
                // any.
                h.systemInterested[i] = ~uint64_t(0);
                h.systemChanged[i] = 0;
            }
            h.combinedSystemChanged = 0;
            return tree;
        };
        Tree batched = build();
        Tree single = build();
        TransformHierarchy& hb = *batched.root->GetTransformAccess().hierarchy;
        TransformHierarchy& hs = *single.root->GetTransformAccess().hierarchy;
        // Confirms that the large case really crosses the limit of 64 and the others don't;
        // otherwise a case could silently test the wrong path.
        ASSERT_EQ(c.extraLeaves > 0, hb.capacity > 64u);

        std::vector<AnimationSetTransformBinding> list;
        // The number of writes is an upper bound for each kind, so unused slots may remain at the
        // end.
        TestValues values(c.writes.size(), c.writes.size(), c.writes.size());
        uint32_t counts[3] = {0, 0, 0};
        const uint64_t batchedEpoch = hb.changeEpoch;
        const uint64_t singleEpoch = hs.changeEpoch;
        for (const Write& w : c.writes)
        {
            list.push_back({Crc(w.path), w.kind});
            // k is the one-based number of this write among those of its kind, and its value goes
            // in slot k - 1. In "children first", the position of b/f is the second one: k is 2
            // and the slot 1, matching the slot the binding list gives it.
            const float k = static_cast<float>(counts[w.kind - 1]++) + 1.0f;
            Transform& t = *single.Find(w.path);
            // The assignment inside the call stores the value for the batch and writes it to the
            // single tree at once, so the two trees can't be given different numbers.
            if (w.kind == 1)
                animcore::WriteLocalPosition(t, values.positions[counts[0] - 1] = animcore::float3(k, 2, 3), kExtra);
            else if (w.kind == 2)
                animcore::WriteLocalRotation(
                    t, values.rotations[counts[1] - 1] = animcore::float4(std::sin(0.1f * k), 0, 0, std::cos(0.1f * k)),
                    kExtra);
            else
                animcore::WriteLocalScale(t, values.scales[counts[2] - 1] = animcore::float3(k + 1, 1, 1), kExtra);
        }
        std::vector<float> constants;
        AnimationSetBindings set = Set(list, static_cast<int32_t>(list.size()), constants);
        animcore::AnimatorGenericBindings* bindings =
            animcore::BindGenericAnimation(set, *batched.root, nullptr, false, m_Allocator);
        ASSERT_NE(nullptr, bindings);
        animcore::WriteBoundTransforms(*bindings, values.values, nullptr, kExtra);

        EXPECT_EQ(hs.combinedSystemChanged, hb.combinedSystemChanged);
        // The two hierarchies may start from different counts, so the increases are compared, not
        // the totals.
        EXPECT_EQ(hs.changeEpoch - singleEpoch, hb.changeEpoch - batchedEpoch);
        ASSERT_EQ(hs.deepChildCount[0], hb.deepChildCount[0]);
        // Follows the hierarchy's own order from node 0, with deepChildCount[0] as the number of
        // nodes to visit. One index serves both trees because they were built alike.
        for (int32_t i = 0, n = 0; n < static_cast<int32_t>(hs.deepChildCount[0]); ++n, i = hs.nextIndices[i])
            EXPECT_EQ(hs.systemChanged[i], hb.systemChanged[i]) << "node " << n;
        // Guards against two trees that agree because neither was marked. In "every kind on one
        // node" this node isn't written itself; its bits come down from a.
        EXPECT_NE(0u, hb.systemChanged[batched.Find("a/d/e")->GetTransformAccess().index]);
        animcore::DestroyAnimatorGenericBindings(bindings, m_Allocator);
        // Both trees go before the next case builds its own.
        DestroyObjectInternal(&batched.root->GetGameObject());
        DestroyObjectInternal(&single.root->GetGameObject());
    }
}

TEST_F(AnimatorGenericBindingsTest, TrailingBindingsThatShowTheirConstantAreTrimmed)
{
    MakeHierarchy();
    m_A->SetLocalPosition(Vector3f(1, 0, 0));
    m_B->SetLocalPosition(Vector3f(0, 2, 0));
    // One varying binding, then a and b positions with constants: a differs, b already matches.
    std::vector<AnimationSetTransformBinding> list = {{0, 1}, {Crc("a"), 1}, {Crc("a/b"), 1}};
    // Three floats for each constant position. The y of b is 2.000001 against 2 in the scene,
    // which still has to count as equal, so the match is made with a tolerance.
    std::vector<float> constants = {5, 0, 0, 0, 2.000001f, 0};
    AnimationSetBindings set = Set(list, 1, constants);
    animcore::AnimatorGenericBindings* trimmed =
        animcore::BindGenericAnimation(set, *m_Root, nullptr, true, m_Allocator);
    // b matches and is cut off the end; a has x = 1 against 5, so it stays together with the
    // varying root binding. The flag stays false as long as a constant binding remains.
    EXPECT_EQ(2u, trimmed->transformCount);
    EXPECT_FALSE(trimmed->trimmed);
    animcore::DestroyAnimatorGenericBindings(trimmed, m_Allocator);
    // The set points at this vector, so changing the number here is enough. Now both constants
    // match and only the varying binding is left, which is never trimmed.
    constants[0] = 1.0f;
    animcore::AnimatorGenericBindings* all = animcore::BindGenericAnimation(set, *m_Root, nullptr, true, m_Allocator);
    EXPECT_EQ(1u, all->transformCount);
    EXPECT_TRUE(all->trimmed);
    animcore::DestroyAnimatorGenericBindings(all, m_Allocator);
}

TEST_F(AnimatorGenericBindingsTest, PropertiesBindOnTheTransformOfTheirPathAndDefaultsAndWritesGoThere)
{
    MakeHierarchy("SpriteRenderer");
    SpriteRenderer& rootRenderer = *m_Root->GetGameObject().QueryComponent<SpriteRenderer>();
    SpriteRenderer& childRenderer = *m_B->GetGameObject().QueryComponent<SpriteRenderer>();
    ColorRGBAf color = childRenderer.GetColor();
    // A red value other than the renderer's usual 1 shows that the default was read from this
    // object in the scene.
    color.r = 0.25f;
    childRenderer.SetColor(color);

    GenericAnimationBindingCache& cache = *GetGenericAnimationBindingCache();
    std::vector<animcore::GenericBinding> floats(2);
    cache.CreateGenericBinding("a/b", &TypeRecords::SpriteRenderer, 0, "m_Color.r", false, floats[0]);
    // No transform has this path. The binding keeps its slot but comes back unbound, and is not
    // treated as an error.
    cache.CreateGenericBinding("a/missing", &TypeRecords::SpriteRenderer, 0, "m_Color.g", false, floats[1]);
    AvatarTestStore store;
    animcore::AnimationSetClipTable table{};
    // Two float values and no others, one for each property binding. The layout decides how large
    // the array of bound values is.
    table.valueArrayConstant = const_cast<animcore::ValueArrayConstant*>(&store.MakeLayout(0, 0, 0, 2, 0));
    AnimationSetBindings set{};
    set.genericBindingCount = 2;
    set.genericBindings = floats.data();
    set.clipTable = &table;

    animcore::AnimatorGenericBindings* bindings =
        animcore::BindGenericAnimation(set, *m_Root, nullptr, false, m_Allocator);
    ASSERT_NE(nullptr, bindings);
    EXPECT_EQ(&childRenderer, bindings->floats[0].targetObject);
    EXPECT_EQ(kUnbound, bindings->floats[1].bindType);
    animcore::ValueArray& values = *bindings->boundValues.values;
    ASSERT_EQ(2u, values.m_FloatCount);
    EXPECT_EQ(0.25f, values.m_FloatValues[0]);

    values.m_FloatValues[0] = 0.75f;
    animcore::WriteBoundFloats(*bindings, values);
    EXPECT_EQ(0.75f, childRenderer.GetColor().r);
    // The root has a renderer too, and its unchanged red shows that the path, not just the type,
    // chose the target.
    EXPECT_EQ(1.0f, rootRenderer.GetColor().r);

    // The renderer goes; its binding is forgotten and the next write skips it.
    DestroyObjectInternal(&childRenderer);
    EXPECT_EQ(kUnbound, bindings->floats[0].bindType);
    animcore::WriteBoundFloats(*bindings, values);
    animcore::DestroyAnimatorGenericBindings(bindings, m_Allocator);
}

// Root/Hips/Spine and Root/Prop, with a two-bone human skeleton on Hips and Spine.
class AvatarBindingTest : public AnimatorGenericBindingsTest
{
protected:
    void SetUp() override
    {
        AnimatorGenericBindingsTest::SetUp();
        m_Root = CreateGameObject("Root", "Transform", nullptr).QueryComponent<Transform>();
        m_Hips = CreateGameObject("Hips", "Transform", nullptr).QueryComponent<Transform>();
        m_Spine = CreateGameObject("Spine", "Transform", nullptr).QueryComponent<Transform>();
        m_Prop = CreateGameObject("Prop", "Transform", nullptr).QueryComponent<Transform>();
        m_Hips->SetParent(m_Root, false);
        m_Spine->SetParent(m_Hips, false);
        m_Prop->SetParent(m_Root, false);
        m_Spine->SetLocalPosition(Vector3f(0, 0.5f, 0));

        // The first list holds parent indices: node 1 is Hips below the root, 2 Spine below Hips,
        // 3 Prop below the root and 4 Tip below Prop. Each hash covers the full path. The scene
        // has no Tip, and the human skeleton names just Hips and Spine.
        animcore::Skeleton& avatarSkeleton = m_Store.MakeSkeleton(
            {-1, 0, 1, 0, 3}, {0, Crc("Hips"), Crc("Hips/Spine"), Crc("Prop"), Crc("Prop/Tip")});
        animcore::Skeleton& humanSkeleton = m_Store.MakeSkeleton({-1, 0}, {Crc("Hips"), Crc("Hips/Spine")});
        m_Human.m_Skeleton.Set(&humanSkeleton);
        m_Pose = &m_Store.MakePose(5);
        m_Avatar = animcore::CreateAvatarConstant(&avatarSkeleton, m_Pose, nullptr, &m_Human, nullptr, -1,
                                                  animcore::XformIdentity(), m_Allocator);
    }
    void TearDown() override
    {
        // Destroyed while the allocator, the skeleton store and the human constant, all fixture
        // members, still exist.
        animcore::DestroyAvatarConstant(m_Avatar, m_Allocator);
        AnimatorGenericBindingsTest::TearDown();
    }

    AvatarTestStore m_Store;
    animcore::HumanConstant m_Human;
    animcore::AvatarConstant* m_Avatar = nullptr;
    animcore::SkeletonPose* m_Pose = nullptr;
    Transform* m_Hips = nullptr;
    Transform* m_Spine = nullptr;
    Transform* m_Prop = nullptr;
};

TEST_F(AvatarBindingTest, TheHumanChainIsBoundAndPosesWriteBackFromTheFirstNode)
{
    animcore::AvatarSkeletonBinding* binding = animcore::BindAvatarSkeleton(*m_Root, m_Avatar, m_Allocator);
    ASSERT_NE(nullptr, binding);
    // One entry for each skeleton node, bound or not, so a node index can be used directly.
    ASSERT_EQ(5u, binding->nodeCount);
    EXPECT_EQ(m_Root, binding->transforms[0]);
    EXPECT_EQ(m_Hips, binding->transforms[1]);
    EXPECT_EQ(m_Spine, binding->transforms[2]);
    EXPECT_EQ(nullptr, binding->transforms[3]); // no human bone needs it
    EXPECT_EQ(m_Root->GetGameObject().GetInstanceID(), binding->rootGameObjectID);
    // Binding also reads the current scene into the pose; 0.5 is the height SetUp gave Spine.
    EXPECT_EQ(0.5f, binding->pose->m_X[2].t.y);

    std::vector<animcore::xform> written(5, animcore::XformIdentity());
    written[1].t = animcore::float3(9, 0, 0);
    written[2].t = animcore::float3(0, 2, 0);
    written[2].q = animcore::float4(0, 0, 0, 0);
    animcore::SkeletonPose pose;
    pose.m_Count = 5;
    pose.m_X.Set(written.data());
    // Starts at node 2, so the 9 stored for Hips is not applied yet, while Spine gets its position
    // and, for its zero quaternion, the identity.
    animcore::WriteSkeletonPoseToTransforms(*binding, pose, 2, 0);
    EXPECT_EQ(0.0f, m_Hips->GetLocalPosition().x);
    EXPECT_EQ(2.0f, m_Spine->GetLocalPosition().y);
    EXPECT_EQ(1.0f, m_Spine->GetLocalRotation().w);

    DestroyObjectInternal(&m_Spine->GetGameObject());
    EXPECT_EQ(nullptr, binding->transforms[2]);
    // Starting at node 0 now reaches Hips. The entry of the destroyed Spine and the empty ones of
    // Prop and Tip are stepped over.
    animcore::WriteSkeletonPoseToTransforms(*binding, pose, 0, 0);
    EXPECT_EQ(9.0f, m_Hips->GetLocalPosition().x);
    animcore::DestroyAvatarSkeletonBinding(binding, m_Allocator);
    EXPECT_TRUE(m_Hips->GetEventList().IsEmpty());
}

TEST_F(AvatarBindingTest, HumanBonesAreLeftToTheHumanPoseAndNodesLearnTheirValueSlots)
{
    // Spine and Prop positions, then the Prop rotation: the Spine is a human bone.
    std::vector<AnimationSetTransformBinding> list = {{Crc("Hips/Spine"), 1}, {Crc("Prop"), 1}, {Crc("Prop"), 2}};
    std::vector<float> constants;
    AnimationSetBindings set = Set(list, 3, constants);
    animcore::AnimationSetClipTable table{};
    table.valueArrayConstant = const_cast<animcore::ValueArrayConstant*>(&m_Store.MakeLayout(2, 1, 0, 0, 0));
    set.clipTable = &table;
    m_Prop->SetLocalPosition(Vector3f(3, 0, 0));

    animcore::AnimatorGenericBindings* bindings =
        animcore::BindGenericAnimation(set, *m_Root, m_Avatar, false, m_Allocator);
    ASSERT_NE(nullptr, bindings);
    // The human bone keeps its entry, without a transform. Removing it would shift the entries
    // after it.
    EXPECT_EQ(nullptr, bindings->transforms[0].transform);
    EXPECT_EQ(m_Prop, bindings->transforms[1].transform);
    const animcore::AnimatorBoundValues& bound = bindings->boundValues;
    ASSERT_EQ(5u, bound.nodeCount);
    // Prop's position uses slot 1 because Spine still takes slot 0 of the layout, while its
    // rotation is the first of its kind and uses 0. Node 2 gets no slot, as Spine is posed as a
    // human bone.
    EXPECT_EQ(1, bound.nodeBindings[3].positionIndex);
    EXPECT_EQ(0, bound.nodeBindings[3].rotationIndex);
    EXPECT_EQ(-1, bound.nodeBindings[3].scaleIndex);
    EXPECT_EQ(-1, bound.nodeBindings[2].positionIndex);
    // Prop's default comes from the scene, into the same slot that nodeBindings gives for it.
    EXPECT_EQ(3.0f, bound.values->m_PositionValues[1].x);
    animcore::DestroyAnimatorGenericBindings(bindings, m_Allocator);
    EXPECT_TRUE(m_Prop->GetEventList().IsEmpty());
}
TEST_F(AvatarBindingTest, AnOptimisedHierarchyBindsItsExposedTransformsThroughTheSkeleton)
{
    // Only the exposed transforms exist, as children of the root, found by their own names.
    std::vector<uint32_t> names = {0, Crc("Hips"), Crc("Spine"), Crc("Prop"), Crc("Tip")};
    m_Avatar->m_AuxiliaryCount = static_cast<uint32_t>(names.size());
    m_Avatar->m_AuxiliaryArray.Set(names.data());
    // Prop is not scaled in the scene, so a default of 2 further down can only come from this
    // pose.
    m_Pose->m_X[3].s = animcore::float3(2, 2, 2);
    Transform& flat = *CreateGameObject("Flat", "Transform", nullptr).QueryComponent<Transform>();
    for (const char* name : {"Spine", "Prop"})
        CreateGameObject(name, "Transform", nullptr).QueryComponent<Transform>()->SetParent(&flat, false);
    Transform& tip = *CreateGameObject("Tip", "Transform", "SpriteRenderer", nullptr).QueryComponent<Transform>();
    tip.SetParent(&flat, false);
    tip.GetGameObject().QueryComponent<SpriteRenderer>()->SetColor(ColorRGBAf(0.75f, 0, 0, 1));

    animcore::AvatarSkeletonBinding* exposed = animcore::BindExposedTransforms(flat, m_Avatar, m_Allocator);
    ASSERT_NE(nullptr, exposed);
    // Root and Hips have no child under Flat to match, so three of the five names are found. The
    // entries are Spine, Prop and Tip, the first of them with node 2.
    ASSERT_EQ(3u, exposed->exposedCount);
    EXPECT_EQ(2, exposed->exposed[0].node);
    EXPECT_EQ(&tip, exposed->exposed[2].transform);
    EXPECT_EQ(nullptr, exposed->pose);

    // A scale on Prop reaches Tip below it but not the human Spine; the property finds Tip
    // through its skeleton path.
    std::vector<AnimationSetTransformBinding> list = {{Crc("Prop"), 3}};
    std::vector<float> constants;
    AnimationSetBindings set = Set(list, 1, constants);
    std::vector<animcore::GenericBinding> floats(1);
    GetGenericAnimationBindingCache()->CreateGenericBinding("Prop/Tip", &TypeRecords::SpriteRenderer, 0, "m_Color.r",
                                                            false, floats[0]);
    set.genericBindingCount = 1;
    set.genericBindings = floats.data();
    animcore::AnimationSetClipTable table{};
    table.valueArrayConstant = const_cast<animcore::ValueArrayConstant*>(&m_Store.MakeLayout(0, 0, 1, 1, 0));
    set.clipTable = &table;
    animcore::AnimatorGenericBindings* bindings =
        animcore::BindGenericAnimationOptimized(set, flat, *m_Avatar, *exposed, false, m_Allocator);
    ASSERT_NE(nullptr, bindings);
    // Transform values travel through the skeleton's nodes in this mode, so none of the scene's
    // transforms is bound directly.
    EXPECT_EQ(0u, bindings->transformCount);
    ASSERT_EQ(3u, bindings->exposedCount);
    // The flags are per exposed transform: Spine is not below Prop and gets 0, Prop is scaled
    // itself and Tip inherits the scale.
    EXPECT_EQ(0, bindings->exposedScaled[0]);
    EXPECT_EQ(1, bindings->exposedScaled[1]);
    EXPECT_EQ(1, bindings->exposedScaled[2]);
    EXPECT_EQ(tip.GetGameObject().QueryComponent<SpriteRenderer>(), bindings->floats[0].targetObject);
    EXPECT_EQ(2.0f, bindings->boundValues.values->m_ScaleValues[0].x); // the default from the avatar's pose
    EXPECT_EQ(0.75f, bindings->boundValues.values->m_FloatValues[0]) << "the property's from the scene";

    // Trimming reads the avatar's pose: a constant scale of (2, 2, 2) on Prop needs no binding.
    std::vector<float> poseScale = {2, 2, 2};
    // With 0 varying bindings the scale is a constant, and it equals the pose. The binding is
    // dropped and the values keep no scale slot.
    AnimationSetBindings constantSet = Set(list, 0, poseScale);
    constantSet.clipTable = &table;
    animcore::AnimatorGenericBindings* trimmed =
        animcore::BindGenericAnimationOptimized(constantSet, flat, *m_Avatar, *exposed, true, m_Allocator);
    ASSERT_NE(nullptr, trimmed);
    EXPECT_TRUE(trimmed->trimmed);
    EXPECT_EQ(0u, trimmed->boundValues.values->m_ScaleCount);
    animcore::DestroyAnimatorGenericBindings(trimmed, m_Allocator);

    // One deletion has to reach two independent holders, the exposed list and the property
    // binding.
    DestroyObjectInternal(&tip.GetGameObject());
    EXPECT_EQ(nullptr, exposed->exposed[2].transform);
    EXPECT_EQ(kUnbound, bindings->floats[0].bindType);
    // The bindings were made from the exposed transforms, so they are destroyed first.
    animcore::DestroyAnimatorGenericBindings(bindings, m_Allocator);
    animcore::DestroyAvatarSkeletonBinding(exposed, m_Allocator);
}
} // namespace
