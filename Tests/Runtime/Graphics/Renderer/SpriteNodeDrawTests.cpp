/*
 * Follows sprite nodes from their creation to the draws a recording device receives. A node with
 * its own vertex buffer draws from GPU buffers and passes tint and flip as shader values; other
 * single and batched nodes go through the dynamic buffer with both baked into the vertices;
 * instanced runs upload them per instance. The fixture owns the device, the queue and the render
 * data, and AddNode ties them together. Nodes hold references to meshes and buffers, so the queue
 * must be cleared before the render data and the device go away.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/DynamicBatchMeshData.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Instancing.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderData.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/SpriteRendererNodeDraw.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Renderers/RendererNodeBuilding.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"

namespace
{
constexpr uint32_t kPosition = 1u << kShaderChannelVertex;
constexpr uint32_t kNormal = 1u << kShaderChannelNormal;
constexpr uint32_t kColor = 1u << kShaderChannelColor;
constexpr uint32_t kUV0 = 1u << kShaderChannelTexCoord0;
constexpr uint32_t kUV1 = 1u << (kShaderChannelTexCoord0 + 1);
constexpr uint32_t kUV2 = 1u << (kShaderChannelTexCoord0 + 2);

// The recording device, also keeping the per-draw sprite values it was handed and the streams of
// each buffer draw; its stencil states are distinct non-null tokens.
class SpriteDrawDevice : public RecordingGfxDevice
{
public:
    // The flags tell a property that is absent from one that is present with a value of zero.
    struct SheetValues
    {
        bool hasColor = false;
        bool hasFlip = false;
        Vector4f color;
        Vector4f flip;
    };

    void SetShaderPropertiesCopied(const ShaderPropertySheet& sheet) override
    {
        RecordingGfxDevice::SetShaderPropertiesCopied(sheet);
        // Values are copied out during the call, because the sheet belongs to the caller and may
        // change before the test looks.
        SheetValues values;
        const int color = sheet.FindPropertyIndex(FastPropertyName("_RendererColor"), kSheetVector);
        const int flip = sheet.FindPropertyIndex(FastPropertyName("_Flip"), kSheetVector);
        values.hasColor = color >= 0;
        values.hasFlip = flip >= 0;
        // The index is negative when the property is not in the sheet, and must not be used for a
        // lookup then.
        if (values.hasColor)
            values.color = sheet.GetVector(color);
        if (values.hasFlip)
            values.flip = sheet.GetVector(flip);
        sheets.push_back(values);
    }
    void DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                     int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration) override
    {
        RecordingGfxDevice::DrawBuffers(indexBuffer, topology, streams, streamCount, ranges, rangeCount, declaration);
        // The stream array is the caller's, so it is copied. Of the ranges the first one is kept,
        // or an empty one when there are none.
        bufferDraws.push_back(BufferDraw{indexBuffer, std::vector<VertexStreamSource>(streams, streams + streamCount),
                                         rangeCount > 0 ? ranges[0] : DrawBuffersRange()});
    }
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override
    {
        RecordingGfxDevice::CreateStencilState(state);
        // The addresses serve as identities and are not read as device states. There are three
        // tokens, so a fourth state would share the first one's address.
        return reinterpret_cast<DeviceStencilState*>(&m_StencilTokens[m_NextToken++ % 3]);
    }
    void DynamicBatchMesh(const DynamicBatchMeshData& mesh, const Matrix4x4f& transform, uint32_t firstVertex,
                          uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount) override
    {
        RecordingGfxDevice::DynamicBatchMesh(mesh, transform, firstVertex, vertexCount, firstIndex, indexCount);
        batchedVertexCounts.push_back(vertexCount);
    }

    // The first per-instance block of every upload, as floats.
    void UploadInstanceBufferData(JobFence& fence, void* const* blocks, const int32_t* bufferIDs, const uint32_t* sizes,
                                  int32_t count) override
    {
        // Jobs may still be filling the blocks, so the fence must be waited on before anything is
        // read from them.
        SyncFence(fence);
        if (count > 0)
        {
            const float* values = static_cast<const float*>(blocks[0]);
            // Sizes are in bytes: 56 bytes become 14 floats. The values are copied because the
            // block belongs to the caller.
            uploads.emplace_back(values, values + sizes[0] / sizeof(float));
        }
        RecordingGfxDevice::UploadInstanceBufferData(fence, blocks, bufferIDs, sizes, count);
    }

    void DeleteBuffer(GfxBuffer* buffer) override
    {
        // Noted before the base class deletes the buffer; afterwards the address is good for
        // comparison only.
        deletedBuffers.push_back(buffer);
        RecordingGfxDevice::DeleteBuffer(buffer);
    }

    struct BufferDraw
    {
        GfxBuffer* indexBuffer;
        std::vector<VertexStreamSource> streams;
        DrawBuffersRange range;
    };
    std::vector<SheetValues> sheets;
    std::vector<BufferDraw> bufferDraws;
    std::vector<uint32_t> batchedVertexCounts;
    std::vector<std::vector<float>> uploads;
    std::vector<GfxBuffer*> deletedBuffers;

private:
    int m_StencilTokens[3] = {};
    int m_NextToken = 0;
};

// Stays null until the device asks the factory for a dynamic buffer, which is why tests check it
// before use. TearDown resets it once the device is deleted.
CountingDynamicVBO* s_VBO = nullptr;
DynamicVBO* CreateTestVBO(GfxDevice& device)
{
    s_VBO = new CountingDynamicVBO(device);
    return s_VBO;
}

// Installed as the colour space query to make tints convert to linear; with a null query they stay
// as given.
int32_t LinearColorSpace()
{
    return 1;
}

// Sets up a device, a node queue and one set of sprite render data for tests that build nodes by
// hand.
class SpriteNodeDrawTest : public RendererTestBase
{
protected:
    void SetUp() override
    {
        CreateJobQueue("Job", "Worker", 2);
        RendererTestBase::SetUp();
        m_Device = new SpriteDrawDevice();
        // The factory must be in place before the first dynamic draw, or the device would not
        // create the counting buffer that the tests inspect.
        m_Device->SetDynamicVBOFactory(&CreateTestVBO);
        SetGfxDevice(m_Device);
        // Needs the test device installed, since the stencil states it creates are that device's
        // tokens.
        SpriteRenderer::CreateMaskInteractionStates();
        m_Pages.Begin(m_Queue.GetPages());
    }
    void TearDown() override
    {
        // The order matters: clearing the queue releases the nodes' references, then the render
        // data gives up its buffers, and both need the device, which is removed and deleted later.
        m_Queue.Clear(false);
        m_RenderData.DestroyResources();
        // The query is global, so a linear one set by a test must not reach the next test.
        SetActiveColorSpaceQuery(nullptr);
        RendererTestBase::TearDown();
        SetGfxDevice(nullptr);
        delete m_Device;
        s_VBO = nullptr;
        DestroyJobQueue();
    }

    // A fan of vertexCount vertices (position and texture coordinates 0) in one triangle submesh.
    static SharedMeshData* NewFanMesh(uint32_t vertexCount)
    {
        SharedMeshData* mesh = VZ_NEW(SharedMeshData, kMemSprites)(kMemSprites);
        mesh->indexFormat = kIndexFormat16;
        ResizeSpriteMeshVertices(*mesh, vertexCount);
        // A fan of n vertices has n - 2 triangles, so 300 vertices give 298 * 3 = 894 indices. The
        // subtraction is unsigned, so callers must pass at least 3 vertices.
        const uint32_t indexCount = (vertexCount - 2) * 3;
        ResizeSpriteMeshIndices(*mesh, indexCount);
        uint16_t* indices = reinterpret_cast<uint16_t*>(mesh->indexBuffer.data());
        // Four vertices give the indices 0, 1, 2, 0, 2, 3. The condition adds to t and does not
        // subtract from vertexCount, so it cannot wrap around.
        for (uint32_t t = 0; t + 2 < vertexCount; ++t)
        {
            indices[t * 3] = 0;
            indices[t * 3 + 1] = static_cast<uint16_t>(t + 1);
            indices[t * 3 + 2] = static_cast<uint16_t>(t + 2);
        }
        StrideIterator p = mesh->vertexData.MakeStrideIterator(kShaderChannelVertex);
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            // Steps by the stride, because positions need not be packed together. Each x equals
            // the vertex number, which lets tests recognise a vertex and see whether it was
            // mirrored.
            float* xyz = reinterpret_cast<float*>(p.pointer + size_t(v) * p.stride);
            xyz[0] = float(v);
            xyz[1] = 0.5f;
            xyz[2] = 0.0f;
        }
        // Draws take their counts from the submesh, which lets a test shorten the index count
        // without rebuilding the mesh.
        SubMesh sub;
        sub.indexCount = indexCount;
        sub.vertexCount = vertexCount;
        mesh->subMeshes.push_back(sub);
        return mesh;
    }

    // The pages go with the nodes: the cursor starts again on fresh ones.
    void ClearQueue()
    {
        m_Queue.Clear(false);
        m_Pages.Begin(m_Queue.GetPages());
    }

    // Appends a node drawing mesh (its reference is taken over).
    uint32_t AddNode(SharedMeshData* mesh, const ColorRGBAf& color, bool flipX, bool flipY, int32_t stencil,
                     GfxBuffer* vertexBuffer = nullptr)
    {
        // The new node goes at the end, and the index returned stays valid until the queue is
        // cleared.
        const uint32_t index = m_Queue.GetNodeCount();
        m_Queue.ResizeNodes(index + 1);
        RenderNode& node = m_Queue.GetNodes()[index];
        // Everything the helper does not set must be zero, as resizing the queue is not relied on
        // to clear the slot.
        std::memset(&node, 0, sizeof(node));
        node.worldMatrix = Matrix4x4f::identity;
        // The node data lives in the queue's pages. Passing a vertex buffer selects the path that
        // draws from GPU buffers; with null the vertices are written to the dynamic buffer.
        node.customData = CreateSpriteNodeData(m_Pages, m_RenderData, mesh, color, flipX, flipY, stencil, vertexBuffer);
        node.drawNode = &DrawSpriteNode;
        node.drawBatch = &DrawSpriteNodeBatch;
        // Run when the queue is cleared, to give back what the node holds.
        node.cleanup = &ReleaseSpriteNode;
        return index;
    }

    // The render data's rectangle mesh: 100 x 50 texels, pivot in the centre, 100 pixels per unit.
    SharedMeshData* RectMesh()
    {
        // Makes a new mesh on every call, so nodes meant to share one must take it from
        // AcquireMeshData after a single call. Buffers are updated before the mesh is acquired, so
        // that a node created next finds them ready.
        m_RenderData.GenerateFullRectMesh(Rectf{0, 0, 100, 50}, Vector2f(0, 0), 100.0f);
        m_RenderData.UpdateGpuBuffers();
        return m_RenderData.AcquireMeshData();
    }

    void DrawBatch(const std::vector<uint32_t>& nodes, uint32_t channels, bool dynamicBatching = true)
    {
        std::vector<RenderNodeSubset> subsets;
        for (uint32_t n : nodes)
            subsets.push_back(RenderNodeSubset{n, 0});
        // Zeroed first, which leaves the instancing layout null, so this run can merge by dynamic
        // batching but not by instancing.
        DrawBatchRun run = {};
        run.subsets = subsets.data();
        run.count = static_cast<uint32_t>(subsets.size());
        // The pass result carries the mask of channels the shader reads, the same value that
        // single draws receive through their pointer.
        run.passResult = static_cast<int32_t>(channels);
        run.dynamicBatching = dynamicBatching;
        run.mergingAllowed = true;
        DrawSpriteNodeBatch(m_Queue, subsets.data(), run.count, &run);
    }

    SpriteDrawDevice* m_Device = nullptr;
    RenderNodeQueue m_Queue{kMemTempJobAlloc};
    PageAllocatorCursor m_Pages;
    SpriteRenderData m_RenderData;
};

void ExpectVector(const Vector4f& expected, const Vector4f& actual, float tolerance = 1e-6f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}
} // namespace

TEST_F(SpriteNodeDrawTest, AFlippedNodeWithItsOwnVertexBufferSetsFlipAndTheDeviceColourAndDrawsTheSubmesh)
{
    GfxBufferDesc desc = {};
    // Four positions of three floats each, enough for the rectangle's corners.
    desc.size = 4 * 12;
    desc.target = kGfxBufferTargetVertex;
    GfxBuffer* own = m_Device->CreateBuffer(desc);
    struct Case
    {
        bool linear;
        bool flipX;
        bool flipY;
        Vector4f flip;
        Vector4f color;
    };
    // (1, 0.2, 0.6, 0.4) is whole bytes; 0.5 becomes 55 of 255 in linear space, alpha stays.
    const Case cases[] = {
        {false, true, false, Vector4f(-1, 1, 0, 0), Vector4f(1.0f, 0.2f, 0.6f, 0.4f)},
        {false, false, true, Vector4f(1, -1, 0, 0), Vector4f(1.0f, 0.2f, 0.6f, 0.4f)},
        {true, true, true, Vector4f(-1, -1, 0, 0), Vector4f(1.0f, 55 / 255.0f, 55 / 255.0f, 0.4f)},
    };
    for (const Case& c : cases)
    {
        SetActiveColorSpaceQuery(c.linear ? &LinearColorSpace : nullptr);
        // The first tint is the bytes 255, 51, 153 and 102, so rounding to bytes loses nothing. In
        // linear space 0.5 becomes about 0.214, and 0.214 * 255 = 54.6 rounds to 55.
        const ColorRGBAf tint = c.linear ? ColorRGBAf(1, 0.5f, 0.5f, 0.4f) : ColorRGBAf(1, 0.2f, 0.6f, 0.4f);
        const uint32_t node = AddNode(RectMesh(), tint, c.flipX, c.flipY, 0, own);
        m_Device->sheets.clear();
        m_Device->bufferDraws.clear();
        int32_t channels = static_cast<int32_t>(kPosition | kUV0);
        DrawSpriteNode(m_Queue, node, 0, &channels);

        ASSERT_EQ(1u, m_Device->sheets.size());
        ASSERT_TRUE(m_Device->sheets[0].hasFlip && m_Device->sheets[0].hasColor);
        ExpectVector(c.flip, m_Device->sheets[0].flip);
        ExpectVector(c.color, m_Device->sheets[0].color, 1e-5f);
        ASSERT_EQ(1u, m_Device->bufferDraws.size());
        const SpriteDrawDevice::BufferDraw& draw = m_Device->bufferDraws[0];
        ASSERT_GE(draw.streams.size(), 2u);
        // The node's own buffer replaces the shared positions in stream 0, while stream 1 and the
        // indices still come from the render data.
        EXPECT_EQ(own, draw.streams[0].buffer);
        EXPECT_EQ(m_RenderData.GetMeshBuffers().vertexStreams[1].buffer, draw.streams[1].buffer);
        EXPECT_EQ(m_RenderData.GetMeshBuffers().indexBuffer, draw.indexBuffer);
        EXPECT_EQ(6u, draw.range.indexCount);
        EXPECT_EQ(4u, draw.range.vertexCount);
        // Nothing goes through the dynamic buffer on this path.
        EXPECT_TRUE(s_VBO == nullptr || s_VBO->draws.empty());
    }
    // The test created this buffer, so it deletes it too.
    m_Device->DeleteBuffer(own);
}

TEST_F(SpriteNodeDrawTest, BuffersGivenUpWhileANodeDrawsThemAreDeletedOnceTheNodeIsDone)
{
    AddNode(RectMesh(), ColorRGBAf(1, 1, 1, 1), false, false, 0);
    const MeshBuffers& current = m_RenderData.GetMeshBuffers();
    // The addresses are copied because current refers to the render data's live record, which the
    // update below replaces.
    const std::vector<GfxBuffer*> held = {current.indexBuffer, current.vertexStreams[0].buffer,
                                          current.vertexStreams[1].buffer};
    auto deleted = [&](GfxBuffer* buffer) {
        const std::vector<GfxBuffer*>& list = m_Device->deletedBuffers;
        return std::find(list.begin(), list.end(), buffer) != list.end();
    };
    // A change while the node holds the buffers uploads new ones and leaves the node's alone.
    m_RenderData.SetDirty();
    m_RenderData.UpdateGpuBuffers();
    // A new index buffer shows that the update really replaced the set; without this the checks
    // that nothing was deleted would prove little.
    EXPECT_NE(held[0], m_RenderData.GetMeshBuffers().indexBuffer);
    for (GfxBuffer* buffer : held)
        EXPECT_FALSE(deleted(buffer));
    // Once the node is done, the next update deletes them.
    ClearQueue();
    // Marked dirty again so that the update has work to do. The node's reference is gone by now,
    // so the old buffers can be deleted.
    m_RenderData.SetDirty();
    m_RenderData.UpdateGpuBuffers();
    for (GfxBuffer* buffer : held)
        EXPECT_TRUE(deleted(buffer));
}

TEST_F(SpriteNodeDrawTest, TheDynamicDrawBakesColourAndFlipIntoTheVerticesAndKeepsTheShaderValuesNeutral)
{
    const uint32_t node = AddNode(RectMesh(), ColorRGBAf(1, 0.2f, 0.6f, 0.4f), true, false, 2);
    int32_t channels = static_cast<int32_t>(kPosition | kColor | kUV0);
    DrawSpriteNode(m_Queue, node, 0, &channels);

    ASSERT_NE(nullptr, s_VBO);
    ASSERT_EQ(1u, s_VBO->draws.size());
    const CountingDynamicVBO::Draw& draw = s_VBO->draws[0];
    // Position 12 bytes, colour 4 (added, the sprite mesh has none), texture coordinates 8.
    ASSERT_EQ(24u, draw.vertexStride);
    ASSERT_EQ(4u, draw.vertexCount);
    // The flip mirrors positions and leaves the index order as it was in the rectangle mesh.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 1, 3}), draw.indices);
    // The rectangle spans -0.5 to 0.5 in x, as 100 texels at 100 per unit, and flipping x swaps
    // the sign of each corner. The y values keep their +0.25 and -0.25.
    const float expectedX[4] = {0.5f, -0.5f, 0.5f, -0.5f};
    const float expectedY[4] = {0.25f, 0.25f, -0.25f, -0.25f};
    for (uint32_t v = 0; v < 4; ++v)
    {
        const uint8_t* vertex = draw.vertices.data() + v * 24;
        float xyz[3];
        std::memcpy(xyz, vertex, sizeof(xyz));
        EXPECT_FLOAT_EQ(expectedX[v], xyz[0]) << v;
        EXPECT_FLOAT_EQ(expectedY[v], xyz[1]) << v;
        // Colour starts at byte 12, right after the position: 1, 0.2, 0.6 and 0.4 times 255 are
        // 255, 51, 153 and 102.
        EXPECT_EQ(255, vertex[12]);
        EXPECT_EQ(51, vertex[13]);
        EXPECT_EQ(153, vertex[14]);
        EXPECT_EQ(102, vertex[15]);
    }
    // Shader values must stay white and unflipped here. Sending the tint and flip again would
    // apply them twice.
    ASSERT_EQ(1u, m_Device->sheets.size());
    ExpectVector(Vector4f(1, 1, 1, 1), m_Device->sheets[0].color);
    ExpectVector(Vector4f(1, 1, 0, 0), m_Device->sheets[0].flip);
    // Mask interaction 2 binds its stencil state against reference 1 before the draw.
    const RecordedGfxCall* stencil = m_Device->FindCall("SetStencilState");
    ASSERT_NE(nullptr, stencil);
    EXPECT_EQ("ptr,1", stencil->arguments);
}

TEST_F(SpriteNodeDrawTest, WithoutAChunkOrWithIndicesOutsideTheVerticesNothingIsDrawn)
{
    const uint32_t refused = AddNode(RectMesh(), ColorRGBAf(1, 1, 1, 1), false, false, 0);
    int32_t channels = static_cast<int32_t>(kPosition | kUV0);
    // A first, normal draw makes the device create its dynamic buffer, so that there is something
    // to set refuseChunks on.
    DrawSpriteNode(m_Queue, refused, 0, &channels);
    ASSERT_NE(nullptr, s_VBO);
    s_VBO->draws.clear();
    s_VBO->refuseChunks = true;
    DrawSpriteNode(m_Queue, refused, 0, &channels);
    EXPECT_TRUE(s_VBO->draws.empty());
    s_VBO->refuseChunks = false;

    SharedMeshData* corrupt = NewFanMesh(4);
    // The fan's indices are 0, 1, 2, 0, 2, 3, and slot 4 now holds 4 while the vertices end at 3.
    reinterpret_cast<uint16_t*>(corrupt->indexBuffer.data())[4] = 4;
    const uint32_t bad = AddNode(corrupt, ColorRGBAf(1, 1, 1, 1), false, false, 0);
    const int32_t chunks = s_VBO->getChunkCount;
    DrawSpriteNode(m_Queue, bad, 0, &channels);
    // An unchanged count shows that the indices are checked before a chunk is requested, so a bad
    // mesh does not use up buffer space.
    EXPECT_EQ(chunks, s_VBO->getChunkCount);
    EXPECT_TRUE(s_VBO->draws.empty());
}

TEST_F(SpriteNodeDrawTest, SmallSpritesMergeIntoOneDeviceBatchAndOthersDrawAlone)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> vertexCounts;
        std::vector<int32_t> stencils;
        // 0 stands for a run without dynamic batching, which is then drawn with the four usual
        // channels.
        uint32_t channels;
        // Vertex counts of the nodes handed to the device's batching, of every chunk drawn (in order),
        // and the number of batches begun.
        std::vector<uint32_t> batched;
        // Holds merged and single draws alike, as both end up in the dynamic buffer: two merged
        // nodes of 200 vertices appear as one draw of 400.
        std::vector<uint32_t> drawn;
        // A batch counts as soon as it is begun, even if one node is all it ever gets, as with
        // 100, 301, 100, where both small nodes begin their own.
        size_t batches;
    };
    // Position, normal, colour and texture coordinates 0: four channels.
    const uint32_t four = kPosition | kNormal | kColor | kUV0;
    // The limit tested is vertices times channels, at most 900 per node: 200 * 4 = 800 merges, 301
    // * 4 = 1204 draws alone.
    const Case cases[] = {
        {"two of 200 with four channels", {200, 200}, {0, 0}, four, {200, 200}, {400}, 1},
        {"301 never starts a batch", {301, 200}, {0, 0}, four, {200}, {301, 200}, 1},
        {"a 301 in the middle splits the run", {100, 301, 100}, {0, 0, 0}, four, {100, 100}, {100, 301, 100}, 2},
        {"225 x 4 = 900 still starts", {225}, {0}, four, {225}, {225}, 1},
        {"226 x 4 is over 900", {226}, {0}, four, {}, {226}, 0},
        // Texture coordinates 0 and 2 pull in 1 as well: five channels, 200 x 5 > 900.
        {"channels between colour and the last coordinate count",
         {200},
         {0},
         kPosition | kColor | kUV0 | kUV2,
         {},
         {200},
         0},
        {"a different stencil state starts a new batch", {10, 10, 10}, {0, 1, 1}, four, {10, 10, 10}, {10, 20}, 2},
        {"without dynamic batching every node draws alone", {10, 10}, {0, 0}, 0, {}, {10, 10}, 0},
    };
    for (const Case& c : cases)
    {
        // The nodes and recordings of the previous case go first, so the counts below belong to
        // this case.
        ClearQueue();
        m_Device->ClearCalls();
        m_Device->batchedVertexCounts.clear();
        // The dynamic buffer does not exist yet in the first case.
        if (s_VBO != nullptr)
            s_VBO->draws.clear();
        std::vector<uint32_t> nodes;
        for (size_t i = 0; i < c.vertexCounts.size(); ++i)
            nodes.push_back(
                AddNode(NewFanMesh(c.vertexCounts[i]), ColorRGBAf(1, 1, 1, 1), false, false, c.stencils[i]));
        DrawBatch(nodes, c.channels != 0 ? c.channels : four, c.channels != 0);

        EXPECT_EQ(c.batches, m_Device->CountCalls("BeginDynamicBatching")) << c.name;
        EXPECT_EQ(c.batched, m_Device->batchedVertexCounts) << c.name;
        ASSERT_NE(nullptr, s_VBO) << c.name;
        // Vertex counts in draw order, so a node drawn at the wrong moment fails the test as well
        // as one that was merged wrongly.
        std::vector<uint32_t> drawn;
        for (const CountingDynamicVBO::Draw& draw : s_VBO->draws)
            drawn.push_back(draw.vertexCount);
        EXPECT_EQ(c.drawn, drawn) << c.name;
    }
}

TEST_F(SpriteNodeDrawTest, BatchesStopAtTheVertexAndIndexTotals)
{
    // Fans of 300 vertices have 894 indices: 35 of them stay within 32000 indices, a 36th does not.
    std::vector<uint32_t> nodes;
    // 35 * 894 = 31290 fits within 32000 and 36 * 894 = 32184 does not. The 10800 vertices are far
    // from their own limit, so the index total is what ends the batch.
    for (int i = 0; i < 36; ++i)
        nodes.push_back(AddNode(NewFanMesh(300), ColorRGBAf(1, 1, 1, 1), false, false, 0));
    // Three channels matter here: 300 * 3 is exactly 900, so these nodes may still be batched,
    // while a fourth channel would make them draw alone.
    DrawBatch(nodes, kPosition | kColor | kUV0);
    ASSERT_NE(nullptr, s_VBO);
    ASSERT_EQ(2u, s_VBO->draws.size());
    EXPECT_EQ(35u * 894u, s_VBO->draws[0].indexCount);
    EXPECT_EQ(894u, s_VBO->draws[1].indexCount);

    // One triangle each: 218 nodes of 300 vertices make 65400 vertices, a 219th would pass 65535.
    ClearQueue();
    s_VBO->draws.clear();
    nodes.clear();
    // 218 * 300 = 65400 fits and 219 * 300 = 65700 does not.
    for (int i = 0; i < 219; ++i)
    {
        SharedMeshData* mesh = NewFanMesh(300);
        // Cut to one triangle to keep the index total at 657, so that this time the vertices are
        // what ends the batch.
        mesh->subMeshes[0].indexCount = 3;
        nodes.push_back(AddNode(mesh, ColorRGBAf(1, 1, 1, 1), false, false, 0));
    }
    DrawBatch(nodes, kPosition | kColor | kUV0);
    ASSERT_EQ(2u, s_VBO->draws.size());
    EXPECT_EQ(65400u, s_VBO->draws[0].vertexCount);
    EXPECT_EQ(300u, s_VBO->draws[1].vertexCount);
}

TEST_F(SpriteNodeDrawTest, NodesOfDifferentChannelFormatsDoNotShareABatch)
{
    SharedMeshData* a = NewFanMesh(10);
    SharedMeshData* b = NewFanMesh(10);
    // b carries its own colours: the channel masks within the set differ.
    VertexChannelFormats formats;
    // Starts from the formats the mesh already has, so that adding colour leaves position and
    // texture coordinates as they were.
    b->vertexData.GetChannelFormats(formats);
    formats[kShaderChannelColor] = kDefaultVertexChannelFormats[kShaderChannelColor];
    b->vertexData.Resize(10, kColor, 0, GetSpriteStreamsLayout(), formats);
    const uint32_t first = AddNode(a, ColorRGBAf(1, 1, 1, 1), false, false, 0);
    const uint32_t second = AddNode(b, ColorRGBAf(1, 1, 1, 1), false, false, 0);
    // The decision is checked directly as well, so a failure shows whether the comparison or the
    // batching loop is wrong.
    EXPECT_FALSE(CanSpriteNodesShareBatch(*static_cast<SpriteNodeData*>(m_Queue.GetNode(first).customData),
                                          *static_cast<SpriteNodeData*>(m_Queue.GetNode(second).customData),
                                          GetSpriteBatchChannelSet(kPosition | kColor | kUV0)));
    DrawBatch({first, second}, kPosition | kColor | kUV0);
    // Both nodes are small enough to batch, so each begins a batch of its own.
    EXPECT_EQ(2u, m_Device->CountCalls("BeginDynamicBatching"));
}

TEST_F(SpriteNodeDrawTest, BatchedVerticesCarryEachNodesColourAndFlip)
{
    const uint32_t a = AddNode(NewFanMesh(3), ColorRGBAf(1, 0.2f, 0.6f, 0.4f), true, false, 0);
    const uint32_t b = AddNode(NewFanMesh(3), ColorRGBAf(0.2f, 1, 1, 1), false, true, 0);
    DrawBatch({a, b}, kPosition | kColor | kUV0);
    ASSERT_NE(nullptr, s_VBO);
    ASSERT_EQ(1u, s_VBO->draws.size());
    const CountingDynamicVBO::Draw& draw = s_VBO->draws[0];
    ASSERT_EQ(24u, draw.vertexStride);
    ASSERT_EQ(6u, draw.vertexCount);
    // The second triangle's indices 0, 1, 2 are moved up by the 3 vertices already in the batch.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 4, 5}), draw.indices);
    for (uint32_t v = 0; v < 6; ++v)
    {
        const uint8_t* vertex = draw.vertices.data() + v * 24;
        float xy[2];
        std::memcpy(xy, vertex, sizeof(xy));
        const bool first = v < 3;
        // The first node mirrors x, giving 0, -1, -2, and the second keeps 0, 1, 2 but mirrors y
        // from 0.5 to -0.5.
        EXPECT_FLOAT_EQ(first ? -float(v) : float(v - 3), xy[0]) << v;
        EXPECT_FLOAT_EQ(first ? 0.5f : -0.5f, xy[1]) << v;
        // Byte 13 is green and byte 15 alpha. The first tint gives 51 and 102 there, the second
        // 255 for both, so a batch that used one tint for all its vertices would fail.
        EXPECT_EQ(first ? 51 : 255, vertex[13]) << v;
        EXPECT_EQ(first ? 102 : 255, vertex[15]) << v;
    }
    ASSERT_FALSE(m_Device->sheets.empty());
    // Neutral values again, since one set of shader values has to serve nodes with different tints
    // and flips.
    ExpectVector(Vector4f(1, 1, 1, 1), m_Device->sheets[0].color);
    ExpectVector(Vector4f(1, 1, 0, 0), m_Device->sheets[0].flip);
}

TEST_F(SpriteNodeDrawTest, SpriteRendererNodesCarryTheDrawsAndHoldBothRecordsUntilReleased)
{
    GameObject& gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
    SpriteRenderer& renderer = *gameObject.QueryComponent<SpriteRenderer>();
    Sprite& sprite = *static_cast<Sprite*>(
        Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite.Initialize(nullptr, Rectf{0, 0, 64, 32}, Vector2f(0, 0), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0),
                      false, 100.0f, 0.0f, nullptr, nullptr, false);
    // Without a texture the sprite would otherwise not be drawn; the bit is set before the sprite
    // wakes.
    sprite.GetRenderDataForWrite().settingsRaw |= kSpriteDrawWithoutTextureBit;
    sprite.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    renderer.SetSprite(sprite.GetInstanceID());
    renderer.SetColor(ColorRGBAf(1, 0.2f, 0.6f, 0.4f));

    RenderNodeQueue queue(kMemTempJobAlloc);
    ASSERT_EQ(1u, BuildNodesOfAllRenderers(queue));

    const RenderNode& node = queue.GetNode(0);
    EXPECT_EQ(&DrawSpriteNode, node.drawNode);
    EXPECT_EQ(&DrawSpriteNodeBatch, node.drawBatch);
    EXPECT_EQ(&ReleaseSpriteNode, node.cleanup);
    EXPECT_EQ(3u, node.typeFlags);
    const SpriteNodeData* data = static_cast<const SpriteNodeData*>(node.customData);
    ASSERT_NE(nullptr, data);
    const SpriteRenderData& renderData = sprite.GetRenderData();
    EXPECT_EQ(&renderData.GetMeshData(), data->mesh);
    // The node points at the render data's own records and not at copies, so the reference counts
    // below show what it holds.
    EXPECT_EQ(&renderData.GetMeshBuffers(), data->buffers);
    EXPECT_EQ(nullptr, data->rendererVertexBuffer);
    // Read while the node is alive, so both counts include its reference and must drop by one when
    // the queue is cleared.
    const int32_t meshReferences = renderData.GetMeshData().GetRefCount();
    const int32_t bufferReferences = renderData.GetMeshBuffers().GetRefCount();

    // The draw goes through the dynamic buffer with the renderer's tint in the vertices.
    int32_t channels = static_cast<int32_t>(kPosition | kColor | kUV0);
    DrawSpriteNode(queue, 0, 0, &channels);
    ASSERT_NE(nullptr, s_VBO);
    ASSERT_EQ(1u, s_VBO->draws.size());
    // The green byte of the first vertex: 0.2 * 255 = 51.
    EXPECT_EQ(51, s_VBO->draws[0].vertices[13]);

    queue.Clear(false);
    EXPECT_EQ(meshReferences - 1, renderData.GetMeshData().GetRefCount());
    EXPECT_EQ(bufferReferences - 1, renderData.GetMeshBuffers().GetRefCount());
}

TEST_F(SpriteNodeDrawTest, ANodeKeepsTheMeshItWasBuiltWithWhenTheRenderDataChangesAfterwards)
{
    const uint32_t node = AddNode(RectMesh(), ColorRGBAf(1, 1, 1, 1), false, false, 0);
    // A new 200 x 50 rectangle replaces the render data's mesh; the node still draws the old one.
    m_RenderData.GenerateFullRectMesh(Rectf{0, 0, 200, 50}, Vector2f(0, 0), 100.0f);
    int32_t channels = static_cast<int32_t>(kPosition | kUV0);
    DrawSpriteNode(m_Queue, node, 0, &channels);
    ASSERT_NE(nullptr, s_VBO);
    ASSERT_EQ(1u, s_VBO->draws.size());
    float x;
    // The first four bytes are the first vertex's x. The old rectangle starts at -0.5, while the
    // new one, twice as wide, would start at -1.
    std::memcpy(&x, s_VBO->draws[0].vertices.data(), sizeof(x));
    EXPECT_FLOAT_EQ(-0.5f, x);
}

namespace
{
// Per instance (8 floats, two instances a buffer): the sprite colour, then the flip.
class SpriteInstancingTest : public SpriteNodeDrawTest
{
protected:
    void SetUp() override
    {
        // The base fixture installs the test device before the instancing state is set up, and
        // TearDown undoes the two in reverse.
        SpriteNodeDrawTest::SetUp();
        InitializeInstancingBuiltins();
        GraphicsCaps caps;
        caps.hasInstancing = true;
        caps.maxConstantBufferSize = 0;
        Instancing::InitializeCaps(caps, 0);
        // 64 bytes hold two elements of 32: four floats of colour at offset 0 and two of flip at
        // offset 16, which leaves 8 bytes unused in each element.
        const int32_t cb = m_Program.AddConstantBuffer("VuruzInstancing_PerDraw0", 64, 0, 1);
        const int32_t array = m_Program.AddStructParam(cb, "vuruz_SpriteArray", 0, 32, 2);
        m_Program.AddValueParam("vuruz_SpriteRendererColorArray", 0, 0, 0, 4, cb, array, nullptr);
        m_Program.AddValueParam("vuruz_SpriteFlipArray", 16, 0, 0, 2, cb, array, nullptr);
        const GpuProgramParameters* stages[] = {&m_Program};
        ASSERT_TRUE(m_Layout.InitFromPrograms(stages, 1));
        // Tests below rely on two instances per buffer to see a longer run split.
        ASSERT_EQ(2u, m_Layout.GetMaxInstances());
    }
    void TearDown() override
    {
        // The capabilities are global, so other tests must not find instancing switched on.
        Instancing::ResetCaps();
        SpriteNodeDrawTest::TearDown();
    }

    void DrawInstancedRun(const std::vector<uint32_t>& nodes)
    {
        std::vector<RenderNodeSubset> subsets;
        for (uint32_t n : nodes)
            subsets.push_back(RenderNodeSubset{n, 0});
        DrawBatchRun run = {};
        run.subsets = subsets.data();
        run.count = static_cast<uint32_t>(subsets.size());
        run.passResult = static_cast<int32_t>(kPosition | kUV0);
        // Left on although a layout is set, so the tests also show that instancing is chosen over
        // dynamic batching when both are possible.
        run.dynamicBatching = true;
        run.mergingAllowed = true;
        run.layout = &m_Layout;
        DrawSpriteNodeBatch(m_Queue, subsets.data(), run.count, &run);
    }
    // One entry per buffer draw, in order, so a test can see where a run was split.
    std::vector<uint32_t> InstanceCounts() const
    {
        std::vector<uint32_t> counts;
        for (const SpriteDrawDevice::BufferDraw& draw : m_Device->bufferDraws)
            counts.push_back(draw.range.instanceCount);
        return counts;
    }

    GpuProgramParameters m_Program;
    InstancingProperties m_Layout;
};
} // namespace

TEST_F(SpriteInstancingTest, AnInstancedRunDrawsTheSharedBuffersWithEachNodesColourAndFlipPerInstance)
{
    // The mesh is generated once and then acquired twice more. A second RectMesh call would
    // replace it, and the nodes would no longer share buffers.
    AddNode(RectMesh(), ColorRGBAf(1, 0.2f, 0.6f, 0.4f), true, false, 0);
    AddNode(m_RenderData.AcquireMeshData(), ColorRGBAf(0.2f, 1, 0.4f, 1), false, true, 0);
    AddNode(m_RenderData.AcquireMeshData(), ColorRGBAf(0.6f, 0.4f, 1, 0.2f), false, false, 0);
    DrawInstancedRun({0, 1, 2});

    // No dynamic batching and no per-node draws: the buffers hold two instances, so 2 + 1.
    EXPECT_TRUE(m_Device->batchedVertexCounts.empty());
    EXPECT_TRUE(s_VBO == nullptr || s_VBO->draws.empty());
    EXPECT_EQ((std::vector<uint32_t>{2, 1}), InstanceCounts());
    for (const SpriteDrawDevice::BufferDraw& draw : m_Device->bufferDraws)
        EXPECT_EQ(m_RenderData.GetMeshBuffers().indexBuffer, draw.indexBuffer);
    ASSERT_EQ(2u, m_Device->uploads.size());
    // The last instance ends with its flip.
    const std::vector<float> first = {1, 0.2f, 0.6f, 0.4f, -1, 1, 0, 0, 0.2f, 1, 0.4f, 1, 1, -1};
    const std::vector<float>& got = m_Device->uploads[0];
    // 14 floats: 8 for the first instance with its padding and 6 for the second, whose padding is
    // not uploaded.
    ASSERT_EQ(first.size(), got.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        if (i % 8 == 6 || i % 8 == 7)
            continue; // padding after the flip
        EXPECT_NEAR(first[i], got[i], 1e-6f) << i;
    }
    // The third node sits alone in the second upload, with red 0.6, alpha 0.2 and an unflipped x
    // of 1.
    ASSERT_LE(6u, m_Device->uploads[1].size());
    EXPECT_NEAR(0.6f, m_Device->uploads[1][0], 1e-6f);
    EXPECT_NEAR(0.2f, m_Device->uploads[1][3], 1e-6f);
    EXPECT_EQ(1.0f, m_Device->uploads[1][4]);
    // The shared per-draw values stay neutral: the instances carry their own.
    ASSERT_FALSE(m_Device->sheets.empty());
    // Sheets without a colour are passed over, since they have no tint that could be applied
    // twice.
    for (const SpriteDrawDevice::SheetValues& values : m_Device->sheets)
        if (values.hasColor)
            ExpectVector(Vector4f(1, 1, 1, 1), values.color);
}

TEST_F(SpriteInstancingTest, AStencilChangeEndsTheInstancedDraw)
{
    AddNode(RectMesh(), ColorRGBAf(1, 1, 1, 1), false, false, 0);
    AddNode(m_RenderData.AcquireMeshData(), ColorRGBAf(1, 1, 1, 1), false, false, 1);
    AddNode(m_RenderData.AcquireMeshData(), ColorRGBAf(1, 1, 1, 1), false, false, 1);
    DrawInstancedRun({0, 1, 2});
    // Mask interaction 0 draws by itself, and the two nodes with 1 share a draw. Both would fit
    // one buffer size otherwise, as the first pair is split by its stencil state and not by the
    // limit of two.
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), InstanceCounts());
}
