/*
 * Tests the data that skinning works on, one layer below the renderer: the binding from a mesh to
 * an animated skeleton, the bone weight layouts kept in shared mesh data, and the memory block of
 * a skin mesh info. Shared mesh data and skin mesh infos are reference counted, so each acquire or
 * create is paired with a release.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Mesh/SkinnedMeshSkeletonBinding.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"

namespace
{
// With the animation module stood for, so that a binding can reach the animator.
class SkinningDataTest : public AnimatedRendererTestBase
{
protected:
    static Mesh& NewMesh()
    {
        Object* object = Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemGeometry, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<Mesh&>(*object);
    }
};
} // namespace

// Binding needs one bind pose for each bone name hash. Three hashes against four poses fail,
// leaving no animator behind.
TEST_F(SkinningDataTest, BoneHashesThatDoNotMatchTheBindPosesLogOncePerBindingAttempt)
{
    Mesh& mesh = NewMesh();
    const uint32_t hashes[3] = {11, 22, 33};
    const Matrix4x4f poses[4] = {Matrix4x4f::identity, Matrix4x4f::identity, Matrix4x4f::identity,
                                 Matrix4x4f::identity};
    mesh.SetBoneNameHashes(hashes, 3);
    mesh.SetBindPoses(poses, 4);
    GameObject& gameObject = CreateGameObject("Skinned", "Transform", Animator::GetStaticType()->GetName(), nullptr);
    Transform* transform = gameObject.QueryComponent<Transform>();
    SkinnedMeshSkeletonBinding binding;
    binding.BindSkeleton(&mesh, transform);
    EXPECT_EQ(1, CountLogged("Bones do not match bindpose."));
    EXPECT_EQ(nullptr, binding.GetAnimator());
    float matrices[16 * 3];
    // The job creation finds no valid binding and tries to bind again, which is where the second
    // message comes from. The log count is a running total.
    EXPECT_EQ(nullptr, binding.CreateSkinMatrixJob(&mesh, transform, matrices, 3, false, 0));
    EXPECT_EQ(2, CountLogged("Bones do not match bindpose."));

    // Matching counts bind to the animator above; without bone look-up the indices stay empty.
    mesh.SetBindPoses(poses, 3);
    binding.BindSkeleton(&mesh, transform);
    EXPECT_EQ(2, CountLogged("Bones do not match bindpose."));
    EXPECT_NE(nullptr, binding.GetAnimator());
    EXPECT_TRUE(binding.GetBoneIndices().empty());
    EXPECT_EQ(nullptr, binding.CreateSkinMatrixJob(&mesh, transform, matrices, 3, false, 0));
}

// The narrower layouts keep the first slots, not the largest weights. Vertex 0 has its largest
// weight, 0.6, on bone 7 in the third slot, and both the one- and two-bone forms drop it.
TEST_F(SkinningDataTest, BoneWeightsComeInOneTwoAndFourBoneLayouts)
{
    Mesh& mesh = NewMesh();
    const Vector3f positions[2] = {{0, 0, 0}, {1, 0, 0}};
    mesh.SetVertices(positions, 2);
    const BoneWeights4 weights[2] = {{{0.3f, 0.1f, 0.6f, 0.0f}, {4, 2, 7, 0}}, {{1.0f, 0, 0, 0}, {5, 0, 0, 0}}};
    mesh.SetBoneWeights(weights, 2);
    SharedMeshData* shared = mesh.AcquireSharedMeshData();
    ASSERT_TRUE(shared->HasBoneWeights());

    const float* two = static_cast<const float*>(shared->GetBoneWeights(2));
    ASSERT_NE(nullptr, two);
    // The two weights that are kept are scaled to add up to 1: 0.3 / (0.3 + 0.1) = 0.75 and 0.1 /
    // 0.4 = 0.25.
    EXPECT_FLOAT_EQ(0.75f, two[0]);
    EXPECT_FLOAT_EQ(0.25f, two[1]);
    uint32_t pair[2];
    // Each vertex stores two floats followed by two integer indices, so the indices are copied out
    // rather than read through the float pointer.
    std::memcpy(pair, two + 2, sizeof(pair));
    EXPECT_EQ(4u, pair[0]);
    EXPECT_EQ(2u, pair[1]);

    // With one bone the weight is implied, and only a bone index is stored per vertex.
    const uint32_t* one = static_cast<const uint32_t*>(shared->GetBoneWeights(1));
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(4u, one[0]);
    EXPECT_EQ(5u, one[1]);

    const uint8_t* four = static_cast<const uint8_t*>(shared->GetBoneWeights(4));
    ASSERT_NE(nullptr, four);
    // The four-bone form is the input, byte for byte. There is no three-bone form, so asking for 3
    // gives null.
    EXPECT_EQ(0, std::memcmp(four, weights, sizeof(weights)));
    EXPECT_EQ(nullptr, shared->GetBoneWeights(3));
    Mesh::ReleaseSharedBlock(shared);

    Mesh& plain = NewMesh();
    plain.SetVertices(positions, 2);
    SharedMeshData* unskinned = plain.AcquireSharedMeshData();
    EXPECT_FALSE(unskinned->HasBoneWeights());
    EXPECT_EQ(nullptr, unskinned->GetBoneWeights(4));
    Mesh::ReleaseSharedBlock(unskinned);
}

// Everything lives in one allocation: 192 bytes of header, 64 per bone matrix with room for at
// least one, then 4 per blend shape weight. Two bones and three shapes take 192 + 128 + 12 = 332
// bytes.
TEST_F(SkinningDataTest, ASkinMeshInfoKeepsMatricesAndWeightsInItsOwnAlignedBlock)
{
    struct Case
    {
        int32_t bones;
        int32_t shapes;
        size_t size;
    };
    const Case cases[] = {{0, 0, 256}, {3, 0, 384}, {2, 3, 332}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.size, SkinMeshInfo::GetAllocationSize(c.bones, c.shapes));
        SkinMeshInfo* info = CreateSkinMeshInfo(c.bones, c.shapes);
        const uint8_t* block = reinterpret_cast<const uint8_t*>(info);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 64);
        EXPECT_EQ(block + 192, reinterpret_cast<const uint8_t*>(info->skinMatrices));
        // The weights start right after the matrices. Without shapes the pointer is null, and with
        // no bones the one reserved matrix still has to be skipped.
        const uint8_t* weights = c.shapes != 0 ? block + 192 + 64 * (c.bones > 0 ? c.bones : 1) : nullptr;
        EXPECT_EQ(weights, reinterpret_cast<const uint8_t*>(info->blendShapeWeights));
        EXPECT_EQ(1, info->referenceCount.load());
        // A second reference makes the first release only count down from 2 to 1. The release
        // after that frees the block, so info must not be read any more.
        info->referenceCount.fetch_add(1);
        ReleaseSkinMeshInfo(info);
        EXPECT_EQ(1, info->referenceCount.load());
        ReleaseSkinMeshInfo(info);
    }
    ReleaseSkinMeshInfo(nullptr);
    EXPECT_FALSE(Logged("cachedPose should be cache line aligned"));
}
