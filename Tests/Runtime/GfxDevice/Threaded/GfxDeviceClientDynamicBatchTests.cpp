/*
 * Sends batches of sprites through the threaded client and checks that the worker draws the data
 * as it was at the time of each call. BatchSprites refills one scratch buffer for all sprites, the
 * client puts the meshes into its stream, and the worker replays them on GatedBatchDevice, which
 * holds at the start of a batch until its gate is signalled. A test therefore calls Start,
 * batches, opens the gate through Finish and only then reads the draws kept by the counting vertex
 * buffer. ExpectSpritesInChunk works out from the same sprites what the merged draw must contain.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicBatchMeshData.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Threads/Semaphore.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/GfxDevice/LoggedMessages.h"
#include "Tests/Fixtures/GfxDevice/ThreadedClientOverDevice.h"

namespace
{
// Sprite vertices as the batcher bakes them: position, then the colour as four bytes.
const uint32_t kStride = 16;
// Bits 0 and 3 name the same channels that SpriteLayout fills in; the two must change together, as
// must the stride of 12 position bytes plus 4 colour bytes.
const uint32_t kChannels = (1u << 0) | (1u << 3);

// A mesh and the part of it to draw. The indices count from the start of the whole vertex array,
// not from firstVertex, so a batch has to rebase them.
struct TestSprite
{
    std::vector<Vector3f> positions;
    uint8_t color[4];
    std::vector<uint16_t> indices;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t firstIndex;
    uint32_t indexCount;
    Vector3f offset;
};

std::vector<TestSprite> ThreeSprites()
{
    std::vector<TestSprite> sprites(3);
    // The three offsets point along different axes, so a transform applied to the wrong sprite
    // shows up in the positions.
    sprites[0] = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {200, 10, 20, 255}, {0, 1, 2, 2, 1, 3}, 0, 4, 0, 6,
                  {100, 0, 0}};
    sprites[1] = {{{0.5f, 0.25f, 1}, {2, 0.25f, 1}, {1, 3, 1}}, {30, 140, 50, 128}, {0, 1, 2}, 0, 3, 0, 3, {0, 100, 0}};
    // Drawn from vertex 2 and index 3 on: the vertices and indices before them belong to another draw.
    sprites[2] = {{{9, 9, 9}, {9, 9, 9}, {0, 0, 2}, {3, 0, 2}, {0, 3, 2}, {3, 3, 2}},
                  {5, 6, 7, 8},
                  {0, 1, 2, 2, 3, 4, 3, 4, 5},
                  2,
                  4,
                  3,
                  6,
                  {0, 0, 100}};
    return sprites;
}

// The vertex layout the sprite batcher hands over.
VertexChannelsInfo SpriteLayout()
{
    VertexChannelsInfo layout = {};
    layout.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
    layout.channels[3] = ChannelInfo{0, 12, kVertexFormatUNorm8, 4};
    return layout;
}

// What the sprite batcher does: one scratch buffer refilled for every sprite and a record on the
// stack; with `overwrite` the caller also scribbles over both right after each call.
void BatchSprites(GfxDevice& device, const std::vector<TestSprite>& sprites, bool overwrite)
{
    // Counts the drawn ranges, not the whole meshes: ThreeSprites gives 4 + 3 + 4 = 11 vertices
    // and 6 + 3 + 6 = 15 indices, although the last mesh holds 6 and 9.
    uint32_t totalVertices = 0, totalIndices = 0;
    for (const TestSprite& sprite : sprites)
        totalVertices += sprite.vertexCount, totalIndices += sprite.indexCount;
    device.BeginDynamicBatching(kChannels, kStride, totalVertices, totalIndices, kPrimitiveTriangles);
    std::vector<uint8_t> vertexScratch;
    std::vector<uint16_t> indexScratch;
    // Room for 64 vertices and indices up front keeps both buffers at one address while they are
    // refilled. A client that kept the pointers instead of the data would then find a later
    // sprite's bytes there.
    vertexScratch.reserve(64 * kStride);
    indexScratch.reserve(64);
    for (const TestSprite& sprite : sprites)
    {
        vertexScratch.resize(sprite.positions.size() * kStride);
        for (size_t v = 0; v < sprite.positions.size(); ++v)
        {
            std::memcpy(&vertexScratch[v * kStride], &sprite.positions[v], 12);
            std::memcpy(&vertexScratch[v * kStride + 12], sprite.color, 4);
        }
        indexScratch = sprite.indices;
        DynamicBatchMeshData mesh;
        mesh.vertices = vertexScratch.data();
        mesh.vertexStride = kStride;
        mesh.vertexCount = static_cast<uint32_t>(sprite.positions.size());
        mesh.channels = SpriteLayout();
        mesh.indices = indexScratch.data();
        mesh.indexCount = static_cast<uint32_t>(indexScratch.size());
        Matrix4x4f transform = Matrix4x4f::identity;
        transform.SetTranslate(sprite.offset);
        device.DynamicBatchMesh(mesh, transform, sprite.firstVertex, sprite.vertexCount, sprite.firstIndex,
                                sprite.indexCount);
        if (overwrite)
        {
            // After this an index read late comes out as 0xEEEE, which no sprite here uses.
            std::memset(vertexScratch.data(), 0xEE, vertexScratch.size());
            std::memset(indexScratch.data(), 0xEE, indexScratch.size() * sizeof(uint16_t));
        }
    }
    device.EndDynamicBatching();
}

// The recording device behind the worker, batching into a counting dynamic vertex buffer. Its
// BeginDynamicBatching waits for the gate, so that the worker reaches the mesh commands only once
// the caller is done with its memory.
class GatedBatchDevice : public RecordingGfxDevice
{
public:
    // Vbo() casts the device's dynamic buffer without a check, which holds because this factory is
    // set before any buffer is asked for.
    GatedBatchDevice() { SetDynamicVBOFactory(&CountingDynamicVBO::Create); }

    void BeginDynamicBatching(uint32_t channelMask, uint32_t stride, uint32_t maxVertices, uint32_t maxIndices,
                              GfxPrimitiveType topology) override
    {
        // Each batch uses up one signal, so a test has to signal once for every
        // BeginDynamicBatching it sends.
        gate.WaitForSignal();
        RecordingGfxDevice::BeginDynamicBatching(channelMask, stride, maxVertices, maxIndices, topology);
    }
    CountingDynamicVBO& Vbo() { return *static_cast<CountingDynamicVBO*>(GetDynamicVBO()); }

    Semaphore gate;
};

class ThreadedDynamicBatchTest : public ::testing::Test
{
protected:
    void Start()
    {
        real = VZ_NEW(GatedBatchDevice, kMemGfxDevice)();
        client = m_Client.Start(real, kGfxThreadingModeThreaded, 0x100000);
    }
    void Stop() { m_Client.Stop(); }
    // Lets the worker run the batch and waits until it has.
    void Finish()
    {
        // The signal has to come first: FinishRendering waits for the worker, and the worker would
        // still be waiting at the gate.
        real->gate.Signal();
        client->FinishRendering();
    }

    GfxDeviceClient* client = nullptr;
    GatedBatchDevice* real = nullptr;

private:
    ThreadedClientOverDevice m_Client;
};

// Each sprite's drawn vertices, moved by its offset and in its colour, and its indices renumbered
// after the vertices of the sprites before it.
void ExpectSpritesInChunk(const std::vector<TestSprite>& sprites, const CountingDynamicVBO::Draw& draw,
                          const char* what)
{
    // Both counters run on across the sprites. The index loop must come before the vertex loop,
    // since it needs `vertex` to be still the number of vertices of the earlier sprites.
    size_t vertex = 0, index = 0;
    for (size_t s = 0; s < sprites.size(); ++s)
    {
        const TestSprite& sprite = sprites[s];
        for (uint32_t i = 0; i < sprite.indexCount; ++i, ++index)
        {
            ASSERT_LT(index, draw.indices.size()) << what;
            // For the third sprite, the indices from 3 on are 2, 3, 4, 3, 4, 5. Less firstVertex 2
            // and plus the 7 vertices before it, they become 7, 8, 9, 8, 9, 10.
            EXPECT_EQ(sprite.indices[sprite.firstIndex + i] - sprite.firstVertex + vertex, size_t(draw.indices[index]))
                << what << " sprite " << s << " index " << i;
        }
        for (uint32_t v = 0; v < sprite.vertexCount; ++v, ++vertex)
        {
            ASSERT_LE((vertex + 1) * kStride, draw.vertices.size()) << what;
            const uint8_t* out = draw.vertices.data() + vertex * kStride;
            float position[3];
            std::memcpy(position, out, sizeof(position));
            const Vector3f expected = sprite.positions[sprite.firstVertex + v] + sprite.offset;
            // Exact comparison works because the positions and offsets, such as 0.25 + 100, have
            // exact float values.
            EXPECT_EQ(expected.x, position[0]) << what << " sprite " << s << " vertex " << v;
            EXPECT_EQ(expected.y, position[1]) << what << " sprite " << s << " vertex " << v;
            EXPECT_EQ(expected.z, position[2]) << what << " sprite " << s << " vertex " << v;
            EXPECT_EQ(0, std::memcmp(sprite.color, out + 12, 4)) << what << " sprite " << s << " vertex " << v;
        }
    }
    // Nothing may follow the last sprite, for example the undrawn vertices of a mesh.
    EXPECT_EQ(index, draw.indices.size()) << what;
    EXPECT_EQ(vertex * kStride, draw.vertices.size()) << what;
}
} // namespace

TEST_F(ThreadedDynamicBatchTest, EachSpriteOfARunArrivesWithItsOwnVerticesAndIndices)
{
    struct Case
    {
        const char* what;
        bool overwrite;
    };
    const Case cases[] = {{"scratch refilled for the next sprite", false},
                          {"scratch overwritten right after each call", true}};
    const std::vector<TestSprite> sprites = ThreeSprites();
    for (const Case& c : cases)
    {
        // A new device for each case starts the recorded calls, draws and statistics from zero.
        Start();
        BatchSprites(*client, sprites, c.overwrite);
        Finish();
        ASSERT_EQ(3u, real->CountCalls("DynamicBatchMesh")) << c.what;
        ASSERT_EQ(1u, real->Vbo().draws.size()) << c.what;
        ExpectSpritesInChunk(sprites, real->Vbo().draws[0], c.what);
        EXPECT_EQ(3, real->GetFrameStats().draws.batchedMeshes) << c.what;
        Stop();
    }
}

TEST_F(ThreadedDynamicBatchTest, MeshesTheStreamCannotCarryAreLeftOutAndTheStreamStaysInStep)
{
    Start();
    const std::vector<TestSprite> sprites = ThreeSprites();
    // 65536 vertices of 16 bytes: more than one block of the 1 MiB stream.
    std::vector<uint8_t> huge(size_t(0x10000) * kStride, 0);
    std::vector<uint16_t> hugeIndices = {0, 1, 2};
    DynamicBatchMeshData big;
    big.vertices = huge.data();
    big.vertexStride = kStride;
    big.vertexCount = 0x10000;
    big.channels = SpriteLayout();
    big.indices = hugeIndices.data();
    big.indexCount = 3;
    // Shares the memory of `big` but claims only 3 vertices and 3 indices, so a range starting at
    // 1 with a count of 3 ends one past what the mesh declares.
    DynamicBatchMeshData outside = big;
    outside.vertexCount = 3;

    LoggedMessages log;
    client->BeginDynamicBatching(kChannels, kStride, 0x10000, 16, kPrimitiveTriangles);
    client->DynamicBatchMesh(big, Matrix4x4f::identity, 0, 0x10000, 0, 3);
    // Ranges past the caller's vertices and indices: nothing may be read from there.
    client->DynamicBatchMesh(outside, Matrix4x4f::identity, 1, 3, 0, 3);
    client->DynamicBatchMesh(outside, Matrix4x4f::identity, 0, 3, 1, 3);
    client->EndDynamicBatching();
    BatchSprites(*client, {sprites[2]}, true);
    // Two batches were sent, so the gate needs two signals: this one and the one inside Finish.
    real->gate.Signal();
    Finish();

    // Only the oversized mesh is reported; the two calls with ranges outside the mesh are dropped
    // without a message.
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("DynamicBatchMesh: the mesh is too large to pass to the render thread", log.messages[0]);
    EXPECT_EQ(1u, real->CountCalls("DynamicBatchMesh"));
    // The first batch lost all its meshes and adds no draw, so the only one belongs to the batch
    // after it.
    ASSERT_EQ(1u, real->Vbo().draws.size());
    ExpectSpritesInChunk({sprites[2]}, real->Vbo().draws[0], "after the refused meshes");
}
