#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/DynamicBatchMeshData.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Float positions only; vertex v sits at (v, 2v, 3v).
struct PositionMesh
{
    explicit PositionMesh(uint32_t vertexCount, std::vector<uint16_t> meshIndices) : indices(std::move(meshIndices))
    {
        for (uint32_t v = 0; v < vertexCount; ++v)
            positions.insert(positions.end(), {float(v), float(2 * v), float(3 * v)});
        data.vertices = reinterpret_cast<const uint8_t*>(positions.data());
        data.vertexStride = 12;
        data.vertexCount = vertexCount;
        data.channels.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
        data.indices = indices.data();
        data.indexCount = uint32_t(indices.size());
    }
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    DynamicBatchMeshData data;
};

class DeviceDynamicBatchTest : public ::testing::Test
{
protected:
    DeviceDynamicBatchTest() { device.SetDynamicVBOFactory(&CountingDynamicVBO::Create); }
    CountingDynamicVBO& Vbo() { return *static_cast<CountingDynamicVBO*>(device.GetDynamicVBO()); }

    RecordingGfxDevice device;
};

TEST_F(DeviceDynamicBatchTest, QuadsBecomeTrianglesInWorldSpace)
{
    PositionMesh mesh(8, {0, 1, 2, 3, 4, 5, 6, 7});
    device.BeginDynamicBatching(1, 12, 8, 8, kPrimitiveQuads);
    Matrix4x4f moved = Matrix4x4f::identity;
    moved.SetTranslate(Vector3f(10.0f, 0.0f, 0.0f));
    device.DynamicBatchMesh(mesh.data, moved, 0, 8, 0, 8);
    device.EndDynamicBatching();

    ASSERT_EQ(1u, Vbo().draws.size());
    const CountingDynamicVBO::Draw& draw = Vbo().draws[0];
    EXPECT_EQ(kPrimitiveTriangles, draw.topology);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), draw.indices);
    ASSERT_EQ(8u * 12u, draw.vertices.size());
    const float* positions = reinterpret_cast<const float*>(draw.vertices.data());
    EXPECT_EQ(17.0f, positions[7 * 3]);
    EXPECT_EQ(14.0f, positions[7 * 3 + 1]);
    EXPECT_EQ(21.0f, positions[7 * 3 + 2]);
    const GfxDeviceStats::DrawCounters& stats = device.GetFrameStats().draws;
    EXPECT_EQ(1, stats.batches);
    EXPECT_EQ(1, stats.batchedMeshes);
    EXPECT_EQ(4, stats.primitives);
    EXPECT_EQ(8, stats.vertices);
}

TEST_F(DeviceDynamicBatchTest, StripsAreJoinedAcrossMeshes)
{
    PositionMesh first(3, {0, 1, 2});
    PositionMesh second(6, {2, 3, 4, 5});
    device.BeginDynamicBatching(1, 12, 16, 32, kPrimitiveTriangleStrip);
    device.DynamicBatchMesh(first.data, Matrix4x4f::identity, 0, 3, 0, 3);
    // The second mesh's vertices 2 to 5 follow the first mesh's three.
    device.DynamicBatchMesh(second.data, Matrix4x4f::identity, 2, 4, 0, 4);
    device.EndDynamicBatching();
    ASSERT_EQ(1u, Vbo().draws.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 2, 3, 3, 4, 5, 6}), Vbo().draws[0].indices);
    const float* positions = reinterpret_cast<const float*>(Vbo().draws[0].vertices.data());
    EXPECT_EQ(2.0f, positions[3 * 3]);
    EXPECT_EQ(8, device.GetFrameStats().draws.primitives);
}

TEST_F(DeviceDynamicBatchTest, MeshesThatDoNotFitOrReadOutsideAreLeftOut)
{
    PositionMesh mesh(8, {0, 1, 2, 5, 6, 7});
    PositionMesh stray(3, {0, 1, 9});
    device.BeginDynamicBatching(1, 12, 4, 6, kPrimitiveTriangles);
    device.DynamicBatchMesh(mesh.data, Matrix4x4f::identity, 0, 8, 0, 6);
    device.DynamicBatchMesh(mesh.data, Matrix4x4f::identity, 0, 3, 0, 9);
    device.DynamicBatchMesh(stray.data, Matrix4x4f::identity, 0, 3, 0, 3);
    device.DynamicBatchMesh(mesh.data, Matrix4x4f::identity, 0, 3, 0, 3);
    device.EndDynamicBatching();
    ASSERT_EQ(1u, Vbo().releases.size());
    EXPECT_EQ(3u, Vbo().releases[0].vertexCount);
    EXPECT_EQ(3u, Vbo().releases[0].indexCount);
    EXPECT_EQ(1, device.GetFrameStats().draws.batchedMeshes);
}

TEST_F(DeviceDynamicBatchTest, AMeshHoldingOnlyItsDrawnRangeBatchesAsTheWholeMesh)
{
    PositionMesh whole(8, {5, 6, 7, 7, 6, 5});
    // The same mesh held from vertex 5 on, as a copy of the drawn range.
    DynamicBatchMeshData held = whole.data;
    held.vertices += 5 * 12;
    held.vertexCount = 3;
    held.firstHeldVertex = 5;

    device.BeginDynamicBatching(1, 12, 16, 24, kPrimitiveTriangles);
    device.DynamicBatchMesh(whole.data, Matrix4x4f::identity, 5, 3, 0, 6);
    device.DynamicBatchMesh(held, Matrix4x4f::identity, 5, 3, 0, 6);
    // Starting before the held vertices, or running past them, reads outside the copy.
    device.DynamicBatchMesh(held, Matrix4x4f::identity, 4, 3, 0, 2);
    device.DynamicBatchMesh(held, Matrix4x4f::identity, 6, 3, 3, 2);
    device.EndDynamicBatching();

    ASSERT_EQ(1u, Vbo().draws.size());
    const CountingDynamicVBO::Draw& draw = Vbo().draws[0];
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 1, 0, 3, 4, 5, 5, 4, 3}), draw.indices);
    ASSERT_EQ(6u * 12u, draw.vertices.size());
    EXPECT_EQ(0, std::memcmp(draw.vertices.data(), draw.vertices.data() + 36, 36));
    EXPECT_EQ(5.0f, reinterpret_cast<const float*>(draw.vertices.data())[9]);
    EXPECT_EQ(2, device.GetFrameStats().draws.batchedMeshes);
}

TEST_F(DeviceDynamicBatchTest, WithoutAChunkNothingIsBatched)
{
    Vbo().refuseChunks = true;
    PositionMesh mesh(3, {0, 1, 2});
    device.BeginDynamicBatching(1, 12, 3, 3, kPrimitiveTriangles);
    device.DynamicBatchMesh(mesh.data, Matrix4x4f::identity, 0, 3, 0, 3);
    device.ClearCalls();
    device.EndDynamicBatching();
    EXPECT_TRUE(Vbo().draws.empty());
    EXPECT_TRUE(Vbo().releases.empty());
    EXPECT_EQ(0u, device.CountCalls("SetWorldMatrixAndType"));
    EXPECT_EQ(0, device.GetFrameStats().draws.batches);
}
} // namespace
