/*
 * Checks a mesh from editing through upload, sharing and compression. Edits change CPU data and
 * wait for UploadMeshData, so the tests clear the recorded device calls just before the step they
 * measure. Tests of sharing hold the data block across an edit, compare the old and new copies,
 * and then release their hold. The compression tests pack a quad and unpack it into a second mesh,
 * with both sound and damaged input.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

#include "Tests/Runtime/Graphics/Mesh/MeshTestSupport.h"

TEST_F(MeshTest, NewMeshHasOneEmptySubMesh)
{
    Mesh& mesh = NewMesh();
    ASSERT_EQ(1u, mesh.GetSubMeshCount());
    EXPECT_EQ(0u, mesh.GetSubMesh(0).indexCount);
    EXPECT_EQ(kIndexFormat16, mesh.GetIndexFormat());
    EXPECT_EQ(0u, mesh.GetVertexCount());
    EXPECT_EQ(Mesh::kVertexDataDirty | Mesh::kIndexDataDirty, mesh.GetDirtyFlags());
}

TEST_F(MeshTest, TrianglesPastTheVerticesAreRefusedAndChangeNothing)
{
    Mesh& mesh = Quad();
    const std::vector<uint8_t> before(mesh.GetSharedMeshData().indexBuffer.begin(),
                                      mesh.GetSharedMeshData().indexBuffer.end());
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range. That single index
    // refuses the whole call, and the six indices set earlier stay.
    const uint32_t bad[3] = {0, 1, 4};
    EXPECT_FALSE(mesh.SetTriangles(0, kPrimitiveTriangles, bad, 3, true, 0));
    ASSERT_EQ(1u, CountLogged("Failed setting triangles. Some indices are referencing out of bounds vertices. "
                              "IndexCount: 3, VertexCount: 4"));
    EXPECT_EQ(before, std::vector<uint8_t>(mesh.GetSharedMeshData().indexBuffer.begin(),
                                           mesh.GetSharedMeshData().indexBuffer.end()));
    EXPECT_EQ(6u, mesh.GetSubMesh(0).indexCount);
}

TEST_F(MeshTest, NonFiniteBoundsEmptyTheMeshAtUploadAndUploadNothing)
{
    // The NaN position is accepted when it is set; it is caught at upload, when the bounds turn
    // out not to be finite.
    Mesh& mesh = Quad({{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh.SetName("Broken");
    // Drops earlier calls, so the zero count of CreateBuffer below speaks for this upload alone.
    m_Device.ClearCalls();
    mesh.UploadMeshData();
    EXPECT_EQ(1u, CountLogged("Mesh 'Broken': abnormal mesh bounds - most likely it has some invalid vertices"));
    EXPECT_EQ(0u, m_Device.CountCalls("CreateBuffer"));
    EXPECT_EQ(0u, mesh.GetVertexCount());
    EXPECT_EQ(1u, mesh.GetVertexData().GetChannelMask()); // the layout stays
    EXPECT_EQ(0u, mesh.GetSubMesh(0).indexCount);
}

TEST_F(MeshTest, QuadsUploadAsTwoTrianglesEach)
{
    Mesh& mesh = Quad();
    const uint32_t quad[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetTriangles(0, kPrimitiveQuads, quad, 4, true, 0));
    mesh.UploadMeshData();
    const GfxBuffer* index = mesh.GetMeshBuffers().indexBuffer;
    ASSERT_NE(nullptr, index);
    const auto& bytes = static_cast<const RecordingGfxBuffer*>(index)->bytes;
    // The CPU copy (a, b, c, d), then (a, b, c), (a, c, d).
    const uint16_t expected[10] = {0, 1, 2, 3, 0, 1, 2, 0, 2, 3};
    // Ten 16-bit indices make 20 bytes: 8 for the quad as it was set, then 12 for the two
    // triangles made from it.
    ASSERT_EQ(sizeof(expected), bytes.size());
    EXPECT_EQ(0, std::memcmp(expected, bytes.data(), sizeof(expected)));
    // The triangles are added to the device buffer alone; the CPU data keeps its four indices, 4 *
    // 2 = 8 bytes.
    EXPECT_EQ(8u, mesh.GetSharedMeshData().indexBuffer.size());
    // The range with false skips the 8 bytes of quad indices and draws the six triangle indices
    // after them; with true it reports the quads themselves.
    const MeshDrawRange range = mesh.GetSubMeshDrawRange(0, false);
    EXPECT_EQ(kPrimitiveTriangles, range.topology);
    EXPECT_EQ(8u, range.firstByte);
    EXPECT_EQ(6u, range.indexCount);
    EXPECT_EQ(kPrimitiveQuads, mesh.GetSubMeshDrawRange(0, true).topology);
}

TEST_F(MeshTest, EditingLeavesAnotherHoldersCopyAndNotifiesUsers)
{
    Mesh& mesh = Quad();
    Mesh& user = NewMesh(); // any object can be a user
    ListNode<Object> node(&user);
    mesh.AddObjectUser(node);
    // With a second holder on the block, an edit has to move the mesh to a block of its own before
    // writing.
    SharedMeshData* held = mesh.AcquireSharedMeshData();
    // Forgets what building the quad may have delivered, so the list below holds the messages of
    // one edit.
    s_Delivered.clear();
    const std::vector<Vector3f> moved = {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    mesh.SetVertices(moved.data(), 4);
    EXPECT_NE(held, &mesh.GetSharedMeshData());
    float x;
    // The held block must still have the first x of the original quad, 0, while the mesh reads 5
    // from its new block.
    std::memcpy(&x, held->vertexData.MakeStrideIterator(0, 0).pointer, 4);
    EXPECT_EQ(0.0f, x);
    std::memcpy(&x, mesh.GetVertexData().MakeStrideIterator(0, 0).pointer, 4);
    EXPECT_EQ(5.0f, x);
    // Setting vertices sends one message, and not the one for bounds, even though the positions
    // moved by 5.
    EXPECT_EQ(std::vector<std::string>{"OnDidModifyMesh"}, s_Delivered);
    // Gives back the hold taken above; the mesh has its own block by now.
    held->Release();
}

TEST_F(MeshTest, DeviceSeesNewBuffersOnlyAtTheNextUploadAndDynamicMeshesUpdateInPlace)
{
    Mesh& mesh = Quad();
    mesh.UploadMeshData();
    const GfxBuffer* staticBuffer = mesh.GetMeshBuffers().vertexStreams[0].buffer;
    ASSERT_NE(nullptr, staticBuffer);
    m_Device.ClearCalls();
    const std::vector<Vector3f> moved = {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    mesh.SetVertices(moved.data(), 4);
    // An edit by itself reaches no buffer; the device hears of it at the upload that follows.
    EXPECT_TRUE(m_Device.GetCalls().empty());
    mesh.UploadMeshData();
    // One deletion and one creation mean that the vertex buffer alone was replaced; the index data
    // did not change and its buffer stays.
    EXPECT_EQ(1u, m_Device.CountCalls("DeleteBuffer")); // static: recreated
    EXPECT_EQ(1u, m_Device.CountCalls("CreateBuffer"));

    mesh.MarkDynamic();
    // This upload lets the mesh switch to its dynamic buffer, so the pointer is taken after it and
    // the calls of the switch are cleared before measuring.
    mesh.UploadMeshData();
    const GfxBuffer* dynamicBuffer = mesh.GetMeshBuffers().vertexStreams[0].buffer;
    m_Device.ClearCalls();
    mesh.SetVertices(moved.data(), 4);
    mesh.UploadMeshData();
    EXPECT_EQ(dynamicBuffer, mesh.GetMeshBuffers().vertexStreams[0].buffer);
    EXPECT_EQ(0u, m_Device.CountCalls("CreateBuffer"));
    EXPECT_EQ(1u, m_Device.CountCalls("UpdateBuffer"));
    float x;
    // Reads the recorded bytes to prove that the update carried the new positions, not just that a
    // call was made.
    std::memcpy(&x, static_cast<const RecordingGfxBuffer*>(dynamicBuffer)->bytes.data(), 4);
    EXPECT_EQ(5.0f, x);
}

TEST_F(MeshTest, CompressedWeightsDecodeToThirtyFirsts)
{
    Mesh& mesh = Quad();
    BoneWeights4 skin[4] = {};
    // Weights are cut down to whole 31sts: 0.5 * 31 = 15.5 gives 15 and 0.25 * 31 = 7.75 gives 7.
    // The third weight takes what is left, 31 - 15 - 7 = 9, so the sum stays exactly 1 and the
    // fourth is 0.
    skin[0] = BoneWeights4{{0.5f, 0.25f, 0.25f, 0.0f}, {3, 1, 2, 0}};
    skin[1] = BoneWeights4{{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}};
    skin[2] = BoneWeights4{{1.0f, 0, 0, 0}, {7, 0, 0, 0}};
    mesh.SetBoneWeights(skin, 4);
    CompressedMesh packed;
    packed.Compress(mesh, 1);
    Mesh& back = NewMesh();
    packed.Decompress(back);
    EXPECT_TRUE(m_Log.Entries().empty());
    ASSERT_EQ(4u, back.GetVertexCount());
    const StrideIterator w = back.GetVertexData().MakeStrideIterator(kShaderChannelBlendWeights);
    ASSERT_NE(nullptr, w.pointer);
    BoneWeights4 out[2];
    std::memcpy(&out[0], w.pointer, sizeof(BoneWeights4));
    std::memcpy(&out[1], w.pointer + w.stride, sizeof(BoneWeights4));
    EXPECT_FLOAT_EQ(15.0f / 31, out[0].weight[0]);
    EXPECT_FLOAT_EQ(7.0f / 31, out[0].weight[1]);
    EXPECT_FLOAT_EQ(9.0f / 31, out[0].weight[2]);
    EXPECT_EQ(0.0f, out[0].weight[3]);
    EXPECT_EQ(3, out[0].boneIndex[0]);
    // Here 0.4, 0.3 and 0.2 give 12, 9 and 6, which add up to 27, so the fourth weight gets the
    // remaining 4.
    EXPECT_FLOAT_EQ(4.0f / 31, out[1].weight[3]);
    EXPECT_EQ(3, out[1].boneIndex[3]);
    EXPECT_EQ(6u, back.GetSharedMeshData().GetIndexCount());
    float p[3];
    // Vertex 2 is the corner at (1, 1, 0), the one place in the quad where x and y are both 1, so
    // a wrong vertex order would show.
    std::memcpy(p, back.GetVertexData().MakeStrideIterator(0, 2).pointer, 12);
    EXPECT_NEAR(1.0f, p[0], 1e-5f);
    EXPECT_NEAR(1.0f, p[1], 1e-5f);
}

TEST_F(MeshTest, CorruptCompressedMeshesAreRefusedWhole)
{
    Mesh& source = Quad();
    CompressedMesh good;
    good.Compress(source, 2);
    // Makes sure the starting data is accepted, so that a refusal below comes from the damage and
    // not from the source.
    ASSERT_TRUE(good.IsValid());
    struct Case
    {
        const char* what;
        void (*corrupt)(CompressedMesh&);
    };
    // Each entry breaks one rule. The first claims 12 values of 16 bits, 24 bytes, but supplies
    // none. The second has bytes to spare, 6 * 40 bits being 30 of its 64, so its bit size alone
    // is at fault. The index 9 lies beyond four vertices, and the four weights of 31 give every
    // vertex a full weight with no bone to go with it.
    const Case cases[] = {
        {"short data", [](CompressedMesh& m) { m.m_Vertices.SetRaw(12, 16, nullptr, 0, 1, 0); }},
        {"bit size above 32",
         [](CompressedMesh& m) {
             const uint8_t bytes[64] = {};
             m.m_Triangles.SetRaw(6, 40, bytes, sizeof(bytes));
         }},
        {"uv info disagrees", [](CompressedMesh& m) { m.m_UVInfo = 7; }},
        {"index past the vertices",
         [](CompressedMesh& m) {
             const uint32_t indices[3] = {0, 1, 9};
             m.m_Triangles.PackInts(indices, 3);
         }},
        {"weights without bones",
         [](CompressedMesh& m) {
             const uint32_t weights[4] = {31, 31, 31, 31};
             m.m_Weights.PackInts(weights, 4);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Damage is done to a fresh copy, so one case does not carry over into the next.
        CompressedMesh bad = good;
        c.corrupt(bad);
        Mesh& target = Quad({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}});
        // Counted after the target is built, because its three vertices cannot take the quad's
        // index 3 and that refusal logs an entry of its own.
        const size_t logged = m_Log.Entries().size();
        bad.Decompress(target);
        ASSERT_EQ(logged + 1, m_Log.Entries().size());
        EXPECT_EQ("Corrupt compressed mesh", m_Log.Entries().back().message);
        // The target must be untouched: a partial decode would show as four vertices, or as a
        // first x of 0 instead of 9.
        EXPECT_EQ(3u, target.GetVertexCount());
        float x;
        std::memcpy(&x, target.GetVertexData().MakeStrideIterator(0, 0).pointer, 4);
        EXPECT_EQ(9.0f, x);
    }
}

TEST_F(MeshTest, SwappingIndexBytesLeavesAnotherHoldersCopyAlone)
{
    Mesh& mesh = Quad();
    SharedMeshData* held = mesh.AcquireSharedMeshData();
    const std::vector<uint8_t> before(held->indexBuffer.begin(), held->indexBuffer.end());
    mesh.SwapIndexBytes();
    EXPECT_EQ(before, std::vector<uint8_t>(held->indexBuffer.begin(), held->indexBuffer.end()));
    const SharedMeshData& swapped = mesh.GetSharedMeshData();
    ASSERT_EQ(before.size(), swapped.indexBuffer.size());
    // Indices are 16 bits wide, so bytes trade places in pairs: an index 1 stored as 01 00 becomes
    // 00 01.
    for (size_t i = 0; i + 1 < before.size(); i += 2)
    {
        EXPECT_EQ(before[i], swapped.indexBuffer[i + 1]);
        EXPECT_EQ(before[i + 1], swapped.indexBuffer[i]);
    }
    Mesh::ReleaseSharedBlock(held);
}
