/*
 * Checks how dynamic batching turns lists of nodes into draws, from small meshes built in memory
 * to the vertices, indices and ranges that reach the device. The jobs run inside the scheduling
 * call, so their output can be read as soon as the function under test returns. Expected counts
 * are worked by hand from the batching limits: nodes per batch, nodes per job group, vertices per
 * batch and vertices per mesh. Nodes point at meshes and meshes point into their own storage, so
 * each mesh must be complete before it is drawn and must outlive its nodes.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

using namespace DynamicBatching;

namespace
{
// Runs the geometry jobs at once into its own memory, packed in request order, and keeps every drawn
// range, so a test sees exactly what the batches would put on screen.
class JobRunningDevice : public RecordingGfxDevice
{
public:
    // Works in two passes: the first adds up the sizes of all requests, the second gives each
    // request its slice. The jobs then run one after another on the calling thread, and the
    // completion is called once for the whole array, before any draw can follow.
    void ScheduleGeometryJobs(GeometryJobFence& fence, GeometryJobFunction job, GeometryJobFunction completion,
                              GeometryJobFenceCallback, GeometryJobRequest* requests, int32_t count, GfxBuffer*,
                              GfxBuffer*) override
    {
        // Recorded only: the jobs run here, once.
        RecordCall("ScheduleGeometryJobs", "");
        size_t vertexBytes = 0, indexBytes = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            vertexBytes += requests[i].vertexSize;
            indexBytes += requests[i].indexSize;
        }
        // Guard bytes after the last job show a job that writes past its slice.
        vertices.assign(vertexBytes + 64, 0xCD);
        // Index sizes arrive in bytes while the vector holds 16-bit entries, hence the halving.
        // The eight extra entries keep the value 0xBEEF unless a job writes too far.
        indices.assign(indexBytes / 2 + 8, 0xBEEF);
        size_t vertexOffset = 0, indexOffset = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            // Pointers are handed out only now that both vectors have their final size; growing a
            // vector later would leave earlier requests pointing at freed memory.
            requests[i].outVertices = vertices.data() + vertexOffset;
            requests[i].outIndices = indices.data() + indexOffset / 2;
            vertexOffset += requests[i].vertexSize;
            indexOffset += requests[i].indexSize;
        }
        // All requests have their output pointers before the first job runs, because a job
        // receives the whole array and its own position in it.
        for (int32_t i = 0; i < count; ++i)
            job(requests, static_cast<uint32_t>(i));
        // These totals leave out the guard entries, so a test can compare them with the sum of
        // what was requested.
        usedVertexBytes = vertexBytes;
        usedIndexCount = indexBytes / 2;
        fence = 1;
        completion(requests, static_cast<uint32_t>(count));
    }

    void DrawGeometryJobBuffers(GeometryJobFence& fence, const GeometryJobDraw& draw) override
    {
        // The base class keeps the call in its log, which the order checks read. The ranges are
        // then copied by value, since the array belongs to the caller and may be gone after the
        // draw.
        RecordingGfxDevice::DrawGeometryJobBuffers(fence, draw);
        for (int32_t r = 0; r < draw.rangeCount; ++r)
            ranges.push_back(draw.ranges[r]);
        // One stride is kept per call but one range per batch, so the two vectors differ in length
        // when a single call draws several batches.
        strides.push_back(draw.stride);
    }

    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    size_t usedVertexBytes = 0;
    size_t usedIndexCount = 0;
    std::vector<DrawBuffersRange> ranges;
    std::vector<uint32_t> strides;
};

// A mesh of float positions only, with one sub-mesh per entry of subMeshes.
struct PositionMesh
{
    // The mesh below holds raw pointers into these vectors. A copy of the whole struct would still
    // point at the storage of the object it was copied from.
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    std::vector<DynamicBatchingSubMesh> subMeshes;
    DynamicBatchingMesh mesh;

    explicit PositionMesh(uint32_t vertexCount)
    {
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            // The x coordinate equals the vertex number, so a transformed position tells which
            // source vertex it came from: vertex 5 moved by 200 reads 205.
            positions.push_back(static_cast<float>(v));
            positions.push_back(1.0f);
            positions.push_back(0.0f);
        }
        mesh.vertexCount = vertexCount;
        mesh.channels.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
        mesh.vertexStride = 12;
        mesh.hasCPUData = true;
    }
    // Indices count from the start of the mesh, not from firstVertex: a sub-mesh starting at
    // vertex 5 passes {5, 6, 7, 8}. The vertex range is stored unchecked, which lets a test
    // describe one that leaves the mesh.
    void AddSubMesh(std::vector<uint16_t> subIndices, uint32_t firstVertex, uint32_t vertexCount, int32_t topology)
    {
        DynamicBatchingSubMesh sub;
        // Taken before the insertion below, while the size of the vector is still the position
        // where this sub-mesh begins.
        sub.firstIndex = static_cast<uint32_t>(indices.size());
        sub.indexCount = static_cast<uint32_t>(subIndices.size());
        sub.topology = topology;
        sub.firstVertex = firstVertex;
        sub.vertexCount = vertexCount;
        indices.insert(indices.end(), subIndices.begin(), subIndices.end());
        subMeshes.push_back(sub);
    }
    // Must come after the last AddSubMesh, because a later insertion can move the vectors and
    // leave the mesh with stale pointers and counts.
    void Finish()
    {
        mesh.vertices = reinterpret_cast<const uint8_t*>(positions.data());
        mesh.indices = indices.data();
        mesh.indexCount = static_cast<uint32_t>(indices.size());
        mesh.subMeshes = subMeshes.data();
        mesh.subMeshCount = static_cast<uint32_t>(subMeshes.size());
    }
};

// Keeps the address of the mesh, so a temporary must not be passed. The sub-mesh number is not
// checked against the mesh, and one test relies on that.
DynamicBatchingNode Node(const DynamicBatchingMesh& mesh, uint32_t subMesh, float x)
{
    DynamicBatchingNode node;
    node.worldMatrix.SetTranslate(Vector3f(x, 0, 0));
    node.mesh = &mesh;
    node.subMeshIndex = subMesh;
    return node;
}

// Strips of three and four indices must share one draw without a visible triangle between them,
// which takes three joining indices: 3 + 3 + 4 = 10.
TEST(DynamicBatchingDraw, TwoStripsBecomeOneDrawOfTenIndicesInWorldSpace)
{
    PositionMesh strips(9);
    strips.AddSubMesh({0, 1, 2}, 0, 3, kPrimitiveTriangleStrip);
    strips.AddSubMesh({5, 6, 7, 8}, 5, 4, kPrimitiveTriangleStrip);
    strips.Finish();
    const DynamicBatchingNode nodes[] = {Node(strips.mesh, 0, 100.0f), Node(strips.mesh, 1, 200.0f)};

    JobRunningDevice device;
    EXPECT_EQ(1, BuildAndDrawBatches(device, nodes, 0, 2, 1u, kPrimitiveTriangleStrip, 1));
    // After 0 1 2 come 2, 2 and 3, which form only triangles without area. The second strip then
    // starts at position 6, an even place, so its triangles keep their winding; with two joining
    // indices it would start at 5 and face the other way.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 2, 3, 3, 4, 5, 6}),
              std::vector<uint16_t>(device.indices.begin(), device.indices.begin() + 10));
    EXPECT_EQ(0xBEEF, device.indices[10]);
    ASSERT_EQ(1u, device.ranges.size());
    EXPECT_EQ(10u, device.ranges[0].indexCount);
    // Only the vertices the sub-meshes name are copied: 3 + 4 out of the mesh's nine. Mesh
    // vertices 3 and 4 belong to neither strip.
    EXPECT_EQ(7u, device.ranges[0].vertexCount);
    EXPECT_EQ(kPrimitiveTriangleStrip, device.ranges[0].topology);
    EXPECT_EQ(12u, device.strides[0]);

    // Vertex 3 of the batch is mesh vertex 5 moved by the second node's matrix.
    float p[3];
    std::memcpy(p, device.vertices.data() + 3 * 12, sizeof(p));
    EXPECT_EQ(205.0f, p[0]);
    std::memcpy(p, device.vertices.data(), sizeof(p));
    EXPECT_EQ(100.0f, p[0]);
    // Seven vertices of 12 bytes end at byte 84, where the first guard byte must be untouched.
    EXPECT_EQ(0xCD, device.vertices[7 * 12]);

    // The batches are drawn in world space, after the jobs were handed their work.
    const std::vector<std::string> calls = device.GetCallNames();
    // Gives the position of the first call with that name, so the comparisons below speak of first
    // occurrences; a name that was not recorded gets the position after the last call.
    const auto at = [&calls](const char* name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
    EXPECT_LT(at("ReserveTransientGeometry"), at("ScheduleGeometryJobs"));
    EXPECT_LT(at("ScheduleGeometryJobs"), at("SetWorldMatrix"));
    EXPECT_LT(at("SetWorldMatrix"), at("DrawGeometryJobBuffers"));
    EXPECT_EQ(2u, device.CountCalls("ReserveTransientGeometry"));
}

// The counted indices must be exactly those the copy writes: a draw of more would read stale ones.
TEST(DynamicBatchingDraw, EmptyStripInFrontJoinsNothing)
{
    // The leading node has neither indices nor vertices, so it must add no joining indices and
    // must not shift the vertex numbers. The result is the same ten indices that the two filled
    // strips give by themselves.
    PositionMesh strips(9);
    strips.AddSubMesh({}, 0, 0, kPrimitiveTriangleStrip);
    strips.AddSubMesh({0, 1, 2}, 0, 3, kPrimitiveTriangleStrip);
    strips.AddSubMesh({5, 6, 7, 8}, 5, 4, kPrimitiveTriangleStrip);
    strips.Finish();
    const DynamicBatchingNode nodes[] = {Node(strips.mesh, 0, 0), Node(strips.mesh, 1, 0), Node(strips.mesh, 2, 0)};
    JobRunningDevice device;
    EXPECT_EQ(1, BuildAndDrawBatches(device, nodes, 0, 3, 1u, kPrimitiveTriangleStrip, 1));
    ASSERT_EQ(1u, device.ranges.size());
    EXPECT_EQ(10u, device.ranges[0].indexCount);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 2, 3, 3, 4, 5, 6}),
              std::vector<uint16_t>(device.indices.begin(), device.indices.begin() + 10));
}

// Two limits act together here. The 88 nodes of the first job group split into 64 and 24, and the
// remaining 12 start a batch of their own even though 24 + 12 would fit under 64.
TEST(DynamicBatchingDraw, BatchesCloseAtSixtyFourNodesAndNeverSpanJobGroups)
{
    PositionMesh tri(3);
    tri.AddSubMesh({0, 1, 2}, 0, 3, kPrimitiveTriangles);
    tri.Finish();
    std::vector<DynamicBatchingNode> nodes;
    for (int i = 0; i < 100; ++i)
        nodes.push_back(Node(tri.mesh, 0, static_cast<float>(i)));

    JobRunningDevice device;
    // 100 nodes: job groups of 88 and 12; the first group closes its batch at 64 nodes.
    EXPECT_EQ(3, BuildAndDrawBatches(device, nodes.data(), 0, nodes.size(), 1u, kPrimitiveTriangles, 1));
    ASSERT_EQ(3u, device.ranges.size());
    const uint32_t expectedNodes[] = {64, 24, 12};
    uint32_t firstIndex = 0, firstVertex = 0;
    for (size_t b = 0; b < 3; ++b)
    {
        EXPECT_EQ(expectedNodes[b] * 3, device.ranges[b].indexCount) << b;
        // Offsets are in bytes of 16-bit indices. The second batch begins after 64 * 3 = 192
        // indices, at byte 384, and the third after 264, at byte 528.
        EXPECT_EQ(firstIndex * 2, device.ranges[b].firstIndexByte) << b;
        // Each triangle has as many vertices as indices, so both running totals advance alike. The
        // batches must lie end to end in the shared vertex memory for this to hold.
        EXPECT_EQ(firstVertex, device.ranges[b].baseVertex) << b;
        firstIndex += expectedNodes[b] * 3;
        firstVertex += expectedNodes[b] * 3;
    }
    EXPECT_EQ(300u, device.usedIndexCount);
    // Indices count from each batch's own first vertex.
    EXPECT_EQ(191, device.indices[191]);
    // The first batch fills indices 0 to 191 with the values 0 to 191. The second starts again at
    // 0 and relies on its baseVertex of 192 to reach its own vertices.
    EXPECT_EQ(0, device.indices[192]);
}

// Twenty nodes stay under the 64-node limit, so the vertex budget alone closes the first batch.
// Thirteen nodes give 3,900 vertices, still below 4,000, so a fourteenth is taken and the batch
// ends at 4,200: it may pass the budget by part of a node.
TEST(DynamicBatchingDraw, VertexBudgetClosesBatches)
{
    PositionMesh big(300);
    std::vector<uint16_t> all;
    for (uint16_t i = 0; i < 300; ++i)
        all.push_back(i);
    big.AddSubMesh(all, 0, 300, kPrimitiveTriangles);
    big.Finish();
    std::vector<DynamicBatchingNode> nodes;
    for (int i = 0; i < 20; ++i)
        nodes.push_back(Node(big.mesh, 0, 0.0f));

    JobRunningDevice device;
    // 16 workers: a budget of 4,000 vertices, reached after 14 nodes of 300.
    EXPECT_EQ(2, BuildAndDrawBatches(device, nodes.data(), 0, nodes.size(), 1u, kPrimitiveTriangles, 16));
    ASSERT_EQ(2u, device.ranges.size());
    EXPECT_EQ(14u * 300, device.ranges[0].vertexCount);
    EXPECT_EQ(6u * 300, device.ranges[1].vertexCount);
}

// Of three nodes only the first is valid: the second names vertices beyond the mesh and the third
// names sub-mesh 5 of a mesh that has two. Bad nodes are dropped one by one, and the good one is
// still drawn.
TEST(DynamicBatchingDraw, SubMeshOutsideTheMeshIsLeftOut)
{
    PositionMesh tri(3);
    tri.AddSubMesh({0, 1, 2}, 0, 3, kPrimitiveTriangles);
    tri.AddSubMesh({0, 1, 2}, 2, 3, kPrimitiveTriangles); // vertices 2..4 of a 3-vertex mesh
    tri.Finish();
    const DynamicBatchingNode nodes[] = {Node(tri.mesh, 0, 0), Node(tri.mesh, 1, 0), Node(tri.mesh, 5, 0)};
    JobRunningDevice device;
    EXPECT_EQ(1, BuildAndDrawBatches(device, nodes, 0, 3, 1u, kPrimitiveTriangles, 1));
    ASSERT_EQ(1u, device.ranges.size());
    EXPECT_EQ(3u, device.ranges[0].vertexCount);
}

// List ranges whose indices are adjacent can be drawn as one, but strips cannot, since the end of
// one would connect to the start of the next. Six ranges therefore become five.
TEST(DynamicBatchingDraw, SubMeshRangesMergeOnlyWhenListIndicesFollowOn)
{
    const auto range =
        [](GfxPrimitiveType topology, uint32_t firstIndex, uint32_t count, uint32_t firstVertex, uint32_t vertexCount)
    {
        DrawBuffersRange r;
        r.topology = topology;
        r.firstIndexByte = firstIndex * 2;
        r.indexCount = count;
        r.firstVertex = firstVertex;
        r.vertexCount = vertexCount;
        return r;
    };
    // Only the first pair merges. The two strips are adjacent yet stay apart, the triangles at 20
    // do not follow index 17 where the strips end, and the quads at 23 follow on but have another
    // topology.
    DrawBuffersRange ranges[] = {
        range(kPrimitiveTriangles, 0, 6, 0, 4),      range(kPrimitiveTriangles, 6, 3, 10, 3),
        range(kPrimitiveTriangleStrip, 9, 4, 13, 4), range(kPrimitiveTriangleStrip, 13, 4, 17, 4),
        range(kPrimitiveTriangles, 20, 3, 21, 3),    range(kPrimitiveQuads, 23, 4, 24, 4),
    };
    JobRunningDevice device;
    // The array is changed in place: merged ranges are closed up towards the front, the result is
    // the number left, and all of them go out in one device call.
    EXPECT_EQ(5, DrawSubMeshes(device, nullptr, kPrimitiveTriangles, nullptr, 0, ranges, 6, nullptr));
    EXPECT_EQ(9u, ranges[0].indexCount);
    EXPECT_EQ(0u, ranges[0].firstVertex);
    // The merged vertex range spans both parts, from 0 up to 10 + 3 = 13, including vertices 4 to
    // 9 that neither part uses.
    EXPECT_EQ(13u, ranges[0].vertexCount);
    EXPECT_EQ(kPrimitiveTriangleStrip, ranges[1].topology);
    EXPECT_EQ(kPrimitiveTriangleStrip, ranges[2].topology);
    // This range stood at position 4 before the merge and has moved forward by one.
    EXPECT_EQ(20u * 2, ranges[3].firstIndexByte);
    EXPECT_EQ(kPrimitiveQuads, ranges[4].topology);
    ASSERT_EQ(1u, device.CountCalls("DrawBuffers"));
}
} // namespace

namespace
{
// Position and colour; the colour's format is the test's to choose.
struct ColouredMesh
{
    // The mesh is given the addresses of this object's own members, sub among them, so a
    // ColouredMesh must stay where it was built and must not be copied.
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> indices = {0, 1, 2};
    DynamicBatchingSubMesh sub;
    DynamicBatchingMesh mesh;

    explicit ColouredMesh(uint8_t colourFormat)
    {
        const uint8_t colourDimension = 4;
        // The colour size follows the format, so the two meshes of the format test differ in
        // stride as well: four floats take 16 bytes and make a stride of 28.
        const uint32_t colourBytes = GetVertexFormatSize(colourFormat) * colourDimension;
        mesh.vertexStride = 12 + colourBytes;
        // All vertex data is zero, because the tests using this mesh look at grouping and call
        // counts, not at coordinates.
        bytes.assign(3 * mesh.vertexStride, 0);
        mesh.vertexCount = 3;
        mesh.channels.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
        // The colour starts right behind the 12 bytes of position, leaving no gap that could keep
        // the mesh out of a batch for another reason.
        mesh.channels.channels[3] = ChannelInfo{0, 12, colourFormat, colourDimension};
        sub.indexCount = 3;
        sub.vertexCount = 3;
        mesh.vertices = bytes.data();
        mesh.indices = indices.data();
        mesh.indexCount = 3;
        mesh.subMeshes = &sub;
        mesh.subMeshCount = 1;
        mesh.hasCPUData = true;
    }
};

// Collects the nodes that were not merged, in the order they were drawn. The meshes are only
// pointed at.
struct SingleDraws
{
    std::vector<const DynamicBatchingMesh*> meshes;
};

// DrawNodes hands userData back untyped, so it must be given the address of a SingleDraws together
// with this callback.
void DrawSingle(void* userData, const DynamicBatchingNode& node)
{
    static_cast<SingleDraws*>(userData)->meshes.push_back(node.mesh);
}

// The same two nodes are drawn twice and only the channel mask changes. Bit 0 selects the position
// and bit 3 the colour; without bit 3 the differing colour formats play no part in the grouping.
TEST(DynamicBatchingDraw, ColourFormatMattersOnlyWhenTheShaderReadsColour)
{
    ColouredMesh bytesColour(kVertexFormatColor);
    ColouredMesh floatColour(kVertexFormatFloat);
    const DynamicBatchingNode nodes[] = {Node(bytesColour.mesh, 0, 0), Node(floatColour.mesh, 0, 1)};
    const uint32_t positionOnly = 1u << 0;
    const uint32_t positionAndColour = positionOnly | (1u << 3);

    JobRunningDevice merged;
    SingleDraws singles;
    EXPECT_EQ(1, DrawNodes(merged, nodes, 2, positionOnly, true, 1, &DrawSingle, &singles));
    // Still empty here, so the same collector can serve the second half without being cleared.
    EXPECT_TRUE(singles.meshes.empty());
    EXPECT_EQ(1u, merged.CountCalls("ScheduleGeometryJobs"));

    JobRunningDevice separate;
    EXPECT_EQ(2, DrawNodes(separate, nodes, 2, positionAndColour, true, 1, &DrawSingle, &singles));
    EXPECT_EQ((std::vector<const DynamicBatchingMesh*>{&bytesColour.mesh, &floatColour.mesh}), singles.meshes);
    EXPECT_EQ(0u, separate.CountCalls("ScheduleGeometryJobs"));
    EXPECT_EQ(2u, separate.CountCalls("SetWorldMatrixAndType"));
}

// All six nodes share one mesh and start out identical, so any break in the grouping comes from
// the two fields changed below.
TEST(DynamicBatchingDraw, MirroredNodesAndOtherPassesBreakTheGroup)
{
    ColouredMesh mesh(kVertexFormatColor);
    std::vector<DynamicBatchingNode> nodes(6, Node(mesh.mesh, 0, 0));
    nodes[2].transformType = 4;   // mirrored: alone
    nodes[5].materialSortKey = 9; // another pass
    JobRunningDevice device;
    SingleDraws singles;
    // [0 1] merged, [2] alone, [3 4] merged, [5] alone.
    EXPECT_EQ(4, DrawNodes(device, nodes.data(), nodes.size(), 1u, true, 1, &DrawSingle, &singles));
    // Nodes 2 and 5 go through the callback and the two pairs through the jobs, which together
    // make the four draws.
    EXPECT_EQ(2u, singles.meshes.size());
    EXPECT_EQ(2u, device.CountCalls("ScheduleGeometryJobs"));

    // With dynamic batching off every node is drawn alone.
    JobRunningDevice off;
    SingleDraws offSingles;
    EXPECT_EQ(6, DrawNodes(off, nodes.data(), nodes.size(), 1u, false, 1, &DrawSingle, &offSingles));
    EXPECT_EQ(6u, offSingles.meshes.size());
}

// The two nodes match in everything, so only the size, one vertex over the limit of 300, can
// separate them. The search starts at node 0, and an end of 1 means a group of that node alone.
TEST(DynamicBatchingDraw, LargeMeshesAreDrawnAlone)
{
    PositionMesh big(301);
    std::vector<uint16_t> all;
    for (uint16_t i = 0; i < 301; ++i)
        all.push_back(i);
    big.AddSubMesh(all, 0, 301, kPrimitiveTriangles);
    big.Finish();
    const DynamicBatchingNode nodes[] = {Node(big.mesh, 0, 0), Node(big.mesh, 0, 1)};
    EXPECT_EQ(1u, FindDynamicGroupEnd(nodes, 0, 2, 1u, true));
}
} // namespace
