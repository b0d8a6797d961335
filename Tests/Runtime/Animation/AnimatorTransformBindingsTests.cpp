/*
 * Checks how animation values reach the transforms of a small three-level hierarchy. The fixture
 * builds the hierarchy, a test lists path hashes together with the kind of value each one binds,
 * and BindTransforms resolves that list against the root. Values then go from the arrays in
 * TestValues through WriteBoundTransforms, or through WriteRootTransform for the root, and are
 * read back from the transforms. The binding set and the value array refer to vectors owned by the
 * test, so those vectors must stay alive and keep their size while in use.
 */
#include "Runtime/Animation/AnimatorTransformBindings.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include <zlib.h>
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"

namespace
{
// Hashes the characters without the terminating zero. Going straight to zlib gives an expected
// value that is not computed by the collecting code under test.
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

    // The vectors already have their final size when the body runs. Resizing one afterwards would
    // leave values referring to freed storage.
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

class AnimatorTransformBindingsTest : public AnimationClipTest
{
protected:
    // Root/a/b.
    void MakeHierarchy()
    {
        GameObject& root = CreateGameObject("Root", "Transform", nullptr);
        GameObject& a = CreateGameObject("a", "Transform", nullptr);
        GameObject& b = CreateGameObject("b", "Transform", nullptr);
        m_Root = root.QueryComponent<Transform>();
        m_A = a.QueryComponent<Transform>();
        m_B = b.QueryComponent<Transform>();
        m_A->SetParent(m_Root, false);
        m_B->SetParent(m_A, false);
    }
    // The first "varying" bindings take animated values and the later ones take theirs from
    // constants. The result borrows both vectors, so they must outlive every use of it.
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

