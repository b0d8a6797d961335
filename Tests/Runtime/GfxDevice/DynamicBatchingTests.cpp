/*
 * Checks the parts of dynamic batching that need no device: which meshes and layouts qualify, how
 * large a batch may grow, and how CopyBatch writes indices and vertices. The copy tests fill a
 * BatchJobRecord by hand, with pointers to source data that must live until the copy has run. The
 * index count is computed separately from the copy, and the two must agree exactly because the
 * destination is sized by the count. Known values placed behind the output reveal a write past its
 * end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/VertexFormat.h"

using namespace DynamicBatching;

namespace
{
ChannelInfo Channel(uint8_t stream, uint8_t offset, uint8_t format, uint8_t dimension)
{
    ChannelInfo c;
    c.stream = stream;
    c.offset = offset;
    c.format = format;
    c.dimension = dimension;
    return c;
}

// Sets just what the eligibility checks need to say yes. No vertex or index data is attached, so
// such a mesh is not fit for a copy.
DynamicBatchingMesh BatchableMesh(uint32_t vertexCount)
{
    DynamicBatchingMesh mesh;
    mesh.vertexCount = vertexCount;
    mesh.hasCPUData = true;
    return mesh;
}

struct CanBatchCase
{
    uint32_t vertexCount;
    uint32_t channelMask;
    bool expected;
};

// The attribute count is the number of vertices times the number of bits set in the mask, with 900
// still allowed: 300 * 3 and 225 * 4 pass, 226 * 4 = 904 does not. The last case has 14 channels
// on a single vertex, so the number of channels alone refuses nothing.
TEST(DynamicBatching, CanBatchMeshKeepsVertexAndAttributeLimits)
{
    const CanBatchCase cases[] = {
        {300, 0x7, true},  // 900 attributes: the limit itself
        {301, 0x1, false}, // one vertex too many, whatever the channels
        {300, 0xF, false}, // 1,200 attributes
        {225, 0xF, true},  // 900 attributes again
        {226, 0xF, false}, {1, 0x3FFF, true},
    };
    for (const CanBatchCase& c : cases)
    {
        const DynamicBatchingMesh mesh = BatchableMesh(c.vertexCount);
        EXPECT_EQ(c.expected, CanBatchMesh(mesh, c.channelMask, c.vertexCount, false))
            << c.vertexCount << " vertices, mask " << c.channelMask;
    }
}

// Begins with a mesh that is accepted and then changes one condition at a time, so each refusal
// has a single cause.
TEST(DynamicBatching, CanBatchMeshRefusesMeshesWithoutUsableData)
{
    DynamicBatchingMesh mesh = BatchableMesh(10);
    EXPECT_TRUE(CanBatchMesh(mesh, 0x1, 10, false));
    EXPECT_FALSE(CanBatchMesh(mesh, 0x1, 10, true));
    mesh.excludedFromBatching = true;
    EXPECT_FALSE(CanBatchMesh(mesh, 0x1, 10, false));
    // A new mesh clears the exclusion flag set above, which would otherwise cause the following
    // refusals by itself.
    mesh = BatchableMesh(0);
    EXPECT_FALSE(CanBatchMesh(mesh, 0x1, 0, false));
    mesh = BatchableMesh(10);
    mesh.hasCPUData = false;
    EXPECT_FALSE(CanBatchMesh(mesh, 0x1, 10, false));
}

// A tightly packed vertex in one stream: 12 + 12 + 4 + 8 = 36 bytes, each channel beginning where
// the one before it ends. The tests below copy this layout and alter the copy.
VertexChannelsInfo PositionNormalColourUV()
{
    VertexChannelsInfo layout = {};
    layout.channels[0] = Channel(0, 0, kVertexFormatFloat, 3);
    layout.channels[1] = Channel(0, 12, kVertexFormatFloat, 3);
    layout.channels[3] = Channel(0, 24, kVertexFormatColor, 4);
    layout.channels[4] = Channel(0, 28, kVertexFormatFloat, 2);
    return layout;
}

// Each case takes the accepted layout and breaks one rule, so a failure points at that rule.
TEST(DynamicBatching, CanBatchLayoutNeedsPackedFloatPositionNormalTangent)
{
    EXPECT_TRUE(CanBatchLayout(PositionNormalColourUV()));

    VertexChannelsInfo halfPosition = PositionNormalColourUV();
    halfPosition.channels[0].format = kVertexFormatFloat16;
    EXPECT_FALSE(CanBatchLayout(halfPosition));

    VertexChannelsInfo twoComponentNormal = PositionNormalColourUV();
    twoComponentNormal.channels[1].dimension = 2;
    EXPECT_FALSE(CanBatchLayout(twoComponentNormal));

    VertexChannelsInfo gap = PositionNormalColourUV();
    // The colour ends at byte 28, so a uv at 32 leaves four unused bytes and the vertex is no
    // longer packed.
    gap.channels[4].offset = 32;
    EXPECT_FALSE(CanBatchLayout(gap));

    VertexChannelsInfo otherStream = PositionNormalColourUV();
    // The uv starts at byte 0 of its own stream and is packed there; it is the second stream
    // itself that rules the layout out.
    otherStream.channels[4] = Channel(1, 0, kVertexFormatFloat, 2);
    EXPECT_FALSE(CanBatchLayout(otherStream));

    // 12 + 12 + 3 bytes: not a multiple of 4.
    VertexChannelsInfo odd = {};
    odd.channels[0] = Channel(0, 0, kVertexFormatFloat, 3);
    odd.channels[1] = Channel(0, 12, kVertexFormatFloat, 3);
    odd.channels[3] = Channel(0, 24, kVertexFormatColor, 3);
    EXPECT_FALSE(CanBatchLayout(odd));

    VertexChannelsInfo corruptFormat = PositionNormalColourUV();
    // An unknown format has no usable size, so the layout has to be turned down instead of being
    // measured with it.
    corruptFormat.channels[4].format = 200;
    EXPECT_FALSE(CanBatchLayout(corruptFormat));
}

// The budget is 32,000 divided by the workers but at least 4,000: four workers get 8,000 each,
// while sixteen would get 2,000 and are raised to the floor. Zero workers count as one, which also
// avoids a division by zero.
TEST(DynamicBatching, VertexBudgetSharesIndicesAmongWorkersWithAFloor)
{
    EXPECT_EQ(32000u, GetBatchVertexBudget(0));
    EXPECT_EQ(32000u, GetBatchVertexBudget(1));
    EXPECT_EQ(8000u, GetBatchVertexBudget(4));
    EXPECT_EQ(4000u, GetBatchVertexBudget(8));
    EXPECT_EQ(4000u, GetBatchVertexBudget(16));
}

// Minimal record for index tests: the nodes carry one float position per vertex.
struct IndexFixture
{
    BatchJobRecord batch;
    std::vector<float> positions;

    explicit IndexFixture(int32_t topology)
    {
        // Starts every counter, offset and base at zero. AddNode relies on nodeCount being zero,
        // and a test that sets no indexBase expects its indices to start at 0.
        std::memset(&batch, 0, sizeof(batch));
        batch.topology = topology;
        batch.channelMask = 1;
        batch.vertexStride = 12;
        batch.destSizes[0] = 12;
        // Room for 32 vertices of three floats, shared by all nodes. It gets its final size here
        // because AddNode stores a pointer into it, and firstVertex + vertexCount must stay within
        // 32.
        positions.assign(3 * 32, 0.0f);
    }
    // Appends a node, and the order of the calls is the order in the batch. The index array is
    // only pointed at, so it must still exist when Copy runs.
    void AddNode(const uint16_t* indices, uint32_t indexCount, uint32_t firstVertex, uint32_t vertexCount)
    {
        BatchNodeEntry& node = batch.nodes[batch.nodeCount++];
        node.matrix.SetIdentity();
        node.vertices = reinterpret_cast<const uint8_t*>(positions.data());
        node.indices = indices;
        node.indexCount = indexCount;
        node.firstVertex = firstVertex;
        node.vertexCount = vertexCount;
        node.sourceStride = 12;
    }
    // Gives CopyBatch exactly the counted number of indices plus one guard entry. If the count
    // were too small the guard would be overwritten; it is removed before returning so that the
    // result compares directly with the expected list.
    std::vector<uint16_t> Copy(uint32_t indexCount)
    {
        std::vector<uint16_t> indices(indexCount + 1, 0xBEEF);
        // The output also holds 32 vertices, so the vertex counts of all added nodes together must
        // not exceed that.
        std::vector<uint8_t> vertices(32 * 12);
        CopyBatch(batch, vertices.data(), indices.data());
        EXPECT_EQ(0xBEEF, indices.back()) << "wrote past the counted indices";
        indices.pop_back();
        return indices;
    }
};

TEST(DynamicBatching, StripsOfThreeAndFourJoinIntoTen)
{
    // The two strips bring seven indices of their own and the join between them adds three.
    const uint32_t total =
        GetBatchIndexCount(kPrimitiveTriangleStrip, 3, true) + GetBatchIndexCount(kPrimitiveTriangleStrip, 4, false);
    EXPECT_EQ(10u, total);

    IndexFixture f(kPrimitiveTriangleStrip);
    const uint16_t first[] = {0, 1, 2};
    // The second sub-mesh starts at mesh vertex 5: its indices are rebased onto the batch's vertex 3.
    const uint16_t second[] = {5, 6, 7, 8};
    f.AddNode(first, 3, 0, 3);
    f.AddNode(second, 4, 5, 4);
    const std::vector<uint16_t> expected = {0, 1, 2, 2, 2, 3, 3, 4, 5, 6};
    EXPECT_EQ(expected, f.Copy(total));
}

// Each index loses its node's firstVertex, then gains the vertices of the earlier nodes and the
// base. For the second node 12 becomes 12 - 10 + 3 + 100 = 105, and the order 10, 12, 11 is kept
// so that the winding does not change.
TEST(DynamicBatching, BatchIndexBaseOffsetsEveryNode)
{
    IndexFixture f(kPrimitiveTriangles);
    f.batch.indexBase = 100;
    const uint16_t a[] = {0, 1, 2};
    const uint16_t b[] = {10, 12, 11};
    f.AddNode(a, 3, 0, 3);
    f.AddNode(b, 3, 10, 3);
    const std::vector<uint16_t> expected = {100, 101, 102, 103, 105, 104};
    EXPECT_EQ(expected, f.Copy(6));
}

// Four corners a, b, c, d become a b c and a c d, so 8 indices grow to 8 / 4 * 6 = 12. The record
// keeps the quad topology although triangle indices are written.
TEST(DynamicBatching, QuadsBecomeTwoTrianglesEach)
{
    EXPECT_EQ(12u, GetBatchIndexCount(kPrimitiveQuads, 8, true));
    IndexFixture f(kPrimitiveQuads);
    const uint16_t quads[] = {0, 1, 2, 3, 4, 5, 6, 7};
    f.AddNode(quads, 8, 0, 8);
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(expected, f.Copy(12));
}

// Source vertex: position, normal, colour (4 bytes), uv (2 floats); 36 bytes.
struct SourceVertex
{
    float position[3];
    float normal[3];
    uint8_t colour[4];
    float uv[2];
};

// The translation 7, -8, 9.5 sits in the last four values, and no two axes are treated alike, so
// swapped rows or columns would show. All values are short binary fractions, so with the small
// inputs used here the products and sums are exact and the results can be compared with EXPECT_EQ.
Matrix4x4f TestMatrix()
{
    Matrix4x4f m;
    const float data[16] = {0.5f, 1.25f, -2.0f, 0, 3.0f, -0.75f, 0.125f, 0, -1.5f, 2.5f, 4.0f, 0, 7.0f, -8.0f, 9.5f, 1};
    std::memcpy(m.m_Data, data, sizeof(data));
    return m;
}

void CheckTransformed(const SourceVertex* source, uint32_t count, const Matrix4x4f& m, const uint8_t* out,
                      uint32_t stride)
{
    for (uint32_t v = 0; v < count; ++v)
    {
        const SourceVertex& s = source[v];
        const Vector3f p = m.MultiplyPoint3(Vector3f(s.position[0], s.position[1], s.position[2]));
        // Normals are turned by the matrix but not translated, and the expected value is not
        // normalised, so the copy must not rescale them either.
        const Vector3f n = m.MultiplyVector3(Vector3f(s.normal[0], s.normal[1], s.normal[2]));
        float got[6];
        std::memcpy(got, out + v * stride, sizeof(got));
        EXPECT_EQ(p.x, got[0]) << v;
        EXPECT_EQ(p.y, got[1]) << v;
        EXPECT_EQ(p.z, got[2]) << v;
        EXPECT_EQ(n.x, got[3]) << v;
        EXPECT_EQ(n.y, got[4]) << v;
        EXPECT_EQ(n.z, got[5]) << v;
        // Colour and uv must arrive bit for bit, hence a comparison of bytes at their places in
        // the packed 36-byte vertex.
        EXPECT_EQ(0, std::memcmp(s.colour, out + v * stride + 24, 4)) << v;
        EXPECT_EQ(0, std::memcmp(s.uv, out + v * stride + 28, 8)) << v;
    }
}

// Two source layouts: one that the four-wide kernels take whole, and one with an unused channel in
// between that goes through the per-channel road; both must give the same world-space vertices.
TEST(DynamicBatching, CopyTransformsPositionsAndNormalsAndCopiesTheRest)
{
    std::vector<SourceVertex> source(5);
    for (size_t v = 0; v < source.size(); ++v)
    {
        const float f = static_cast<float>(v);
        // Position, normal, uv and the first colour byte all depend on the vertex number, so a
        // vertex copied to the wrong place is noticed.
        source[v] = {{f, f * 2 - 1, 0.25f - f}, {0.5f * f, 1.0f, -f}, {uint8_t(v), 20, 30, 40}, {f * 0.5f, -f}};
    }
    for (int spaced = 0; spaced < 2; ++spaced)
    {
        // The spaced source puts 8 unused bytes between the colour and the uv.
        const uint32_t sourceStride = spaced ? 44 : 36;
        std::vector<uint8_t> bytes(source.size() * sourceStride);
        for (size_t v = 0; v < source.size(); ++v)
        {
            uint8_t* d = bytes.data() + v * sourceStride;
            // The first 28 bytes, position to colour, are the same in both layouts; only the uv
            // moves, from byte 28 to byte 36.
            std::memcpy(d, &source[v], 28);
            std::memcpy(d + (spaced ? 36 : 28), source[v].uv, 8);
        }
        VertexChannelsInfo meshLayout = PositionNormalColourUV();
        if (spaced)
            meshLayout.channels[4].offset = 36;
        VertexChannelsInfo batchLayout;
        const uint32_t mask = (1u << 0) | (1u << 1) | (1u << 3) | (1u << 4);
        // The batch layout closes the gap of the spaced source, so both rounds must yield the same
        // 36-byte vertex.
        ASSERT_EQ(36u, BuildBatchLayout(meshLayout, mask, batchLayout));
        EXPECT_EQ(PositionNormalColourUV(), batchLayout);

        BatchJobRecord batch;
        std::memset(&batch, 0, sizeof(batch));
        batch.topology = kPrimitiveTriangles;
        batch.channelMask = mask;
        batch.vertexStride = 36;
        batch.nodeCount = 1;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            // Destination offsets come from the batch layout and source offsets, further down,
            // from the mesh layout. In the spaced round the uv is read at byte 36 and written at
            // byte 28.
            batch.destOffsets[c] = batchLayout.channels[c].offset;
            batch.destSizes[c] = static_cast<uint8_t>(GetVertexFormatSize(batchLayout.channels[c].format) *
                                                      (batchLayout.channels[c].dimension & 15));
        }
        BatchNodeEntry& node = batch.nodes[0];
        node.matrix = TestMatrix();
        node.vertices = bytes.data();
        node.vertexCount = static_cast<uint32_t>(source.size());
        node.sourceStride = sourceStride;
        for (int c = 0; c < kShaderChannelCount; ++c)
            node.sourceOffsets[c] = meshLayout.channels[c].offset;

        std::vector<uint8_t> out(source.size() * 36 + 16, 0xCD);
        // The node was left with an index count of zero by the memset, so no index destination is
        // needed.
        CopyBatch(batch, out.data(), nullptr);
        CheckTransformed(source.data(), static_cast<uint32_t>(source.size()), node.matrix, out.data(), 36);
        for (size_t i = source.size() * 36; i < out.size(); ++i)
            EXPECT_EQ(0xCD, out[i]) << "spaced " << spaced << ": wrote past the batch at " << i;
    }
}
} // namespace
