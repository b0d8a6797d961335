/*
 * Checks how a mesh renderer works out its local and world bounds from its mesh, its static batch
 * range and the transform that places it, and that a body made by the data tool reads into a
 * renderer and is written back unchanged. The fixture builds flat meshes whose submeshes stand at
 * known places, so an expected box follows from the submesh numbers. The batch tests write the
 * range fields directly and then call UpdateLocalBounds, while assigning a mesh or editing it
 * refreshes the bounds without that call.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Renderers/MeshRendererWriter.h"

namespace
{
// The helpers return references to objects that the tests do not free: the base fixture's TearDown
// destroys whatever is still alive.
class MeshRendererTest : public RendererTestBase
{
protected:
    // The mesh messages' handlers come with the class set-up, as in the player's start-up order.
    void AfterClassInitialize() override { GetMessageHandler().Initialize(); }
    // Produce is followed by ResetFields here, before a caller puts vertices into the mesh.
    static Mesh& NewMesh()
    {
        Object* object = Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemGeometry, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<Mesh&>(*object);
    }
    // Submesh i is a triangle spanning x from 2i to 2i + 1, y from 0 to i + 1.
    static Mesh& MeshOfTriangles(uint32_t count)
    {
        Mesh& mesh = NewMesh();
        std::vector<Vector3f> positions;
        for (uint32_t i = 0; i < count; ++i)
        {
            const float x = 2.0f * static_cast<float>(i);
            positions.push_back(Vector3f(x, 0, 0));
            positions.push_back(Vector3f(x + 1, 0, 0));
            // The height grows with i, so the top of a box tells which submesh is the last one
            // inside it: a range ending at submesh 2 reaches y = 3, one ending at submesh 4
            // reaches y = 5.
            positions.push_back(Vector3f(x, static_cast<float>(i + 1), 0));
        }
        mesh.SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        // The submeshes have to exist before the loop below fills them by index.
        mesh.SetSubMeshCount(static_cast<int32_t>(count));
        for (uint32_t i = 0; i < count; ++i)
        {
            // Submeshes share no vertices: submesh 2 uses vertices 6, 7 and 8, which span x from 4
            // to 5.
            const uint32_t indices[3] = {3 * i, 3 * i + 1, 3 * i + 2};
            // EXPECT is used because ASSERT macros return without a value and cannot stand in a
            // function that returns a reference.
            EXPECT_TRUE(mesh.SetTriangles(i, kPrimitiveTriangles, indices, 3, true, 0));
        }
        return mesh;
    }
    static MeshRenderer& NewRenderer()
    {
        // The nullptr ends the list of component names.
        GameObject& gameObject = CreateGameObject("Mesh", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        return *gameObject.QueryComponent<MeshRenderer>();
    }
    // Compares corners instead of centre and extent, so the expected values can be read straight
    // off the vertex positions. Only x and y are compared; the test meshes lie in the plane z = 0.
    static void ExpectBox(const AABB& box, const Vector3f& min, const Vector3f& max)
    {
        const Vector3f lo = box.center - box.extent;
        const Vector3f hi = box.center + box.extent;
        EXPECT_NEAR(min.x, lo.x, 1e-6f);
        EXPECT_NEAR(min.y, lo.y, 1e-6f);
        EXPECT_NEAR(max.x, hi.x, 1e-6f);
        EXPECT_NEAR(max.y, hi.y, 1e-6f);
    }
};
} // namespace

TEST_F(MeshRendererTest, AStaticBatchRangeBoundsItsSubmeshesAndANewMeshEndsTheBatch)
{
    Mesh& combined = MeshOfTriangles(5);
    MeshRenderer& renderer = NewRenderer();
    renderer.SetMaterialCount(5);
    renderer.SetMeshID(combined.GetInstanceID());
    // With no batch range the whole mesh counts: the last of the five triangles starts at x = 8,
    // ends at x = 9 and is 5 high.
    ExpectBox(renderer.localBounds, Vector3f(0, 0, 0), Vector3f(9, 5, 0));
    // A mesh alone does not make the renderer batched; the batch mesh ID stays 0 until the submesh
    // count is set.
    EXPECT_EQ(0, renderer.GetStaticBatchMeshID());

    struct Case
    {
        uint16_t count;
        Vector3f min, max;
    };
    // Both ranges start at submesh 2, hence x = 4. One submesh ends at x = 5 with height 3; three
    // submeshes (2, 3 and 4) end at x = 9 with height 5.
    const Case cases[] = {{1, {4, 0, 0}, {5, 3, 0}}, {3, {4, 0, 0}, {9, 5, 0}}};
    for (const Case& c : cases)
    {
        renderer.staticBatchFirstSubMesh = 2;
        renderer.staticBatchSubMeshCount = c.count;
        // The two fields above are written directly, so the bounds have to be recomputed by hand.
        renderer.UpdateLocalBounds();
        ExpectBox(renderer.localBounds, c.min, c.max);
        EXPECT_EQ(combined.GetInstanceID(), renderer.GetStaticBatchMeshID()) << c.count;
    }

    Mesh& other = MeshOfTriangles(1);
    // The old range must go with the old mesh: it starts at submesh 2, and the new mesh has only
    // submesh 0. The bounds follow here without a call to UpdateLocalBounds.
    renderer.SetMeshID(other.GetInstanceID());
    EXPECT_EQ(0, renderer.staticBatchFirstSubMesh);
    EXPECT_EQ(0, renderer.staticBatchSubMeshCount);
    EXPECT_EQ(0, renderer.GetStaticBatchMeshID());
    ExpectBox(renderer.localBounds, Vector3f(0, 0, 0), Vector3f(1, 1, 0));
}

TEST_F(MeshRendererTest, TheFilterHandsItsMeshOverAndADeletedMeshLeavesZeroBoundsButKeepsTheID)
{
    Mesh& mesh = MeshOfTriangles(2);
    MeshRenderer& renderer = NewRenderer();
    MeshFilter& filter = *renderer.GetGameObject().QueryComponent<MeshFilter>();
    // The ID is set on the filter only; the renderer on the same GameObject has to receive it from
    // there.
    filter.SetSharedMesh(mesh.GetInstanceID());
    EXPECT_EQ(mesh.GetInstanceID(), renderer.GetMeshID());
    EXPECT_EQ(&mesh, renderer.GetCachedMesh());
    ExpectBox(renderer.localBounds, Vector3f(0, 0, 0), Vector3f(3, 2, 0));

    // A vertex edit reaches the renderer's bounds through the mesh's message.
    const Vector3f moved[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 7, 0}};
    mesh.SetVertices(moved, 6);
    mesh.RecalculateBounds();
    // Only the top of submesh 1 has moved, from y = 2 to y = 7, so the box grows in y and keeps
    // its width of 3.
    ExpectBox(renderer.localBounds, Vector3f(0, 0, 0), Vector3f(3, 7, 0));

    // Taken before the destruction, since the mesh can no longer be asked for its ID afterwards.
    const int32_t id = mesh.GetInstanceID();
    DestroyObjectInternal(&mesh);
    EXPECT_EQ(nullptr, renderer.GetCachedMesh());
    // The pointer is dropped but the ID stays, so the reference itself outlives the object it
    // named.
    EXPECT_EQ(id, renderer.GetMeshID());
    ExpectBox(renderer.localBounds, Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

TEST_F(MeshRendererTest, ADataToolRendererReadsBackWithItsReferencesAndRewritesByteForByte)
{
    // Stays in scope for the whole test: PathIDOf supplies the identifiers put into the
    // description, and the read has to turn them back into instance IDs.
    InstanceIDReferenceHooks hooks;
    Object& first = *Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault);
    Object& second = *Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault);
    Mesh& streams = MeshOfTriangles(1);
    MeshRendererDescription description;
    // The null reference sits between two real ones, so a reader that skipped it would show up as
    // a shifted third slot and a count of 2.
    description.materials = {LocalSerializedObjectIdentifier{0, InstanceIDReferenceHooks::PathIDOf(first)},
                             LocalSerializedObjectIdentifier{0, 0},
                             LocalSerializedObjectIdentifier{0, InstanceIDReferenceHooks::PathIDOf(second)}};
    description.additionalVertexStreams = LocalSerializedObjectIdentifier{0, InstanceIDReferenceHooks::PathIDOf(streams)};
    description.castShadows = 2;
    description.receiveShadows = false;
    description.sortingOrder = 9;
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeMeshRendererBody(description, body, error)) << error;

    MeshRenderer& renderer = *static_cast<MeshRenderer*>(
        Produce(&TypeRecords::MeshRenderer, &TypeRecords::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    // The read has to consume the whole body; a field of the wrong size or a missing one would end
    // at another offset.
    EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadBinary(renderer));
    // An ASSERT, because the slot reads below rely on there being three materials.
    ASSERT_EQ(3, renderer.GetMaterialCount());
    EXPECT_EQ(first.GetInstanceID(), renderer.GetMaterialInstanceID(0));
    EXPECT_EQ(0, renderer.GetMaterialInstanceID(1));
    EXPECT_EQ(second.GetInstanceID(), renderer.GetMaterialInstanceID(2));
    EXPECT_EQ(streams.GetInstanceID(), renderer.GetAdditionalVertexStreamsID());
    EXPECT_EQ(2u, renderer.GetShadowCastingMode());
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(9, renderer.GetSortingOrder());
    // Comparing all bytes also covers the stored fields that have no check of their own above.
    EXPECT_EQ(body.bytes, MakeObjectBody(renderer).bytes);
}

TEST_F(MeshRendererTest, AStaticallyBatchedRendererWithoutABatchRootSitsAtTheIdentity)
{
    Mesh& combined = MeshOfTriangles(2);
    MeshRenderer& renderer = NewRenderer();
    renderer.SetMaterialCount(2);
    renderer.SetMeshID(combined.GetInstanceID());
    renderer.GetGameObject().QueryComponent<Transform>()->SetLocalPosition(Vector3f(5, 0, 0));
    // Before batching, the renderer simply follows its own transform.
    EXPECT_FLOAT_EQ(5.0f, renderer.GetTransformInfo().worldMatrix.GetPosition().x);

    renderer.staticBatchFirstSubMesh = 1;
    renderer.staticBatchSubMeshCount = 1;
    renderer.UpdateLocalBounds();
    // Gives the transform a fresh change that must be ignored: if it still placed the renderer, x
    // would read 6 instead of 0.
    renderer.GetGameObject().QueryComponent<Transform>()->SetLocalPosition(Vector3f(6, 0, 0));
    const BaseRenderer& info = renderer.GetTransformInfo();
    EXPECT_FLOAT_EQ(0.0f, info.worldMatrix.GetPosition().x);
    // Submesh 1 spans x from 2 to 3 where the combined mesh put it.
    EXPECT_FLOAT_EQ(2.5f, info.worldBounds.center.x);
}

TEST_F(MeshRendererTest, ABatchRootInAnotherHierarchyPlacesTheRendererAfterTheJobs)
{
    Mesh& combined = MeshOfTriangles(1);
    MeshRenderer& renderer = NewRenderer();
    renderer.SetMaterialCount(1);
    renderer.SetMeshID(combined.GetInstanceID());
    // The root is a separate GameObject and no parent of the renderer, so its position can reach
    // the renderer only through the batch root reference.
    GameObject& root = CreateGameObject("Batch root", "Transform", nullptr);
    Transform& rootTransform = *root.QueryComponent<Transform>();
    rootTransform.SetLocalPosition(Vector3f(3, 0, 0));
    renderer.SetStaticBatchRoot(PPtr<Transform>(rootTransform.GetInstanceID()));
    // The first submesh is left at 0, so the range is just submesh 0.
    renderer.staticBatchSubMeshCount = 1;
    renderer.UpdateLocalBounds();
    renderer.GetGameObject().QueryComponent<Transform>()->SetLocalPosition(Vector3f(-4, 0, 0));
    EXPECT_FLOAT_EQ(3.0f, renderer.GetTransformInfo().worldMatrix.GetPosition().x);
    // Submesh 0 spans x from 0 to 1, so its centre 0.5 moves by the root's 3 to 3.5. The
    // renderer's own position of -4 would have given -3.5.
    EXPECT_FLOAT_EQ(3.5f, renderer.GetTransformInfo().worldBounds.center.x);
}
