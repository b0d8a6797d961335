/*
 * Meshes are drawn into a fake device that keeps the real pointers, and the tests then read back
 * which buffers, ranges, layouts and property blocks arrived. Most tests run directly on the
 * capturing device; one puts the threaded client in front of it, so that references are dropped on
 * a render thread. The lifetime tests follow one path: a node captures the mesh's shared data and
 * buffers, the mesh changes or goes, the node still draws, and an end-of-frame trigger after the
 * node's release deletes the buffers. The last test covers vertex formats that stay null until
 * they are resolved.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Tests/Fixtures/GfxDevice/FakeGfxEndOfFrameQueue.h"
#include "Tests/Fixtures/GfxDevice/ThreadedClientOverDevice.h"
#include "Tests/Runtime/Graphics/Mesh/MeshTestSupport.h"

namespace
{
// Keeps what the recording device shows only as "ptr": the draw ranges, the declaration layouts and
// the property blocks handed over.
class DrawCapturingDevice : public RecordingGfxDevice
{
public:
    // One entry per range, not per DrawBuffers call. The streams are copied because the pointer
    // passed in belongs to the caller.
    struct Draw
    {
        GfxBuffer* indexBuffer;
        GfxPrimitiveType topology;
        std::vector<VertexStreamSource> streams;
        DrawBuffersRange range;
        VertexDeclaration* declaration;
    };

    void DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                     int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration) override
    {
        // A call with several ranges becomes several draws but adds only one world matrix, so
        // draws[i] and worldAtDraw[i] belong together only while each call carries a single range.
        for (int32_t i = 0; i < rangeCount; ++i)
            draws.push_back(Draw{indexBuffer, topology, std::vector<VertexStreamSource>(streams, streams + streamCount),
                                 ranges[i], declaration});
        worldAtDraw.push_back(GetWorldMatrix());
    }
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override
    {
        // Layouts are kept in the order they are asked for, so layouts.back() is the declaration
        // requested last.
        layouts.push_back(layout);
        return RecordingGfxDevice::CreateVertexDeclaration(layout);
    }
    // Only the address is kept and the base class is not called, which lets a test pass addresses
    // that have no real sheet behind them.
    void SetShaderPropertiesShared(const ShaderPropertySheet& properties) override { sheets.push_back(&properties); }
    void DeleteBuffer(GfxBuffer* buffer) override
    {
        // The pointer is noted before the base class handles the deletion. After that it serves
        // only as an address to count and is not dereferenced here.
        deleted.push_back(buffer);
        RecordingGfxDevice::DeleteBuffer(buffer);
    }
    size_t DeleteCount(const GfxBuffer* buffer) const { return size_t(std::count(deleted.begin(), deleted.end(), buffer)); }

    std::vector<Draw> draws;
    std::vector<Matrix4x4f> worldAtDraw;
    std::vector<VertexChannelsInfo> layouts;
    std::vector<const ShaderPropertySheet*> sheets;
    std::vector<GfxBuffer*> deleted;
};

class MeshDrawTest : public MeshTest
{
protected:
    // The base set-up runs first, so m_Capture is the device in place when the test body starts.
    void SetUp() override
    {
        MeshTest::SetUp();
        SetGfxDevice(&m_Capture);
    }

    // Submesh i has i + 1 triangles over the quad's vertices.
    Mesh& ThreeSubMeshes()
    {
        // The index counts come out as 3, 6 and 9, so the indexCount of a captured range is enough
        // to tell which submesh was drawn.
        Mesh& mesh = Quad();
        mesh.SetSubMeshCount(3);
        const uint32_t indices[9] = {0, 1, 2, 0, 2, 3, 1, 2, 3};
        for (uint32_t i = 0; i < 3; ++i)
            mesh.SetTriangles(i, kPrimitiveTriangles, indices, 3 * (i + 1), true, 0);
        return mesh;
    }

    DrawCapturingDevice m_Capture;
};

Matrix4x4f Translation(float x)
{
    Matrix4x4f m;
    m.SetIdentity();
    // Row 0, column 3 holds the x offset, and the tests read the same element back.
    m.Get(0, 3) = x;
    return m;
}

// A node captures the mesh, then the mesh is destroyed under it; the buffers the node holds.
std::vector<GfxBuffer*> DestroyUnderNode(Mesh& mesh, MeshRenderingData& node)
{
    // Init has to come before DeleteObject, since afterwards only the node still leads to the
    // buffers. The index buffer is first in the result and vertex stream 0 second; callers rely on
    // held[0] and held[1].
    node.Init(mesh, nullptr, nullptr, nullptr);
    const std::vector<GfxBuffer*> held = {node.meshBuffers->indexBuffer, node.meshBuffers->vertexStreams[0].buffer};
    DeleteObject(&mesh);
    return held;
}

void ExpectDeletedOnce(const DrawCapturingDevice& device, const std::vector<GfxBuffer*>& held)
{
    // The loop checks each held buffer for exactly one deletion, and the total then rules out the
    // deletion of any other buffer: two held buffers must leave two entries in deleted. A device
    // used for several cases needs its list cleared in between.
    for (GfxBuffer* buffer : held)
    {
        EXPECT_NE(nullptr, buffer);
        EXPECT_EQ(1u, device.DeleteCount(buffer));
    }
    EXPECT_EQ(held.size(), device.deleted.size());
}
} // namespace

TEST_F(MeshDrawTest, DrawMeshNowDrawsEverySubMeshInOrderAndRestoresTheWorldMatrix)
{
    Mesh& mesh = ThreeSubMeshes();
    // The offset 5 is the state from before the call and 2 is the matrix passed to it. Each draw
    // must see 2, and 5 must be back at the end.
    m_Capture.SetWorldMatrix(Translation(5));
    DrawMeshNow(1u, mesh, -1, Translation(2));
    ASSERT_EQ(3u, m_Capture.draws.size());
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(3 * (i + 1), m_Capture.draws[i].range.indexCount) << i;
        EXPECT_EQ(2.0f, m_Capture.worldAtDraw[i].Get(0, 3));
        EXPECT_NE(nullptr, m_Capture.draws[i].indexBuffer);
    }
    EXPECT_EQ(5.0f, m_Capture.GetWorldMatrix().Get(0, 3));
}

TEST_F(MeshDrawTest, SubMeshIndicesAreCutToTheLastAndEmptySubMeshesDrawNothing)
{
    Mesh& mesh = ThreeSubMeshes();
    // There are three submeshes, so 7 is cut to index 2, the one with 9 indices.
    DrawMeshSubmeshWithChannels(1u, mesh, 7);
    ASSERT_EQ(1u, m_Capture.draws.size());
    EXPECT_EQ(9u, m_Capture.draws[0].range.indexCount);

    Mesh& empty = Quad();
    // Submesh 1 exists but is given no triangles. The draw count therefore stays at the 1 left by
    // the draw above.
    empty.SetSubMeshCount(2);
    DrawMeshSubmeshWithChannels(1u, empty, 1);
    EXPECT_EQ(1u, m_Capture.draws.size());
}

TEST_F(MeshDrawTest, ActiveTessellationStagesDrawAStripAsTriangles)
{
    Mesh& mesh = NewMesh();
    const std::vector<Vector3f> p = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.SetVertices(p.data(), 4);
    const uint32_t strip[4] = {0, 1, 2, 3};
    mesh.SetTriangles(0, kPrimitiveTriangleStrip, strip, 4, true, 0);
    DrawMeshSubmeshWithChannels(1u, mesh, 0);
    // The flag is switched on between two draws of the same mesh, so the stage is the only
    // difference. A strip of 4 indices covers two triangles, which makes 6 indices once it is
    // drawn as a triangle list.
    m_Capture.shaderActive[kShaderHull] = true;
    DrawMeshSubmeshWithChannels(1u, mesh, 0);
    ASSERT_EQ(2u, m_Capture.draws.size());
    EXPECT_EQ(kPrimitiveTriangleStrip, m_Capture.draws[0].range.topology);
    EXPECT_EQ(kPrimitiveTriangles, m_Capture.draws[1].range.topology);
    EXPECT_EQ(6u, m_Capture.draws[1].range.indexCount);
}

TEST_F(MeshDrawTest, CapturedDataOutlivesEditsAndReleasesItsReferences)
{
    Mesh& mesh = ThreeSubMeshes();
    MeshRenderingData data;
    data.Init(mesh, nullptr, nullptr, nullptr);
    const SharedMeshData* captured = data.sharedData;
    EXPECT_EQ(captured, &mesh.GetSharedMeshData());
    // One reference belongs to the mesh and one to the captured data.
    EXPECT_EQ(2, captured->GetRefCount());
    EXPECT_NE(nullptr, data.meshBuffers->indexBuffer);

    const std::vector<Vector3f> moved = {{9, 0, 0}, {8, 0, 0}, {8, 8, 0}, {9, 8, 0}};
    // The block is shared at this point, so the edit moves the mesh to another block instead of
    // changing the captured one. The mesh gives up its reference to the old block, whose count
    // drops from 2 to 1 while its three submeshes stay readable.
    mesh.SetVertices(moved.data(), 4);
    EXPECT_NE(captured, &mesh.GetSharedMeshData());
    EXPECT_EQ(3u, captured->subMeshes.size());
    EXPECT_EQ(1, captured->GetRefCount());

    MeshBuffersForDraw buffers;
    DrawBuffersRange range;
    // Submesh 5 is cut to the last one here too, hence 9 indices. An instance count of 0 asks for
    // a plain draw, not an instanced one.
    ASSERT_TRUE(data.PrepareSubMeshDrawRange(buffers, range, m_Capture, 1u, 5, 0));
    EXPECT_EQ(9u, range.indexCount);
    EXPECT_EQ(0u, range.instanceCount);

    data.Release();
    EXPECT_EQ(nullptr, data.sharedData);
    EXPECT_EQ(nullptr, data.meshBuffers);
}

// The node goes on drawing what it captured; the buffers are deleted once, at an end of frame after
// the node let go: the second trigger after the mesh went, or the first one after the node when it
// held on past that.
TEST_F(MeshDrawTest, AMeshDestroyedWhileANodeDrawsItDeletesItsBuffersOnceAfterTheNodesFrame)
{
    struct Case
    {
        int triggersWhileHeld;
        int triggersAfterRelease;
    };
    // With {0, 2} no frame ends while the node holds the buffers, so the first trigger after the
    // release deletes nothing and the second deletes them. With {1, 1} and {3, 1} a frame has
    // already ended under the node, so the first trigger after the release is enough.
    const Case cases[] = {{0, 2}, {1, 1}, {3, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.triggersWhileHeld);
        FakeGfxEndOfFrameQueue queue;
        // The device is shared by all cases, and ExpectDeletedOnce compares the total number of
        // deletions.
        m_Capture.deleted.clear();
        MeshRenderingData node;
        const std::vector<GfxBuffer*> held = DestroyUnderNode(ThreeSubMeshes(), node);

        for (int frame = 0; frame < c.triggersWhileHeld; ++frame)
            queue.Trigger();
        MeshBuffersForDraw buffers;
        DrawBuffersRange range;
        // The mesh is gone by now; the buffers and the 9 indices of submesh 2 come from what the
        // node captured.
        ASSERT_TRUE(node.PrepareSubMeshDrawRange(buffers, range, m_Capture, 1u, 2, 0));
        EXPECT_EQ(held[0], buffers.indexBuffer);
        EXPECT_EQ(held[1], buffers.streams[0].buffer);
        EXPECT_EQ(9u, range.indexCount);
        EXPECT_TRUE(m_Capture.deleted.empty());

        node.Release();
        // The loop starts at 1 and so runs one time fewer than triggersAfterRelease: once for 2,
        // not at all for 1. The trigger after the emptiness check is the one that must delete.
        for (int frame = 1; frame < c.triggersAfterRelease; ++frame)
            queue.Trigger();
        EXPECT_TRUE(m_Capture.deleted.empty());
        queue.Trigger();
        // Further frames must not delete the same buffers a second time.
        for (int frame = 0; frame < 3; ++frame)
            queue.Trigger();
        ExpectDeletedOnce(m_Capture, held);
        EXPECT_EQ(0u, queue.GetPendingCount());
    }
}

namespace
{
// The engine's device is the threaded client; the node's reference goes back on the render thread.
class MeshRenderThreadTest : public MeshTest
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        // The device is allocated on its own because stopping the client destroys it. As a plain
        // member it would be destroyed twice.
        real = VZ_NEW(DrawCapturingDevice, kMemGfxDevice)();
        client = m_Client.Start(real, kGfxThreadingModeThreaded, 0x100000);
        SetGfxDevice(client);
    }
    void TearDown() override
    {
        // The base tear-down runs while the client and its worker are still up, so whatever it
        // releases still has a device to go to.
        MeshTest::TearDown();
        // The client stops the worker, which destroys the real device.
        m_Client.Stop();
    }

    GfxDeviceClient* client = nullptr;
    // Written to on the worker, so tests read it only after FinishRendering. The pointer is dead
    // once the client has stopped.
    DrawCapturingDevice* real = nullptr;

private:
    ThreadedClientOverDevice m_Client;
};
} // namespace

// The render thread drops the node's reference whenever it gets to it: an end of frame before that
// keeps the buffers, and the first one after deletes them, once.
TEST_F(MeshRenderThreadTest, ANodeLetGoOnTheRenderThreadHasTheBuffersOfItsDestroyedMeshDeletedOnce)
{
    FakeGfxEndOfFrameQueue queue;
    MeshRenderingData node;
    const std::vector<GfxBuffer*> held = DestroyUnderNode(Quad(), node);
    queue.Trigger();
    queue.Trigger();
    // Waits for the worker to catch up, so the empty list means that the two triggers kept the
    // buffers and not that a deletion is still on its way.
    client->FinishRendering();
    EXPECT_TRUE(real->deleted.empty());

    node.Release();
    // Races the render thread's release: either answer is right here.
    queue.Trigger();
    // Once this returns, the worker has dropped the node's reference, so the next trigger can no
    // longer come too early. If the racing trigger already queued the deletion, the next one finds
    // nothing left to delete. Either way there is one deletion per buffer.
    client->FinishRendering();
    queue.Trigger();
    client->FinishRendering();
    ExpectDeletedOnce(*real, held);
    EXPECT_EQ(0u, queue.GetPendingCount());
}

TEST_F(MeshDrawTest, AStreamZeroReplacementAndAnExtraBufferJoinTheDraw)
{
    Mesh& mesh = Quad();
    mesh.UploadMeshData();
    GfxBufferDesc desc;
    // Four vertices of 12 bytes each, room for three floats per vertex.
    desc.size = 4 * 12;
    desc.stride = 12;
    desc.target = kGfxBufferTargetVertex;
    GfxBuffer* replacement = m_Capture.CreateBuffer(desc);
    GfxBuffer* extra = m_Capture.CreateBuffer(desc);

    MeshRenderingData data;
    data.Init(mesh, nullptr, replacement, extra);
    MeshBuffersForDraw buffers;
    // The replacement takes slot 0 in place of the mesh's own buffer, and the extra buffer is
    // appended behind it, which gives two streams.
    ASSERT_TRUE(data.GetDrawBuffers(buffers, 1u, 0, true));
    ASSERT_EQ(2u, buffers.streamCount);
    EXPECT_EQ(replacement, buffers.streams[0].buffer);
    EXPECT_EQ(extra, buffers.streams[1].buffer);
    EXPECT_EQ(buffers.streams[0].stride, buffers.streams[1].stride);
    ASSERT_FALSE(m_Capture.layouts.empty());
    // The extra buffer is declared as the fifth texture coordinate, read from stream 1 as floats.
    // Only the low four bits of the dimension are compared, so the upper bits of that byte do not
    // matter to the check.
    const ChannelInfo uv4 = m_Capture.layouts.back().channels[kShaderChannelTexCoord0 + 4];
    EXPECT_EQ(1, uv4.stream);
    EXPECT_EQ(kVertexFormatFloat, uv4.format);
    EXPECT_EQ(3, uv4.dimension & 15);

    // Without the extra buffer the captured mesh draws from its own streams alone.
    ASSERT_TRUE(data.GetDrawBuffers(buffers, 1u, 0, false));
    EXPECT_EQ(1u, buffers.streamCount);
    // The test created both buffers and deletes them itself, after the data that refers to them
    // has been released.
    data.Release();
    m_Capture.DeleteBuffer(replacement);
    m_Capture.DeleteBuffer(extra);
}

TEST_F(MeshDrawTest, AdditionalStreamsThatWouldNeedAFifthStreamAreLeftOut)
{
    Mesh& base = Quad();
    const std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
    base.SetNormals(normals.data(), 4);
    Mesh& more = Quad();
    const std::vector<uint8_t> colours(16, 200);
    more.SetColors32(colours.data(), 4);
    MeshBuffersForDraw buffers;
    // The base mesh has positions and normals, and only the second mesh was given colours. Its
    // stream therefore follows the base's own streams: if the base needs one, the added one is
    // streams[1].
    ASSERT_TRUE(base.GetMeshBuffers(buffers, 1u | 2u | 8u, &more));
    const uint32_t own = base.GetMeshBuffers().vertexFormat->GetStreamCountForChannels(1u | 2u | 8u);
    EXPECT_EQ(own + 1, buffers.streamCount);
    EXPECT_EQ(more.GetMeshBuffers().vertexStreams[0].buffer, buffers.streams[own].buffer);

    // A fake base using all four streams leaves no room.
    SharedMeshData* shared = base.AcquireSharedMeshData();
    MeshBuffers* four = base.AcquireMeshBuffers();
    VertexChannelsInfo wide = base.GetMeshBuffers().vertexFormat->GetChannels();
    // Moving the normals to stream 3 raises the stream count of the layout to four, although
    // streams 1 and 2 carry no channel.
    wide.channels[kShaderChannelNormal].stream = 3;
    MeshBuffers& fake = *VZ_NEW(MeshBuffers, kMemGeometry)(kMemGeometry);
    fake.vertexFormat = GetMeshVertexFormatManager().GetFormatForUpdate(wide);
    // All four slots borrow the same buffer without taking a reference, so a stream from the other
    // mesh would stand out in the comparison below.
    for (int s = 0; s < 4; ++s)
        fake.vertexStreams[s] = four->vertexStreams[0];
    MeshBuffers* extraStreams = more.AcquireMeshBuffers();
    SharedMeshData* extraShared = more.AcquireSharedMeshData();
    buffers = MeshBuffersForDraw();
    // The call still succeeds: the additional stream is dropped and the draw goes on with the
    // base's four.
    ASSERT_TRUE(Mesh::FillMeshBuffers(buffers, *shared, extraShared, fake, extraStreams, 1u | 2u | 8u, nullptr, 1u));
    EXPECT_EQ(4u, buffers.streamCount);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(four->vertexStreams[0].buffer, buffers.streams[s].buffer);
    // The streams are borrowed, so they are blanked before the fake is released. Otherwise its
    // release could take the base mesh's buffer with it.
    fake.vertexStreams[0] = fake.vertexStreams[1] = fake.vertexStreams[2] = fake.vertexStreams[3] =
        MeshBuffers::Stream();
    fake.Release();
    // Each Acquire above is paired with one release.
    Mesh::ReleaseSharedBlock(shared);
    Mesh::ReleaseSharedBlock(four);
    Mesh::ReleaseSharedBlock(extraStreams);
    Mesh::ReleaseSharedBlock(extraShared);
}

TEST_F(MeshDrawTest, MeshNodesApplyTheirSubMeshsPropertiesAndReleaseTheirData)
{
    Mesh& mesh = ThreeSubMeshes();
    // Never read: the capturing device only keeps the addresses.
    alignas(16) static char sheetBytes[3][64];
    const ShaderPropertySheet* sheet0 = reinterpret_cast<const ShaderPropertySheet*>(sheetBytes[0]);
    const ShaderPropertySheet* sheet1 = reinterpret_cast<const ShaderPropertySheet*>(sheetBytes[1]);
    const ShaderPropertySheet* shared = reinterpret_cast<const ShaderPropertySheet*>(sheetBytes[2]);
    PerMaterialCustomProperties perSubMesh[2] = {{sheet0, 0, 0}, {sheet1, 0, 0}};

    MeshRenderingData data;
    data.Init(mesh, nullptr, nullptr, nullptr);
    RenderNode nodes[2];
    // Zeroing leaves every field the test does not set at null or 0. nodes[0] stays that way, so a
    // callback that picked the wrong node would find no data.
    std::memset(static_cast<void*>(nodes), 0, sizeof(nodes));
    nodes[1].customData = &data;
    // The sheet index counts from the node's first submesh: drawing submesh 2 with a first submesh
    // of 1 selects perSubMesh[1], which is sheet1. The geometry still comes from submesh 2, with
    // its 9 indices.
    nodes[1].staticBatchFirstSubMesh = 1;
    nodes[1].materialCount = 2;
    nodes[1].perMaterialPropertySheets = perSubMesh;
    nodes[1].propertySheetsInfo = RenderNode::kPropertySheetArray;

    const MeshNodeCallbacks& callbacks = GetMeshNodeCallbacks();
    callbacks.draw(nodes, 1, 1u, 2);
    ASSERT_EQ(1u, m_Capture.draws.size());
    EXPECT_EQ(9u, m_Capture.draws[0].range.indexCount);
    ASSERT_EQ(1u, m_Capture.sheets.size());
    EXPECT_EQ(sheet1, m_Capture.sheets[0]);

    // Without the array flag the node has a single sheet for whichever submesh is drawn. Submesh 0
    // brings it along with its 3 indices.
    nodes[1].propertySheetsInfo = 0;
    nodes[1].propertySheets = shared;
    callbacks.draw(nodes, 1, 1u, 0);
    ASSERT_EQ(2u, m_Capture.sheets.size());
    EXPECT_EQ(shared, m_Capture.sheets[1]);
    EXPECT_EQ(3u, m_Capture.draws[1].range.indexCount);

    const SharedMeshData& captured = *data.sharedData;
    EXPECT_EQ(2, captured.GetRefCount());
    // Cleanup drops the node's reference and leaves the mesh as the only holder, so the count goes
    // from 2 to 1.
    callbacks.cleanup(nodes, 1);
    EXPECT_EQ(1, mesh.GetSharedMeshData().GetRefCount());
}

TEST(StaticVertexFormatTest, ResolvesMasksAndLayoutsInOrderAndForgetsThemAtShutdown)
{
    StaticVertexFormat fromMask(1u | 2u | (1u << kShaderChannelTexCoord0));
    VertexChannelsInfo layout;
    std::memset(&layout, 0, sizeof(layout));
    // Stream 1 at offset 4 is a layout that packing from a mask would not give, so getting it back
    // unchanged shows that it was used as given.
    layout.channels[kShaderChannelColor] = ChannelInfo{1, 4, kVertexFormatUNorm8, 4};
    StaticVertexFormat fromLayout = StaticVertexFormat::StaticVertexFormatFromChannels(layout);
    // Constructing the object only records the request; the format is null until ResolveAll.
    EXPECT_EQ(nullptr, fromMask.GetFormat());

    StaticVertexFormat::ResolveAll();
    ASSERT_NE(nullptr, fromMask.GetFormat());
    const VertexChannelsInfo& packed = fromMask.GetFormat()->GetChannels();
    EXPECT_EQ(0, packed.channels[kShaderChannelNormal].stream);
    // Positions take three floats, so normals start at byte 12, and three more floats put the
    // texture coordinates at 24. A channel outside the mask keeps dimension 0.
    EXPECT_EQ(12, packed.channels[kShaderChannelNormal].offset);
    EXPECT_EQ(24, packed.channels[kShaderChannelTexCoord0].offset);
    EXPECT_EQ(0u, packed.channels[kShaderChannelColor].dimension);
    // Equal layouts resolve to one shared format object, so the pointers can be compared.
    EXPECT_EQ(fromMask.GetFormat(), GetMeshVertexFormatManager().GetFormat(fromMask.GetLayout()));
    ASSERT_NE(nullptr, fromLayout.GetFormat());
    EXPECT_TRUE(fromLayout.GetFormat()->GetChannels() == layout);
    // The count runs up to the highest stream in use: stream 1 alone gives 2.
    EXPECT_EQ(2u, fromLayout.GetFormat()->GetStreamCount());

    const MeshVertexFormat* extra = GetExtraVertexStreamFormat();
    ASSERT_NE(nullptr, extra);
    EXPECT_EQ(1u << (kShaderChannelTexCoord0 + 4), extra->GetChannelMask());

    // The objects outlive this call but must not keep pointers to formats that are gone.
    StaticVertexFormat::ClearAll();
    EXPECT_EQ(nullptr, fromMask.GetFormat());
    EXPECT_EQ(nullptr, fromLayout.GetFormat());
}
