/*
 * Meshes written by the data tool are loaded the way the runtime loads them and compared with
 * their description, with the bytes they came from or with the buffers that reach the device.
 * Vertices are stored in the body, packed, or in a separate resource file that is read
 * asynchronously. A load has a fixed order: read the body, AwakeFromLoadThreaded, then
 * AwakeFromLoad, after which a streamed mesh has device buffers but no vertex bytes of its own.
 * Other tests cover failed reads, big-endian files, reuse of load contexts and cooking a collision
 * mesh from streamed vertices.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/Mesh/MeshAsyncLoadContext.h"
#include "Runtime/Graphics/Mesh/MeshAsyncLoadPool.h"
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Tests/Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tools/DataTool/Meshes/MeshWriter.h"

namespace
{
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

// Four vertices and ten indices: six for two triangles, then four for one quad starting at index
// 6. The last normal and colour have uneven components, so packing cannot reproduce them by luck.
MeshDescription Description()
{
    MeshDescription d;
    d.name = "Stored";
    d.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    d.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0.6f, 0, 0.8f}};
    d.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    d.colors = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40};
    d.indices = {0, 1, 2, 0, 2, 3, 0, 1, 2, 3};
    d.subMeshes = {{0, 6, kPrimitiveTriangles}, {6, 4, kPrimitiveQuads}};
    return d;
}

class MeshStoredFormTest : public MeshTest
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        (void)s_Environment;
        // The manager is created only if there is none, and the flag makes TearDown destroy only
        // one that this fixture created.
        if (GetAsyncUploadManager() == nullptr)
        {
            CreateAsyncUploadManager();
            m_OwnsUploadManager = true;
        }
    }
    void TearDown() override
    {
        // The base tear-down comes first, while the upload manager its meshes may have used still
        // exists.
        MeshTest::TearDown();
        if (m_OwnsUploadManager)
            DestroyAsyncUploadManager();
    }

    Mesh& Load(const std::vector<uint8_t>& bytes)
    {
        Mesh& mesh = NewMesh();
        StoredBytes(bytes).ReadBinary(mesh);
        // The order matters: the threaded step works on what was just read, and the final step
        // finishes the load. Tests that need to act in between repeat these calls by hand.
        mesh.AwakeFromLoadThreaded();
        mesh.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return mesh;
    }

    // The stored mesh of Description() whose vertices stream from the resource file.
    static std::vector<uint8_t> StreamedBody(const std::string& resourcePath)
    {
        MeshDescription d = Description();
        d.resourcePath = resourcePath;
        ObjectBody body;
        std::string error;
        // Making the body also writes the vertices to resourcePath, so the file exists once this
        // returns.
        EXPECT_TRUE(MakeMeshBody(d, body, error)) << error;
        return body.bytes;
    }

    bool m_OwnsUploadManager = false;
};
} // namespace

TEST_F(MeshStoredFormTest, ADataToolMeshReadsBackByteForByte)
{
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeMeshBody(Description(), body, error)) << error;
    Mesh& mesh = NewMesh();
    StoredBytes(body.bytes).ReadBinary(mesh);
    EXPECT_EQ(std::string("Stored"), mesh.GetName());
    ASSERT_EQ(2u, mesh.GetSubMeshCount());
    // Six 16-bit indices precede the quad, which makes 12 bytes.
    EXPECT_EQ(12u, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ(kPrimitiveQuads, mesh.GetSubMesh(1).topology);
    EXPECT_EQ(4u, mesh.GetVertexCount());
    // Writing the mesh again must give the same bytes, so nothing is lost or reordered by the
    // read.
    EXPECT_EQ(body.bytes, MakeObjectBody(mesh).bytes);
    // The layout tree names the fields the stored form has.
    ASSERT_NE(nullptr, body.tree);
}

TEST_F(MeshStoredFormTest, PackedMeshesDecodeWithinTheirPrecision)
{
    MeshDescription d = Description();
    // Packing is lossy, so the values are compared within tolerances. Positions are held to the
    // tightest one and colours to the widest, 9 steps out of 255.
    d.compression = 1;
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeMeshBody(d, body, error)) << error;
    Mesh& mesh = Load(body.bytes);
    EXPECT_TRUE(m_Log.Entries().empty());
    ASSERT_EQ(4u, mesh.GetVertexCount());
    EXPECT_EQ(10u, mesh.GetSharedMeshData().GetIndexCount());
    for (uint32_t v = 0; v < 4; ++v)
    {
        float p[3], n[3], uv[2];
        std::memcpy(p, mesh.GetVertexData().MakeStrideIterator(0, v).pointer, 12);
        std::memcpy(n, mesh.GetVertexData().MakeStrideIterator(1, v).pointer, 12);
        std::memcpy(uv, mesh.GetVertexData().MakeStrideIterator(4, v).pointer, 8);
        EXPECT_NEAR(d.positions[v].x, p[0], 1e-5f);
        EXPECT_NEAR(d.positions[v].y, p[1], 1e-5f);
        EXPECT_NEAR(d.normals[v].z, n[2], 0.01f);
        EXPECT_NEAR(d.uv0[v].x, uv[0], 1e-4f);
        const uint8_t* c = mesh.GetVertexData().MakeStrideIterator(kShaderChannelColor, v).pointer;
        EXPECT_NEAR(d.colors[v * 4], c[0], 9);
    }
    // The same mesh copied in memory keeps its plain bytes.
    const ObjectBody copy = MakeObjectBody(mesh, kTransferSkipsObjectLinks);
    Mesh& clone = NewMesh();
    StoredBytes(copy.bytes).ReadBinary(clone, kTransferSkipsObjectLinks);
    EXPECT_EQ(0, std::memcmp(clone.GetVertexData().GetData(), mesh.GetVertexData().GetData(),
                             mesh.GetVertexData().GetDataSize()));
}

TEST_F(MeshStoredFormTest, StreamedVerticesReachTheDeviceFromTheResourceFile)
{
    TemporaryFolder folder;
    MeshDescription d = Description();
    d.resourcePath = folder / "mesh.resS";
    {
        // Ten bytes are already in the file, so the tool has to append and the vertices start at
        // offset 10. At offset 0 a read that ignored the offset would go unnoticed. The inner
        // scope closes the stream before the tool opens the file.
        std::ofstream padding(d.resourcePath, std::ios::binary);
        padding << "0123456789";
    }
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeMeshBody(d, body, error)) << error;
    ObjectBody plainBody;
    // With the path cleared, the same description keeps its vertices in the body, which gives the
    // expected bytes for the device buffer.
    d.resourcePath.clear();
    ASSERT_TRUE(MakeMeshBody(d, plainBody, error)) << error;
    Mesh& plain = NewMesh();
    StoredBytes(plainBody.bytes).ReadBinary(plain);

    Mesh& mesh = Load(body.bytes);
    EXPECT_TRUE(m_Log.Entries().empty());
    EXPECT_EQ(10u, mesh.GetStreamData().offset);
    EXPECT_EQ(nullptr, mesh.GetVertexData().GetData());
    // The load context is let go once the load is complete.
    EXPECT_EQ(nullptr, mesh.GetAsyncLoad());
    const GfxBuffer* stream0 = mesh.GetMeshBuffers().vertexStreams[0].buffer;
    ASSERT_NE(nullptr, stream0);
    ASSERT_NE(nullptr, mesh.GetMeshBuffers().indexBuffer);
    const auto& bytes = static_cast<const RecordingGfxBuffer*>(stream0)->bytes;
    ASSERT_EQ(plain.GetVertexData().GetDataSize(), bytes.size());
    EXPECT_EQ(0, std::memcmp(plain.GetVertexData().GetData(), bytes.data(), bytes.size()));
    // Neither part may stay dirty: the mesh has no vertex bytes in memory from which a later
    // upload could be made.
    EXPECT_EQ(0, mesh.GetDirtyFlags() & (Mesh::kVertexDataDirty | Mesh::kIndexDataDirty));
}

// A streamed mesh read again over itself (as a reload does) takes the new device buffers in place of
// the ones it had: those are deleted, not left behind.
TEST_F(MeshStoredFormTest, AStreamedMeshLoadedAgainDeletesItsEarlierBuffers)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> body = StreamedBody(folder / "mesh.resS");
    Mesh& mesh = Load(body);
    const GfxBuffer* first = mesh.GetMeshBuffers().vertexStreams[0].buffer;
    ASSERT_NE(nullptr, first);
    // Buffers created minus buffers deleted. The lambda counts again at each call, so a reload
    // that makes new buffers and deletes as many old ones leaves the number unchanged.
    const auto live = [this] { return m_Device.CountCalls("CreateBuffer") - m_Device.CountCalls("DeleteBuffer"); };
    const size_t liveAfterFirst = live();
    // Reads into the same mesh and repeats the load steps by hand, since Load would make a new
    // mesh.
    StoredBytes(body).ReadBinary(mesh);
    mesh.AwakeFromLoadThreaded();
    mesh.AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_TRUE(m_Log.Entries().empty());
    ASSERT_NE(nullptr, mesh.GetMeshBuffers().vertexStreams[0].buffer);
    ASSERT_NE(nullptr, mesh.GetMeshBuffers().indexBuffer);
    EXPECT_EQ(liveAfterFirst, live());
}

// Half positions read from the file and staged again as floats for the device: 6 GB of floats from a
// 3 GB claim. The copy's size does not fit the staging sizes; cut to 32 bits it would be staged short.
TEST_F(MeshStoredFormTest, AStreamedReadWhoseConvertedCopyCannotBeStagedIsNotQueued)
{
    TemporaryFolder folder;
    const std::string path = folder / "mesh.resS";
    {
        std::ofstream file(path, std::ios::binary);
        file << "0123456789";
    }
    // 0x18000000 vertices at 8 bytes are 0xC0000000 bytes, which still fits in 32 bits. At 16
    // bytes they are 0x180000000, which does not: cut to 32 bits it would pass for 0x80000000.
    const uint32_t vertices = 0x18000000;
    VertexChannelFormats halves, floats;
    // These are array types, so the defaults are copied with memcpy and only the position entry is
    // changed.
    std::memcpy(halves, kDefaultVertexChannelFormats, sizeof(halves));
    std::memcpy(floats, kDefaultVertexChannelFormats, sizeof(floats));
    halves[kShaderChannelVertex] = VertexFormatAndDimension{kVertexFormatFloat16, 4};
    floats[kShaderChannelVertex] = VertexFormatAndDimension{kVertexFormatFloat, 4};
    MeshAsyncLoadContext* context = MeshAsyncLoadPool::Get().Acquire();
    context->path = path.c_str();
    context->fileLayout.UpdateLayout(vertices, 1u << kShaderChannelVertex, 0, GetDefaultStreamsLayout(), halves);
    context->deviceLayout.UpdateLayout(vertices, 1u << kShaderChannelVertex, 0, GetDefaultStreamsLayout(), floats);
    ASSERT_EQ(uint64_t(vertices) * 8, context->fileLayout.GetDataSize());
    ASSERT_EQ(uint64_t(vertices) * 16, context->deviceLayout.GetDataSize());
    context->fileSize = uint32_t(context->fileLayout.GetDataSize());
    // Compared with the count from before the call and not with zero, because the manager may be
    // shared with other work.
    const int32_t inFlight = GetAsyncUploadManager()->GetInFlightCount();
    Mesh::StartAsyncRead(*context);
    EXPECT_EQ(inFlight, GetAsyncUploadManager()->GetInFlightCount());
    // The refused read must still leave a final status, or a mesh waiting for it would never get
    // an answer.
    EXPECT_EQ(MeshAsyncLoadContext::kReadFailed, Mesh::WaitForAsyncData(*context));
    context->Release();
}

TEST_F(MeshStoredFormTest, AStreamedMeshWithoutItsResourceFileHasNoBuffers)
{
    TemporaryFolder folder;
    const std::string resourcePath = folder / "mesh.resS";
    const std::vector<uint8_t> body = StreamedBody(resourcePath);
    // The file is removed only after the body was made, so the body still refers to a range in a
    // file that is gone.
    std::remove(resourcePath.c_str());
    Mesh& mesh = Load(body);
    // The read manager reports the missing file itself; the mesh adds its own error once.
    ASSERT_EQ(1u, CountLogged("Failed loading async data for mesh"));
    EXPECT_EQ(nullptr, mesh.GetMeshBuffers().vertexStreams[0].buffer);
    // The indices are stored in the body and were read, yet no index buffer is kept without the
    // vertices.
    EXPECT_EQ(nullptr, mesh.GetMeshBuffers().indexBuffer);
    EXPECT_EQ(nullptr, mesh.GetAsyncLoad());
}

namespace
{
bool Contains(const std::vector<uint8_t>& haystack, const uint8_t* needle, size_t size)
{
    // An empty needle is found in any haystack by std::search, so size 0 counts as not found;
    // otherwise a block that was never filled would pass.
    return size != 0 && std::search(haystack.begin(), haystack.end(), needle, needle + size) != haystack.end();
}

std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& a)
{
    return std::vector<uint8_t>(a.begin(), a.end());
}

std::vector<uint8_t> Bytes(const VertexData& vd)
{
    // A streamed mesh has no vertex bytes after a plain read, so it gives an empty vector and not
    // a copy from null.
    return vd.GetData() == nullptr ? std::vector<uint8_t>()
                                   : std::vector<uint8_t>(vd.GetData(), vd.GetData() + vd.GetDataSize());
}
} // namespace

// A whole mesh written into a big-endian file and read back by the stored tree with the byte swap,
// as a file of the other byte order is read: it must equal the little-endian one.
TEST_F(MeshStoredFormTest, ABigEndianDataToolMeshReadsBackAsTheLittleEndianOne)
{
    TemporaryFolder folder;
    struct Case
    {
        const char* name;
        int32_t indexFormat;
        uint8_t compression;
        bool streamed;
    };
    const Case cases[] = {
        {"16-bit indices", 0, 0, false},
        {"32-bit indices", 1, 0, false},
        {"packed", 0, 2, false},
        {"streamed vertices", 1, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshDescription d = Description();
        d.indexFormat = c.indexFormat;
        d.compression = c.compression;
        // Skin adds a channel of 32-bit integers next to the floats and bytes.
        d.skin = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                  {{0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}},
                  {{0.25f, 0.25f, 0.5f, 0}, {3, 0x10203, 5, 0}},
                  {{1, 0, 0, 0}, {7, 0, 0, 0}}};
        if (c.streamed)
        {
            d.resourcePath = folder / (std::string(c.name) + ".resS");
        }

        ObjectBody littleBody;
        std::string error;
        ASSERT_TRUE(MakeMeshBody(d, littleBody, error)) << error;
        Mesh& little = NewMesh();
        StoredBytes(littleBody.bytes).ReadBinary(little);

        SerializedFileWriter writer(17, true, true);
        // The big-endian vertices go to a file of their own. Appended to the little-endian one
        // they would start at another offset, and the offsets are compared below.
        if (c.streamed)
            d.resourcePath += ".big";
        ASSERT_TRUE(AddMeshObject(writer, 1, d, &error)) << error;
        ASSERT_EQ(1u, writer.objects.size());
        const std::vector<uint8_t>& stored = writer.objects[0].bytes;
        const TypeTree& tree = *writer.types[writer.objects[0].typeIndex].tree;

        // The raw blocks are in the file's order: each index, and each vertex component, reversed.
        if (c.compression == 0)
        {
            // The expected blocks are made by reading the little-endian body and turning its
            // indices and vertices in memory. Packed meshes are left out because their body does
            // not hold these plain blocks.
            Mesh& turned = NewMesh();
            StoredBytes(littleBody.bytes).ReadBinary(turned);
            turned.SwapIndexBytes();
            turned.SwapVertexBytes();
            const dynamic_array<uint8_t>& indices = turned.GetSharedMeshData().indexBuffer;
            EXPECT_TRUE(Contains(stored, indices.data(), indices.size()));
            // Streamed vertices are in the resource file, so only the indices can be looked for in
            // the body.
            if (!c.streamed)
            {
                EXPECT_TRUE(Contains(stored, turned.GetVertexData().GetData(), turned.GetVertexData().GetDataSize()));
            }
        }

        Mesh& big = NewMesh();
        StoredBytes(stored).ReadConverting(big, tree, kReadWriteFromSerializedFile | kSwapEndianess);
        EXPECT_TRUE(m_Log.Entries().empty());
        EXPECT_EQ(std::string("Stored"), big.GetName());
        ASSERT_EQ(2u, big.GetSubMeshCount());
        EXPECT_EQ(little.GetSubMesh(1).firstByte, big.GetSubMesh(1).firstByte);
        EXPECT_EQ(c.indexFormat, big.GetIndexFormat());
        EXPECT_EQ(little.GetStreamData().offset, big.GetStreamData().offset);
        EXPECT_EQ(little.GetStreamData().size, big.GetStreamData().size);
        EXPECT_EQ(Bytes(little.GetSharedMeshData().indexBuffer), Bytes(big.GetSharedMeshData().indexBuffer));
        EXPECT_EQ(little.GetVertexData().GetChannelMask(), big.GetVertexData().GetChannelMask());
        EXPECT_EQ(Bytes(little.GetVertexData()), Bytes(big.GetVertexData()));
        if (c.compression == 0 && !c.streamed)
        {
            // Written in the host's order again, the mesh from the big-endian file must give the
            // little-endian body byte for byte. The check is limited to meshes with plain vertices
            // in the body.
            EXPECT_EQ(littleBody.bytes, MakeObjectBody(big).bytes);
        }
    }
}

TEST(MeshAsyncLoadPoolTest, AReleasedContextComesBackResetForTheNextMesh)
{
    MeshAsyncLoadPool& pool = MeshAsyncLoadPool::Get();
    MeshAsyncLoadContext* first = pool.Acquire();
    // Both contexts are held at once and so must differ. The second stays out during the release
    // below, so the next Acquire can only return the first or a new one.
    MeshAsyncLoadContext* second = pool.Acquire();
    EXPECT_NE(first, second);
    // Leftovers from an earlier load; if they survived the release, the next mesh could read the
    // wrong file or size.
    first->path = "stale.resS";
    first->fileSize = 12;
    first->Release();
    MeshAsyncLoadContext* again = pool.Acquire();
    EXPECT_EQ(first, again);
    EXPECT_TRUE(again->path.empty());
    EXPECT_EQ(0u, again->fileSize);
    EXPECT_EQ(MeshAsyncLoadContext::kPending, again->GetStatus());
    again->Release();
    second->Release();
}

namespace
{
// Stands in for the physics module: records the position of vertex 1 that each cook saw.
std::vector<Vector3f> s_CookedFrom;
// Only its address matters: it is the handle the fake cook returns for a finished collision mesh.
int s_KitMesh;
void* RecordingCook(const Mesh& mesh, bool)
{
    // Without vertex bytes the cook records nothing and returns null, so an entry in s_CookedFrom
    // proves that the vertices were in memory during the cook.
    const VertexData& vertices = mesh.GetVertexData();
    if (vertices.GetData() == nullptr)
        return nullptr;
    Vector3f position;
    std::memcpy(&position, vertices.MakeStrideIterator(kShaderChannelVertex, 1).pointer, sizeof(position));
    s_CookedFrom.push_back(position);
    return &s_KitMesh;
}
// Nothing to free, since the handle points at a static.
void ForgetKitMesh(void*, bool) {}
const CollisionMeshHooks kRecordingHooks = {nullptr, &ForgetKitMesh, &RecordingCook};
} // namespace

TEST_F(MeshStoredFormTest, AStreamedMeshCooksItsRequestedCollisionMeshFromTheStreamedVertices)
{
    TemporaryFolder folder;
    const std::string resourcePath = folder / "mesh.resS";
    const std::vector<uint8_t> body = StreamedBody(resourcePath);
    // The list is static and would otherwise keep entries from an earlier run of the test in the
    // same process.
    s_CookedFrom.clear();
    SetCollisionMeshHooks(&kRecordingHooks);
    Mesh& mesh = NewMesh();
    StoredBytes(body).ReadBinary(mesh);
    // Set between the read and the awake calls, so the request is already there when the streamed
    // vertices arrive. This value leads to the convex mesh only.
    mesh.SetMeshUsageFlags(0x8);
    mesh.AwakeFromLoadThreaded();
    mesh.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // The hooks are global, so they are taken out before the first ASSERT, which could leave the
    // test early.
    SetCollisionMeshHooks(nullptr);
    ASSERT_EQ(1u, s_CookedFrom.size());
    // Vertex 1 of Description() is (1, 0, 0), so the cook saw the values from the resource file
    // and not zeroed memory.
    EXPECT_EQ(Vector3f(1, 0, 0), s_CookedFrom[0]);
    EXPECT_EQ(&s_KitMesh, mesh.GetCollisionMesh().convexMesh);
    EXPECT_EQ(nullptr, mesh.GetCollisionMesh().triangleMesh);
    // The loan ended with the cook: the mesh still holds no vertex bytes.
    EXPECT_EQ(nullptr, mesh.GetVertexData().GetData());
    // The handle is cleared by hand so that the mesh does not go away still holding the address of
    // a static int.
    mesh.GetCollisionMeshForUpdate().convexMesh = nullptr;
}
