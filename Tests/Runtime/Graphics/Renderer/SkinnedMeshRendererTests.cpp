/*
 * Checks what a skinned mesh renderer hands to skinning: the matrices, bone count per vertex and
 * active blend shapes in its snapshot, and the bounds and stored form it is saved with. Each test
 * starts from one small mesh of two vertices on two bones, which has no bind poses until a test
 * sets them. PrepareSkinMeshInfo gathers the state of mesh, bones and renderer at the moment of
 * the call, so everything has to be set before it, and each snapshot is released by the test that
 * asked for it.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
class SkinnedMeshRendererTest : public RendererTestBase
{
protected:
    void AfterClassInitialize() override { GetMessageHandler().Initialize(); }
    // Makes an object that sits on no game object. Its fields are not reset here, since the copy
    // in the stored form test gets them from the data it reads.
    template <class T> static T& New()
    {
        return *static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    }
    // Two vertices on two bones, blend indices of dimension 4.
    static Mesh& TwoBoneMesh()
    {
        Mesh& mesh = New<Mesh>();
        mesh.ResetFields();
        const Vector3f positions[2] = {{0, 0, 0}, {1, 0, 0}};
        mesh.SetVertices(positions, 2);
        // Each entry lists four weights, then four bone indices. Vertex 0 is 0.75 on bone 0 and
        // 0.25 on bone 1; vertex 1 is entirely on bone 1.
        const BoneWeights4 weights[2] = {{{0.75f, 0.25f, 0, 0}, {0, 1, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}};
        mesh.SetBoneWeights(weights, 2);
        return mesh;
    }
    static Matrix4x4f Translation(const Vector3f& t)
    {
        Matrix4x4f m;
        m.SetTranslate(t);
        return m;
    }
    // Resets the renderer before assigning the mesh, as the reset would otherwise run over the
    // assignment.
    static SkinnedMeshRenderer& RendererOf(Mesh& mesh)
    {
        SkinnedMeshRenderer& renderer = New<SkinnedMeshRenderer>();
        renderer.ResetFields();
        renderer.SetMesh(&mesh);
        return renderer;
    }
};
} // namespace

// All three factors are translations along different axes, so each one can be recognised in the
// result: root (0, 10, 0), bone (3, 0, 0) and bind pose (0, 0, 1) add up to (3, 10, 1).
TEST_F(SkinnedMeshRendererTest, TheSnapshotTakesRootTimesBoneTimesBindPose)
{
    Mesh& mesh = TwoBoneMesh();
    const Matrix4x4f poses[2] = {Translation(Vector3f(0, 0, 1)), Translation(Vector3f(0, 0, 2))};
    mesh.SetBindPoses(poses, 2);
    Transform& bone = *CreateGameObject("Bone", "Transform", nullptr).QueryComponent<Transform>();
    bone.SetPosition(Vector3f(3, 0, 0));
    SkinnedMeshRenderer& renderer = RendererOf(mesh);
    // The second bone's transform is missing: it stays at the origin.
    const PPtr<Transform> bones[2] = {PPtr<Transform>(bone.GetInstanceID()), PPtr<Transform>()};
    renderer.SetBones(bones, 2);
    // Asks for two bones per vertex, which also selects the weight layout the snapshot points to.
    renderer.SetQuality(2);

    SkinMeshInfo* info = renderer.PrepareSkinMeshInfo(Translation(Vector3f(0, 10, 0)));
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(2, info->boneCount);
    EXPECT_EQ(2, info->vertexCount);
    EXPECT_EQ(2, info->bonesPerVertex);
    EXPECT_EQ(0, info->blendShapeCount);
    ASSERT_NE(nullptr, info->boneWeights);
    EXPECT_FLOAT_EQ(0.75f, static_cast<const float*>(info->boneWeights)[0]);
    // The second row has x = 0 because the missing bone adds nothing; root and bind pose still
    // apply.
    const float expected[2][3] = {{3, 10, 1}, {0, 10, 2}};
    for (int k = 0; k < 2; ++k)
        for (int a = 0; a < 3; ++a)
            EXPECT_FLOAT_EQ(expected[k][a], info->skinMatrices[16 * k + 12 + a]) << k << " " << a;
    EXPECT_EQ(info->sharedMeshData, &mesh.GetSharedMeshData());
    ReleaseSkinMeshInfo(info);

    // Without a mesh there is nothing to describe, and the result is null instead of an empty
    // snapshot.
    renderer.SetMesh(nullptr);
    EXPECT_EQ(nullptr, renderer.PrepareSkinMeshInfo(Matrix4x4f::identity));
}

// Quality 0 is the automatic setting; with the quality level left out it gives four, which this
// mesh can supply. An explicit 1 or 2 is taken as it is, and no mesh means no bones.
TEST_F(SkinnedMeshRendererTest, BonesPerVertexAreCutToTheMeshAndAutomaticOutsideTheQualityLevelMeansFour)
{
    Mesh& mesh = TwoBoneMesh();
    SkinnedMeshRenderer& renderer = RendererOf(mesh);
    const struct
    {
        int32_t quality;
        bool useQualitySettings;
        int32_t bones;
    } cases[] = {{0, false, 4}, {1, true, 1}, {2, false, 2}};
    for (const auto& c : cases)
    {
        renderer.SetQuality(c.quality);
        EXPECT_EQ(c.bones, renderer.GetBonesPerVertex(c.useQualitySettings)) << c.quality;
    }
    renderer.SetMesh(nullptr);
    EXPECT_EQ(0, renderer.GetBonesPerVertex(false));
}

// The count is the index of the last relevant channel plus one, so an irrelevant channel in the
// middle stays included while trailing ones are cut off.
TEST_F(SkinnedMeshRendererTest, ActiveBlendShapesEndAtTheLastWeightThatCounts)
{
    Mesh& mesh = TwoBoneMesh();
    mesh.GetBlendShapesForUpdate().channels.resize_initialized(3);
    const float fullWeights[3] = {100.0f, 100.0f, 100.0f};
    mesh.GetBlendShapesForUpdate().fullWeights.assign(fullWeights, fullWeights + 3);
    SkinnedMeshRenderer& renderer = RendererOf(mesh);
    const struct
    {
        std::vector<float> weights;
        bool negativeFrame;
        int32_t active;
    } cases[] = {{{0.5f, 0, 0.00005f}, false, 1}, {{0.5f, 0, 0.00005f, 0.2f}, false, 1}, {{0, 0}, false, 0},
                 {{0, 0, -0.3f}, false, 3},      {{0, 0}, true, 2}};
    for (const auto& c : cases)
    {
        // Written on every pass, so that a case doesn't inherit the sign from the one before.
        mesh.GetBlendShapesForUpdate().fullWeights[1] = c.negativeFrame ? -100.0f : 100.0f;
        renderer.SetBlendShapeWeights(c.weights.data(), c.weights.size());
        EXPECT_EQ(c.active, renderer.GetActiveBlendShapeCount()) << c.weights.size() << " " << c.negativeFrame;
    }
    // Uses what the last case left behind, two zero weights and the negative frame, hence the two
    // active shapes.
    SkinMeshInfo* info = renderer.PrepareSkinMeshInfo(Matrix4x4f::identity);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(2, info->blendShapeCount);
    EXPECT_EQ(&mesh.GetBlendShapes(), info->blendShapeData);
    // No bind poses: nothing to skin with.
    EXPECT_EQ(nullptr, info->boneWeights);
    ReleaseSkinMeshInfo(info);
}

// The renderer takes its local bounds from the mesh at each query: x from 0 to 1 gives centre and
// extent 0.5, and after widening to 4 the extent is 2.
TEST_F(SkinnedMeshRendererTest, BoundsFollowTheMeshAndTheStoredFormReadsBack)
{
    Mesh& mesh = TwoBoneMesh();
    SkinnedMeshRenderer& renderer = RendererOf(mesh);
    AABB bounds;
    renderer.GetLocalAABB(bounds);
    EXPECT_FLOAT_EQ(0.5f, bounds.center.x);
    EXPECT_FLOAT_EQ(0.5f, bounds.extent.x);
    const Vector3f wider[2] = {{0, 0, 0}, {4, 0, 0}};
    mesh.SetVertices(wider, 2);
    mesh.RecalculateBounds();
    renderer.GetLocalAABB(bounds);
    EXPECT_FLOAT_EQ(2.0f, bounds.extent.x);

    // Stays in scope until the end of the test, so it covers both the writing and the reading of
    // the references.
    InstanceIDReferenceHooks hooks;
    Transform& bone = *CreateGameObject("Bone", "Transform", nullptr).QueryComponent<Transform>();
    // The empty reference comes first, so the test also shows that a missing bone keeps its place
    // in the list.
    const PPtr<Transform> bones[2] = {PPtr<Transform>(), PPtr<Transform>(bone.GetInstanceID())};
    renderer.SetBones(bones, 2);
    const float weights[1] = {0.25f};
    renderer.SetBlendShapeWeights(weights, 1);
    renderer.SetQuality(4);
    renderer.SetMaterialCount(2);
    const ObjectBody body = MakeObjectBody(renderer);

    SkinnedMeshRenderer& copy = New<SkinnedMeshRenderer>();
    // The read must consume exactly as many bytes as were written; a field read with the wrong
    // size or left out would show up here.
    EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadBinary(copy));
    copy.AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(&mesh, copy.GetMesh());
    ASSERT_EQ(2u, copy.GetBones().size());
    EXPECT_EQ(bone.GetInstanceID(), copy.GetBones()[1].GetInstanceID());
    EXPECT_EQ(4, copy.GetQuality());
    EXPECT_EQ(2, copy.GetMaterialCount());
    copy.GetLocalAABB(bounds);
    EXPECT_FLOAT_EQ(2.0f, bounds.extent.x);
    // Writing the copy again and comparing all bytes also covers the fields not checked one by
    // one, such as the blend shape weight.
    EXPECT_EQ(body.bytes, MakeObjectBody(copy).bytes);
}
