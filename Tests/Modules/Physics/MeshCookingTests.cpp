/*
 * Checks the path from a Mesh to the kit's collision meshes, and the byte stream that path uses.
 * CookMeshToBytes makes bytes that CreateMeshFromCookedData turns into a kit mesh, while CookMesh
 * does both at once. The result is an untyped pointer, so the convex flag used for making it must
 * also be used for casting and releasing it. The last cases look at the collision meshes a Mesh
 * keeps for itself: bit flags choose which are cooked, existing ones are reused, and Cleanup
 * releases them.
 */
#include <cstring>
#include "Modules/Physics/MemoryStream.h"
#include "Modules/Physics/MeshCooking.h"
#include "Platform/PhysicsKit/PxConvexMesh.h"
#include "Platform/PhysicsKit/PxCooking.h"
#include "Platform/PhysicsKit/PxTriangleMesh.h"
#include "Tests/Modules/Physics/PhysicsBodyTestSupport.h"

namespace
{
using MeshCookingTest = PhysicsBodyTest;

TEST(MemoryStreamTest, ReadsStopAtTheEndOfCallerBytes)
{
    uint8_t bytes[60];
    for (int i = 0; i < 60; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    // A stream given a buffer only reads from it. One made from null and zero, as in the next
    // case, owns memory that grows.
    MemoryStream stream(bytes, 60, kMemTempAlloc);
    uint8_t out[100] = {};
    // A read past the end is shortened rather than refused: 100 bytes asked, 60 delivered, then 0.
    EXPECT_EQ(60u, stream.read(out, 100));
    EXPECT_EQ(0, std::memcmp(bytes, out, 60));
    EXPECT_EQ(0u, stream.read(out, 100));
    // Caller bytes are never written.
    EXPECT_EQ(0u, stream.write(out, 4));
    EXPECT_EQ(0, bytes[0]);
}

TEST(MemoryStreamTest, AnOwningStreamGrowsBy4096OrTwiceALargeWrite)
{
    MemoryStream stream(nullptr, 0, kMemTempAlloc);
    const uint8_t one = 7;
    EXPECT_EQ(1u, stream.write(&one, 1));
    EXPECT_EQ(4096, stream.GetCapacity());
    std::vector<uint8_t> large(10000, 3);
    EXPECT_EQ(10000u, stream.write(large.data(), 10000));
    // The first byte brought a block of 4096. The 10000 bytes no longer fit, so capacity grows by
    // twice the write: 4096 + 20000 = 24096.
    EXPECT_EQ(4096 + 20000, stream.GetCapacity());
    EXPECT_EQ(10001u, stream.GetLength());
    // The byte written before the growth must still be there; index 10000 is the last of the 10001
    // bytes.
    EXPECT_EQ(7, stream.GetData()[0]);
    EXPECT_EQ(3, stream.GetData()[10000]);
}

TEST_F(MeshCookingTest, ACubesBytesRoundTripAndEveryCutPrefixGivesNull)
{
    Mesh& cube = Cube();
    for (bool convex : {true, false})
    {
        SCOPED_TRACE(convex);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        CookMeshToBytes(cube, convex, bytes);
        ASSERT_FALSE(bytes.empty());
        void* made = CreateMeshFromCookedData(bytes.data(), bytes.size(), convex);
        ASSERT_NE(nullptr, made);
        if (convex)
        {
            EXPECT_EQ(8u, static_cast<physx::PxConvexMesh*>(made)->getNbVertices());
            // The hull merges coplanar triangles, so the cube has 6 polygons here but keeps 12
            // triangles in the triangle mesh below.
            EXPECT_EQ(6u, static_cast<physx::PxConvexMesh*>(made)->getNbPolygons());
        }
        else
        {
            EXPECT_EQ(8u, static_cast<physx::PxTriangleMesh*>(made)->getNbVertices());
            EXPECT_EQ(12u, static_cast<physx::PxTriangleMesh*>(made)->getNbTriangles());
        }
        ReleaseKitMesh(made, convex);
        // Tries every length from one byte to one short of complete; a cut at any point must give
        // null, not a partly filled mesh.
        for (size_t length = 1; length < bytes.size(); ++length)
        {
            // Copied to a buffer of exactly that length, so that an overread shows under the sanitizers.
            std::vector<uint8_t> cut(bytes.data(), bytes.data() + length);
            ASSERT_EQ(nullptr, CreateMeshFromCookedData(cut.data(), cut.size(), convex)) << length;
        }
        // Complete bytes of the other kind are refused as well, so a wrong flag can't yield a
        // pointer that is then cast to the wrong class.
        EXPECT_EQ(nullptr, CreateMeshFromCookedData(bytes.data(), bytes.size(), !convex));
    }
}

TEST_F(MeshCookingTest, AFlatMeshCookedConvexReportsTheZeroAreaFailure)
{
    // All four vertices have y = 0, so they span no volume and no convex hull can be built from
    // them.
    Mesh& flat = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, 1, 2, 0, 2, 3});
    flat.SetName("Flat");
    CapturedPhysicsLog log;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // Puts a byte in beforehand, so that the empty result proves a failed cook clears the output
    // and does not merely leave it untouched.
    bytes.push_back(1);
    CookMeshToBytes(flat, true, bytes);
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(1u, log.Count("Failed to create Convex Mesh from source mesh \"Flat\". Couldn't pick 4 vertices that "
                            "don't form a single zero-area triangle."));
    EXPECT_EQ(flat.GetInstanceID(), log.Records()[0].instanceID);
}