    animcore::memory::HeapAllocator m_Allocator{kMemAnimation};
    Transform* m_Root = nullptr;
    Transform* m_A = nullptr;
    Transform* m_B = nullptr;
};

TEST_F(AnimatorTransformBindingsTest, PathHashesAreTheCrcOfThePathBelowTheRoot)
{
    MakeHierarchy();
    dynamic_array<animcore::TransformHierarchyEntry> entries(kMemTempAlloc);
    animcore::CollectTransformHierarchy(*m_Root, Crc32Begin(), entries, nullptr, true);
    ASSERT_EQ(3u, entries.size());
    // The root's own path is empty and hashes to 0, which is how the binding lists below name the
    // root.
    EXPECT_EQ(0u, entries[0].pathHash);
    EXPECT_EQ(Crc("a"), entries[1].pathHash);
    EXPECT_EQ(Crc("a/b"), entries[2].pathHash);
    EXPECT_EQ(m_B, entries[2].transform);
    EXPECT_EQ(-1, entries[2].node);
}

TEST_F(AnimatorTransformBindingsTest, ZeroRotationIsWrittenAsIdentityAndDestroyedTransformsAreSkipped)
{
    MakeHierarchy();
    // Kind 2 binds a rotation and kind 1 a position. Values are counted per kind in list order, so
    // a reads rotations[0], b reads positions[0] and the root reads positions[1].
    std::vector<AnimationSetTransformBinding> list = {{Crc("a"), 2}, {Crc("a/b"), 1}, {0, 1}};
    std::vector<float> constants;
    AnimationSetBindings set = Set(list, 3, constants);
    animcore::AnimatorTransformBindings* bindings = animcore::BindTransforms(set, *m_Root, nullptr, false, m_Allocator);
    ASSERT_NE(nullptr, bindings);
    // The index counts positions only: the root is third in the list but second among the
    // positions, hence 1. No rotation is bound to the root, hence -1.
    EXPECT_EQ(1, bindings->rootPositionIndex);
    EXPECT_EQ(-1, bindings->rootRotationIndex);

    TestValues values(2, 1, 0);
    // A quaternion of length zero cannot be normalised, so the write has to replace it with (0, 0,
    // 0, 1).
    values.rotations[0] = animcore::float4(0, 0, 0, 0);
    values.positions[0] = animcore::float3(1, 2, 3);
    values.positions[1] = animcore::float3(7, 0, 0);
    animcore::WriteBoundTransforms(*bindings, values.values, m_Root, 0);
    const Quaternionf q = m_A->GetLocalRotation();
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(1.0f, q.w);
    EXPECT_EQ(3.0f, m_B->GetLocalPosition().z);
    EXPECT_EQ(0.0f, m_Root->GetLocalPosition().x); // excluded
    // The result tells whether the root changed. The first call moves x from 0 to 7 and the repeat
    // finds 7 already there.
    EXPECT_TRUE(animcore::WriteRootTransform(*bindings, values.values, *m_Root, false, 0));
    EXPECT_EQ(7.0f, m_Root->GetLocalPosition().x);
    EXPECT_FALSE(animcore::WriteRootTransform(*bindings, values.values, *m_Root, false, 0));

    // The bindings outlive b. Its entry is cleared on destruction, so the next write must pass
    // over entry 1 and still reach a.
    DestroyObjectInternal(&m_B->GetGameObject());
    EXPECT_EQ(nullptr, bindings->bound[1].transform);
    values.rotations[0] = animcore::float4(0, 0, 1, 0);
    animcore::WriteBoundTransforms(*bindings, values.values, nullptr, 0);
    EXPECT_EQ(1.0f, m_A->GetLocalRotation().z);
    animcore::DestroyTransformBindings(bindings, m_Allocator);
    // No registration may stay behind on a transform that outlives the bindings.
    EXPECT_TRUE(m_A->GetEventList().IsEmpty());
}

TEST_F(AnimatorTransformBindingsTest, UnchangedValuesRaiseNoChangeBits)
{
    MakeHierarchy();
    std::vector<AnimationSetTransformBinding> list = {{Crc("a"), 1}};
    std::vector<float> constants;
    AnimationSetBindings set = Set(list, 1, constants);
    animcore::AnimatorTransformBindings* bindings = animcore::BindTransforms(set, *m_Root, nullptr, false, m_Allocator);
    TestValues values(1, 0, 0);
    values.positions[0] = animcore::float3(0, 4, 0);
    animcore::WriteBoundTransforms(*bindings, values.values, nullptr, 0);
    const TransformAccess access = m_A->GetTransformAccess();
    // Clears what the setup and the first write left in the transform's own mask and in the
    // combined one, so any bit seen afterwards comes from the second write.
    access.hierarchy->systemChanged[access.index] = 0;
    access.hierarchy->combinedSystemChanged = 0;
    animcore::WriteBoundTransforms(*bindings, values.values, nullptr, 0);
    EXPECT_EQ(0u, access.hierarchy->systemChanged[access.index]);
    EXPECT_EQ(0u, access.hierarchy->combinedSystemChanged);
    animcore::DestroyTransformBindings(bindings, m_Allocator);
}

TEST_F(AnimatorTransformBindingsTest, TrailingBindingsThatShowTheirConstantAreTrimmed)
{
    MakeHierarchy();
    m_A->SetLocalPosition(Vector3f(1, 0, 0));
    m_B->SetLocalPosition(Vector3f(0, 2, 0));
    // One varying binding, then a and b positions with constants: a differs, b already matches.
    std::vector<AnimationSetTransformBinding> list = {{0, 1}, {Crc("a"), 1}, {Crc("a/b"), 1}};
    // Each constant position takes three floats: a gets (5, 0, 0) and b gets (0, 2.000001, 0). The
    // latter differs from b's y of 2 as a float, so matching has to allow a small tolerance.
    std::vector<float> constants = {5, 0, 0, 0, 2.000001f, 0};
    AnimationSetBindings set = Set(list, 1, constants);
    animcore::AnimatorTransformBindings* trimmed = animcore::BindTransforms(set, *m_Root, nullptr, true, m_Allocator);
    // b is dropped from the end, leaving the varying binding and a. The flag stays false because
    // a, at x 1 instead of 5, still needs its constant.
    EXPECT_EQ(2u, trimmed->count);
    EXPECT_FALSE(trimmed->trimmed);
    animcore::DestroyTransformBindings(trimmed, m_Allocator);
    // The set points into this vector, so the next bind sees the new value without rebuilding the
    // set. Now a matches too, and only the varying binding remains.
    constants[0] = 1.0f;
    animcore::AnimatorTransformBindings* all = animcore::BindTransforms(set, *m_Root, nullptr, true, m_Allocator);
    EXPECT_EQ(1u, all->count);
    EXPECT_TRUE(all->trimmed);
    animcore::DestroyTransformBindings(all, m_Allocator);
}
} // namespace
