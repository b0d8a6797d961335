/*
 * Tests how the shape module places particles on meshes, given directly or through a mesh renderer
 * or skinned renderer. The mesh is first turned into weighted elements, which are found again
 * through buckets. An update then follows a fixed order: PrepareForUpdate acquires the geometry
 * and any skinning snapshot, Place puts particles on it, and ReleaseAfterUpdate lets both go. The
 * sequential emission count lives in the module and carries on from one placement to the next.
 * Messages are checked by how often they appear in the log.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/ParticleSystem/Modules/ShapeEmissionElements.h"
#include "Tests/Runtime/ParticleSystem/Shape/ShapeObjectTestSupport.h"

namespace
{
// Each vertex has its index as x, so the x of a particle names the vertex it was placed on. All
// three lie on one line, which also gives a triangle of zero area.
const std::vector<Vector3f> kLine3 = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};

// Of the spawn modes used here, 1 walks the mesh in order and starts over, and 2 walks it back and
// forth.
void OnMesh(ShapeModule& module, const Mesh& mesh, int32_t spawnMode)
{
    module.type = kShapeMesh;
    module.m_Mesh.SetInstanceID(mesh.GetInstanceID());
    module.m_MeshSpawn.mode = spawnMode;
}

// Passing the earlier particle count as first leaves just the ones added by the latest placement.
std::vector<float> Xs(const ParticleStorage& particles, size_t first = 0)
{
    std::vector<float> xs;
    for (size_t i = first; i < particles.count(); ++i)
        xs.push_back(particles.position[0][i]);
    return xs;
}

TEST(ShapeEmissionBucketTest, EqualSharesStartAtTheirElements)
{
    dynamic_array<EmissionElement> elements(kMemTempAlloc);
    for (float weight : {1.0f, 1.0f, 2.0f})
        elements.push_back(EmissionElement{weight, 0, 0, 0, 0});
    dynamic_array<ShapeEmissionBucket> buckets(kMemTempAlloc);
    // A total of 4 over three buckets puts their starts at 0, 1.33 and 2.67. These fall in
    // elements 0, 1 and 2, which begin at 0, 1 and 2, and it is that beginning which each bucket
    // stores.
    BuildShapeEmissionBuckets(elements, 4.0f, buckets);
    ASSERT_EQ(3u, buckets.size());
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(float(i), buckets[i].cumulativeWeight);
        EXPECT_EQ(i, buckets[i].element);
    }
    float fraction = 0.0f;
    // 0.75 of the total 4 is 3, half way through element 2, which spans 2 to 4. Below, 0.125 gives
    // 0.5, half way through element 0. The returned fraction is thus the position inside the
    // element, not inside the whole.
    EXPECT_EQ(2u, FindShapeEmissionElement(elements.data(), 3, buckets.data(), 3, 4.0f, 0.75f, fraction));
    EXPECT_FLOAT_EQ(0.5f, fraction);
    EXPECT_EQ(0u, FindShapeEmissionElement(elements.data(), 3, buckets.data(), 3, 4.0f, 0.125f, fraction));
    EXPECT_FLOAT_EQ(0.5f, fraction);
}

struct ElementCase
{
    const char* name;
    int32_t topology;
    std::vector<uint32_t> indices;
    uint32_t vertexCount;
    // Two indices stand for an edge and three for a triangle.
    std::vector<std::vector<uint32_t>> elements;
    int32_t corners;
};

class ShapeEmissionElementTest : public ShapeObjectTest, public ::testing::WithParamInterface<ElementCase>
{
};

// Raw index bytes, so that indices past the vertex count reach the builder.
TEST_P(ShapeEmissionElementTest, TurnsSubMeshesIntoElements)
{
    const ElementCase& c = GetParam();
    std::vector<Vector3f> positions;
    // Points on a parabola: no three different ones are in line, so no triangle of distinct
    // vertices has zero area.
    for (uint32_t i = 0; i < c.vertexCount; ++i)
        positions.push_back(Vector3f(float(i), float(i * i), 0));
    Mesh& mesh = NewMesh(positions, kPrimitiveTriangles, {});
    // Must agree with the four bytes per index below, and one case uses index 70000, which does
    // not fit in 16 bits.
    mesh.SetIndexFormat(kIndexFormat32);
    mesh.SetIndexBuffer(c.indices.data(), c.indices.size() * 4);
    SubMesh sub;
    sub.indexCount = uint32_t(c.indices.size());
    sub.topology = c.topology;
    mesh.SetSubMeshes(&sub, 1);
    dynamic_array<EmissionElement> elements(kMemTempAlloc);
    const ShapeEmissionBuild build = BuildShapeEmissionElements(mesh.GetSharedMeshData(), -1, elements);
    EXPECT_EQ(c.corners, build.cornerCount);
    ASSERT_EQ(c.elements.size(), elements.size());
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const std::vector<uint32_t> got = {elements[i].a, elements[i].b, elements[i].c};
        std::vector<uint32_t> want = c.elements[i];
        // For an edge the builder repeats the second index as the third corner, so the expected
        // pair is widened to match.
        if (want.size() == 2)
            want.push_back(want[1]);
        EXPECT_EQ(want, got) << "element " << i;
    }
}

// In the strip, windows with a repeated index are skipped, leaving 0 1 2 and the odd window 2 3 4,
// turned to 3 2 4. The line strip drops the pair 5 5 in the same way. Without indices,
// neighbouring vertices are joined by edges. An element with any index past the vertex count is
// dropped whole: 0 9 1 with three vertices, and 2 70000 among the lines.
INSTANTIATE_TEST_SUITE_P(
    Topologies, ShapeEmissionElementTest,
    ::testing::Values(ElementCase{"Strip", 1, {0, 1, 2, 2, 3, 4}, 5, {{0, 1, 2}, {3, 2, 4}}, 3},
                      ElementCase{"LineStrip", 4, {5, 5, 6, 7}, 8, {{5, 6}, {6, 7}}, 2},
                      ElementCase{"NoIndices", 0, {}, 4, {{0, 1}, {1, 2}, {2, 3}}, 2},
                      ElementCase{"PastTheVertices", 0, {0, 1, 2, 0, 9, 1, 1, 2, 0}, 3, {{0, 1, 2}, {1, 2, 0}}, 3},
                      ElementCase{"Lines", 3, {0, 1, 2, 70000}, 3, {{0, 1}}, 2}),
    [](const ::testing::TestParamInfo<ElementCase>& info) { return std::string(info.param.name); });

TEST_F(ShapeObjectTest, VertexLoopWalksTheVerticesAndCarriesOn)
{
    Mesh& mesh = NewMesh(kLine3, kPrimitiveTriangles, {0, 1, 2});
    ShapeModule module;
    OnMesh(module, mesh, 1);
    module.PrepareForUpdate(nullptr);
    ParticleStorage particles(kMemParticles);
    Place(module, particles, 7);
    EXPECT_EQ((std::vector<float>{0, 1, 2, 0, 1, 2, 0}), Xs(particles));
    EXPECT_EQ(7u, module.m_SequentialEmissionCount);
    // The count stands at 7, so the walk goes on at 7 mod 3 = 1 and then 2.
    Place(module, particles, 2);
    EXPECT_EQ((std::vector<float>{1, 2}), Xs(particles, 7));
    module.ReleaseAfterUpdate();

    module.m_MeshSpawn.mode = 2;
    // Nine particles were placed so far. The back-and-forth walk repeats after six steps, so a
    // count left at 9 would begin at step 3, with x = 2. The expected list begins at 0, which
    // shows that the count was restarted.
    module.ResetSeed(0);
    module.PrepareForUpdate(nullptr);
    ParticleStorage pingPong(kMemParticles);
    Place(module, pingPong, 12);
    EXPECT_EQ((std::vector<float>{0, 1, 2, 2, 1, 0, 0, 1, 2, 2, 1, 0}), Xs(pingPong));
    module.ReleaseAfterUpdate();
}

TEST_F(ShapeObjectTest, EdgeLoopOnATriangleRunsAroundItsEdges)
{
    Mesh& mesh = NewMesh({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, kPrimitiveTriangles, {0, 1, 2});
    ShapeModule module;
    OnMesh(module, mesh, 1);
    module.placementMode = 1;
    // Half way round the triangle is the middle of the edge from (3, 0) to (0, 3), at (1.5, 1.5).
    // Both other edges have length 3, so the point is the same whether edges or distance are
    // counted.
    module.m_MeshSpawnPhase = ShapeModule::Phase{0.5f, 0.5f};
    module.PrepareForUpdate(nullptr);
    ParticleStorage particles(kMemParticles);
    Place(module, particles, 1);
    EXPECT_NEAR(1.5f, particles.position[0][0], 1e-5f);
    EXPECT_NEAR(1.5f, particles.position[1][0], 1e-5f);
    module.ReleaseAfterUpdate();
}

TEST_F(ShapeObjectTest, NonReadableMeshWarnsOnceAndKeepsItsReference)
{
    Mesh& mesh = NewMesh(kLine3, kPrimitiveTriangles, {0, 1, 2});
    mesh.SetName("Rock");
    mesh.SetIsReadable(false);
    ShapeModule module;
    OnMesh(module, mesh, 0);
    for (int update = 0; update < 3; ++update)
    {
        module.PrepareForUpdate(nullptr);
        ParticleStorage particles(kMemParticles);
        Place(module, particles, 2);
        // The second particle is also at x = 0: without geometry nothing is spread over the
        // vertices, and the sequential count does not advance.
        EXPECT_EQ(0.0f, particles.position[0][1]);
        EXPECT_EQ(0u, module.m_SequentialEmissionCount);
        module.ReleaseAfterUpdate();
    }
    // Three updates, one message: the module remembers that it has warned. It still refers to the
    // mesh afterwards.
    EXPECT_EQ(1u, CountLogged("Mesh Rock requires Read/Write Enabled to be set in the importer to work on the "
                              "particle system shape module"));
    EXPECT_EQ(mesh.GetInstanceID(), module.m_Mesh.GetInstanceID());
}

TEST_F(ShapeObjectTest, ZeroAreaWarnsAtEveryUpdateOfSurfacePlacement)
{
    Mesh& mesh = NewMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, kPrimitiveTriangles, {0, 1, 2});
    ShapeModule module;
    OnMesh(module, mesh, 0);
    // Mode 2 places on the surface and so needs an area to weight by. The three vertices are in
    // line, and the message comes from each preparation, unlike the one about readability.
    module.placementMode = 2;
    for (int update = 0; update < 2; ++update)
    {
        module.PrepareForUpdate(nullptr);
        module.ReleaseAfterUpdate();
    }
    EXPECT_EQ(2u, CountLogged("Particle System is trying to spawn on a mesh with zero surface area"));
    // Vertex placement needs no area, so the same mesh adds no message and the count stays at 2.
    module.placementMode = 0;
    module.PrepareForUpdate(nullptr);
    module.ReleaseAfterUpdate();
    EXPECT_EQ(2u, CountLogged("Particle System is trying to spawn on a mesh with zero surface area"));
}

TEST_F(ShapeObjectTest, VertexColoursTintAndTransparentOnesEnd)
{
    Mesh& mesh = NewMesh(kLine3, kPrimitiveTriangles, {0, 1, 2});
    // Opaque red, opaque green and fully transparent blue, one per vertex.
    const uint8_t colours[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0};
    mesh.SetColors32(colours, 3);
    for (bool useColours : {true, false})
    {
        ShapeModule module;
        OnMesh(module, mesh, 1);
        module.m_UseMeshColors = useColours;
        module.PrepareForUpdate(nullptr);
        ParticleStorage particles(kMemParticles);
        Place(module, particles, 3);
        // Vertex 0 is red, so its green part is 0 when mesh colours are used and stays 255 when
        // they are not.
        EXPECT_EQ(useColours ? 0 : 255, particles.color[0].g);
        EXPECT_EQ(useColours ? 255 : 255, particles.color[1].g);
        // The third vertex has alpha 0, so with mesh colours its particle is marked dead by its
        // age as soon as it is placed.
        EXPECT_EQ(useColours ? kParticleDeadAgePercent : 0.0f, particles.agePercent[2]);
        module.ReleaseAfterUpdate();
    }
}

TEST_F(ShapeObjectTest, SkinnedVerticesFollowTheirBonesAndSkipUnknownOnes)
{
    Mesh& mesh = NewMesh(kLine3, kPrimitiveTriangles, {0, 1, 2});
    ShapeModule module;
    OnMesh(module, mesh, 1);
    module.m_MeshNormalOffset = 0.5f;
    module.PrepareForUpdate(nullptr);
    SkinMeshInfo* skin = CreateSkinMeshInfo(1, 0);
    // There is one bone, index 0, so vertex 1 names a bone that does not exist. The snapshot
    // points to this array without copying it, so the array must outlive the placement.
    const uint32_t bones[3] = {0, 7, 0};
    skin->boneWeights = bones;
    skin->bonesPerVertex = 1;
    skin->boneCount = 1;
    skin->vertexCount = 3;
    // Twice the size, moved 5 along z: the normal (0, 0, 1) grows to length 2.
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 5, 1};
    std::memcpy(skin->skinMatrices, matrix, sizeof(matrix));
    // Put in by hand after the preparation, so that placement sees bone data that no renderer
    // produced.
    module.m_SkinningSnapshot = skin;
    ParticleStorage particles(kMemParticles);
    Place(module, particles, 3);
    // Vertices 0 and 2 are doubled to x = 0 and 4; vertex 1 keeps its unskinned x = 1.
    EXPECT_EQ((std::vector<float>{0, 1, 4}), Xs(particles));
    // The bone moves z to 5, and the offset 0.5 along a normal of length 2 adds 1. The unskinned
    // vertex 1 has its plain normal and ends at 0.5.
    EXPECT_FLOAT_EQ(6.0f, particles.position[2][0]);
    EXPECT_FLOAT_EQ(0.5f, particles.position[2][1]);
    module.ReleaseAfterUpdate();
    EXPECT_EQ(nullptr, module.m_SkinningSnapshot);
}

// One bone drives all three vertices; its transform and the skinning matrix place them.
TEST_F(ShapeObjectTest, SkinnedRendererPlacesOnItsCurrentPose)
{
    Mesh& mesh = NewMesh(kLine3, kPrimitiveTriangles, {0, 1, 2});
    // Full weight on the first bone. With the identity bind pose set below, the bone's own
    // transform is the whole skinning matrix.
    const BoneWeights4 weights[3] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                     {{1, 0, 0, 0}, {0, 0, 0, 0}}};
    mesh.SetBoneWeights(weights, 3);
    mesh.SetBindPoses(&Matrix4x4f::identity, 1);
    Transform& bone = *CreateGameObject("Bone", "Transform", nullptr).QueryComponent<Transform>();
    SkinnedMeshRenderer& renderer = NewObject<SkinnedMeshRenderer>();
    renderer.SetMesh(&mesh);
    const PPtr<Transform> bones[1] = {PPtr<Transform>(bone.GetInstanceID())};
    renderer.SetBones(bones, 1);

    ShapeModule module;
    module.type = kShapeSkinnedMeshRenderer;
    module.m_SkinnedMeshRenderer.SetInstanceID(renderer.GetInstanceID());
    module.m_MeshSpawn.mode = 1;
    Matrix4x4f towardsEmitter;
    towardsEmitter.SetTranslate(Vector3f(0, -1, 0));
    const struct
    {
        Vector3f bonePosition;
        float y;
    } poses[] = {{{0, 0, 0}, -1}, {{0, 4, 3}, 3}};
    for (const auto& pose : poses)
    {
        bone.SetPosition(pose.bonePosition);
        // The pose is captured here, so the bone has to be moved before this call.
        module.PrepareForUpdate(nullptr, towardsEmitter);
        ASSERT_NE(nullptr, module.m_SkinningSnapshot);
        ParticleStorage particles(kMemParticles);
        Place(module, particles, 3);
        EXPECT_EQ((std::vector<float>{0, 1, 2}), Xs(particles));
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(pose.y, particles.position[1][i]) << i;
            EXPECT_FLOAT_EQ(pose.bonePosition.z, particles.position[2][i]) << i;
        }
        // Gives up the snapshot and the geometry together, so the next pass starts with neither
        // and must capture the new pose.
        module.ReleaseAfterUpdate();
        EXPECT_EQ(nullptr, module.m_SkinningSnapshot);
        EXPECT_EQ(nullptr, module.m_AcquiredGeometry);
    }
    module.Cleanup();
}

// The two renderer shapes treat their renderer's mesh alike.
TEST_F(ShapeObjectTest, RendererShapesWarnAboutUnreadableAndMissingMeshesAlike)
{
    const char* const notReadable =
        "Mesh Rock requires Read/Write Enabled to be set in the importer to work on the particle system shape module";
    const char* const zeroArea = "Particle System is trying to spawn on a mesh with zero surface area";
    for (int32_t type : {int32_t(kShapeMeshRenderer), int32_t(kShapeSkinnedMeshRenderer)})
    {
        Mesh& mesh = NewMesh(kLine3, kPrimitiveTriangles, {0, 1, 2});
        mesh.SetName("Rock");
        mesh.SetIsReadable(false);
        Renderer* renderer = nullptr;
        if (type == kShapeMeshRenderer)
        {
            MeshRenderer& meshRenderer = NewObject<MeshRenderer>();
            meshRenderer.SetMeshID(mesh.GetInstanceID());
            renderer = &meshRenderer;
        }
        else
        {
            SkinnedMeshRenderer& skinned = NewObject<SkinnedMeshRenderer>();
            skinned.SetMesh(&mesh);
            renderer = &skinned;
        }
        ShapeModule module;
        module.type = type;
        module.placementMode = 2;
        if (type == kShapeMeshRenderer)
            module.m_MeshRenderer.SetInstanceID(renderer->GetInstanceID());
        else
            module.m_SkinnedMeshRenderer.SetInstanceID(renderer->GetInstanceID());
        // The log keeps growing across both renderer types, so only the increase is compared. The
        // second pass starts at 1 and 3, the messages left by the first.
        const size_t before = CountLogged(notReadable), zeroBefore = CountLogged(zeroArea);
        for (int update = 0; update < 2; ++update)
        {
            module.PrepareForUpdate(nullptr);
            // An unreadable mesh yields no geometry, so with surface placement the zero-area
            // message comes at each of the two updates, while the readability message comes once.
            EXPECT_EQ(nullptr, module.m_AcquiredGeometry) << type;
            module.ReleaseAfterUpdate();
        }
        EXPECT_EQ(before + 1, CountLogged(notReadable)) << type;
        EXPECT_EQ(zeroBefore + 2, CountLogged(zeroArea)) << type;
        // The warning does not clear the module's reference to the renderer.
        EXPECT_EQ(renderer->GetInstanceID(), type == kShapeMeshRenderer ? module.m_MeshRenderer.GetInstanceID()
                                                                         : module.m_SkinnedMeshRenderer.GetInstanceID());

        // A renderer without a mesh gives no geometry and only the surface warning.
        if (type == kShapeMeshRenderer)
            static_cast<MeshRenderer*>(renderer)->SetMeshID(0);
        else
            static_cast<SkinnedMeshRenderer*>(renderer)->SetMesh(nullptr);
        module.PrepareForUpdate(nullptr);
        EXPECT_EQ(nullptr, module.m_AcquiredGeometry) << type;
        EXPECT_EQ(nullptr, module.m_SkinningSnapshot) << type;
        module.ReleaseAfterUpdate();
        EXPECT_EQ(before + 1, CountLogged(notReadable)) << type;
        // Two messages from the updates with the unreadable mesh and one from the update with
        // none.
        EXPECT_EQ(zeroBefore + 3, CountLogged(zeroArea)) << type;
        module.Cleanup();
    }
}
} // namespace