TEST_F(MeshCookingTest, AnUnreadableMeshIsNotCookedAndSaysWhy)
{
    Mesh& cube = Cube();
    cube.SetName("Locked");
    cube.SetIsReadable(false);
    CapturedPhysicsLog log;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    CookMeshToBytes(cube, false, bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(nullptr, CookMesh(cube, true, 14, Matrix4x4f::identity, 0));
    // One message from each of the two entry points, cooking to bytes and cooking directly.
    ASSERT_EQ(2u, log.Records().size());
    EXPECT_EQ("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible. , Mesh asset "
              "path \"\" Mesh name \"Locked\"",
              log.Records()[0].message);
}

TEST_F(MeshCookingTest, CookingPutsTheSharedParametersBack)
{
    physx::PxCooking& cooking = *GetPhysicsSDKContext().m_Cooking;
    // A copy, not a reference; a reference would change along with the shared cooking object and
    // the comparison would prove nothing.
    const physx::PxCookingParams before = cooking.getParams();
    Mesh& cube = Cube();
    for (uint32_t options : {0u, 2u, 4u, 8u, 14u})
    {
        // Bit 2 of the options also serves as the convex argument, so 2 and 14 cook hulls while 0,
        // 4 and 8 cook triangle meshes.
        void* made = CookMesh(cube, options & 2, options, Matrix4x4f::identity, 0);
        EXPECT_NE(nullptr, made);
        ReleaseKitMesh(made, options & 2);
        const physx::PxCookingParams after = cooking.getParams();
        EXPECT_EQ(before.meshPreprocessParams, after.meshPreprocessParams) << options;
        EXPECT_EQ(before.meshCookingHint, after.meshCookingHint) << options;
        EXPECT_EQ(before.targetPlatform, after.targetPlatform) << options;
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    CookMeshToBytes(cube, true, bytes);
    EXPECT_EQ(before.targetPlatform, cooking.getParams().targetPlatform);
}

TEST_F(MeshCookingTest, RequestedCollisionMeshesAreCookedOnceAndReleasedWithTheMesh)
{
    Mesh& cube = Cube();
    // Flag 0x8 asks for the convex mesh alone. 0x18 below adds 0x10, the triangle mesh.
    CookRequestedCollisionMeshes(cube, 0x8);
    void* hull = cube.GetCollisionMesh().convexMesh;
    ASSERT_NE(nullptr, hull);
    EXPECT_EQ(nullptr, cube.GetCollisionMesh().triangleMesh);
    CookRequestedCollisionMeshes(cube, 0x18);
    // The same pointer shows that a second request keeps the existing hull instead of cooking it
    // again.
    EXPECT_EQ(hull, cube.GetCollisionMesh().convexMesh);
    EXPECT_NE(nullptr, cube.GetCollisionMesh().triangleMesh);
    cube.GetCollisionMeshForUpdate().SetDirtyIfCooked();
    EXPECT_TRUE(cube.GetCollisionMesh().dirty);
    cube.GetCollisionMeshForUpdate().Cleanup();
    EXPECT_EQ(nullptr, cube.GetCollisionMesh().convexMesh);
}

TEST_F(MeshCookingTest, TheMeshsOwnUsageFlagsSayWhatIsCookedAfterItsLoad)
{
    Mesh& cube = Cube();
    cube.SetMeshUsageFlags(0x8);
    // Cooks according to the flags just set on the mesh, so they have to be in place before this
    // call.
    cube.AwakeFromLoadThreaded();
    void* hull = cube.GetCollisionMesh().convexMesh;
    ASSERT_NE(nullptr, hull);
    EXPECT_EQ(nullptr, cube.GetCollisionMesh().triangleMesh);
    // A convex mesh already there is kept; only the missing triangle mesh is cooked.
    cube.SetMeshUsageFlags(0x18);
    cube.GetCollisionMeshForUpdate().CookRequested(cube);
    EXPECT_EQ(hull, cube.GetCollisionMesh().convexMesh);
    EXPECT_NE(nullptr, cube.GetCollisionMesh().triangleMesh);
    cube.GetCollisionMeshForUpdate().Cleanup();
}
} // namespace
