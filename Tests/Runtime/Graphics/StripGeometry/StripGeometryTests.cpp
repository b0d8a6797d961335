/*
 * Checks strip geometry at three levels: the work points and gradient colours prepared for a line,
 * the vertex bytes built from them, and the draws that hand finished vertex ranges to a device.
 * The geometry tests go through Build, which fills a byte buffer that is then copied into Vertex
 * or LitVertex structs of the same layout. The draw tests build no vertices: they put made-up byte
 * offsets and counts into node records and read back what StripDrawDevice kept of the draws.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineParametersTransfer.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/StripGeometry.h"
#include "Runtime/Math/Gradient.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
// Mirrors the 24 bytes of a vertex without lighting data: 12 of position, 4 of colour and 8 of
// texture coordinates. Built bytes are copied straight into it, so its field order has to be the
// one the build writes.
struct Vertex
{
    float x, y, z;
    uint8_t color[4];
    float u, v;
};
static_assert(sizeof(Vertex) == kStripVertexSize, "the plain strip vertex");

// With lighting data the normal and tangent sit between position and colour, 28 bytes more, which
// makes 52.
struct LitVertex
{
    float x, y, z;
    float normal[3];
    float tangent[4];
    uint8_t color[4];
    float u, v;
};
static_assert(sizeof(LitVertex) == kStripVertexSizeLit, "the lit strip vertex");

// Parameters of a strip lying in x and y (alignment 1), so the normals are the segments turned.
struct Parameters
{
    // Owns the reference that comes with the new record and gives it back in the destructor, so an
    // object of this type must not be copied: the copy would release the same reference again.
    Parameters()
    {
        record = new LineParameters();
        record->alignment = 1;
        record->shadowBias = 0.0f;
    }
    ~Parameters() { record->Release(); }
    LineParameters* record;
};

// Builds into a buffer far larger than any strip here and returns the bytes written.
size_t Build(const LineParameters& parameters, const std::vector<float>& positions, bool loop,
             std::vector<uint8_t>& out, float shadowBias = 0.0f, const Matrix4x4f& output = Matrix4x4f::identity)
{
    // The build is given no buffer size and just moves the cursor past what it wrote, so the room
    // has to be there beforehand: 64 KiB hold 2730 plain or 1260 lit vertices. How far the cursor
    // moved is the size of the strip.
    out.assign(64 * 1024, 0);
    uint8_t* cursor = out.data();
    BuildStripGeometry(cursor, parameters, Matrix4x4f::identity, output, positions.data(), nullptr,
                       static_cast<int32_t>(positions.size() / 3), loop, shadowBias);
    const size_t written = static_cast<size_t>(cursor - out.data());
    out.resize(written);
    return written;
}

// Copies the bytes instead of casting the pointer, since a byte buffer need not be aligned for
// Vertex. A rest shorter than a vertex is dropped: 100 bytes give 4 vertices.
std::vector<Vertex> Vertices(const std::vector<uint8_t>& bytes)
{
    std::vector<Vertex> vertices(bytes.size() / sizeof(Vertex));
    std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(Vertex));
    return vertices;
}

// A point gives a pair of vertices. With c corner vertices a turning point gives 2 + 2c instead,
// and with n cap vertices each end adds 2 * (n + 2). Three points with 4 corner vertices make 2 +
// 10 + 2 = 14; two points with 3 cap vertices make 4 + 2 * 10 = 24.
TEST(StripGeometry, VertexCountsFollowCornersCapsAndLoops)
{
    struct Case
    {
        int points;
        int corners;
        int caps;
        bool loop;
        size_t vertices;
    };
    // Loops count their distinct points and pass the first again; their first visited point emits one
    // corner pair.
    const Case cases[] = {
        {2, 0, 0, false, 4}, {2, 0, 2, false, 4 + 2 * 8}, {2, 0, 3, false, 24}, {3, 4, 0, false, 14},
        {4, 0, 0, true, 10}, {4, 2, 0, true, 26},       {4, 1, 1, false, 8 + 2 * 2 + 2 * 6},
    };
    for (const Case& c : cases)
    {
        Parameters parameters;
        parameters.record->numCornerVertices = c.corners;
        parameters.record->numCapVertices = c.caps;
        // A zig-zag, so every corner turns.
        std::vector<float> positions;
        for (int i = 0; i < c.points; ++i)
        {
            positions.push_back(static_cast<float>(i) * 3.0f);
            positions.push_back(i % 2 == 0 ? 0.0f : 3.0f);
            positions.push_back(0.0f);
        }
        // The build visits five points for the four distinct ones. With 2 corner vertices the
        // first visit gives 2 vertices and the other four give 6 each, 26 in all.
        if (c.loop)
            positions.insert(positions.end(), positions.begin(), positions.begin() + 3);
        std::vector<uint8_t> bytes;
        const size_t written = Build(*parameters.record, positions, c.loop, bytes);
        EXPECT_EQ(c.vertices * kStripVertexSize, written)
            << c.points << " points, " << c.corners << " corners, " << c.caps << " caps, loop " << c.loop;
        // Lighting data changes the size of a vertex but not how many there are: 24 vertices take
        // 576 bytes plain and 1248 lit.
        parameters.record->generateLightingData = true;
        EXPECT_EQ(c.vertices * kStripVertexSizeLit, Build(*parameters.record, positions, c.loop, bytes));
    }
}

TEST(StripGeometry, AStraightLineSitsHalfTheWidthOnEachSideWithStretchedOrTiledU)
{
    Parameters parameters;
    Gradient gradient;
    const GradientColorKey colors[2] = {{ColorRGBAf(0, 0, 0), 0.0f}, {ColorRGBAf(1, 1, 1), 1.0f}};
    gradient.SetColorKeys(colors, 2);
    parameters.record->colorGradient = gradient;
    const std::vector<float> positions = {0, 0, 0, 2, 0, 0, 4, 0, 0};
    std::vector<uint8_t> bytes;
    Build(*parameters.record, positions, false, bytes, 0.25f);
    const std::vector<Vertex> v = Vertices(bytes);
    ASSERT_EQ(6u, v.size());
    // Pairs run (v = 1 side, v = 0 side); the interior pair uses the miter, which is -N here.
    const float expectedX[6] = {0, 0, 2, 2, 4, 4};
    const float expectedY[6] = {-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f};
    // Without a texture mode set, u is the distance along the line over its total length: the
    // middle point is 2 of 4 along, so 0.5.
    const float expectedU[3] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(expectedX[i], v[i].x) << i;
        EXPECT_FLOAT_EQ(expectedY[i], v[i].y) << i;
        // Width 1 times the shadow bias.
        EXPECT_FLOAT_EQ(0.25f, v[i].z) << i;
        EXPECT_EQ(i % 2 == 0 ? 1.0f : 0.0f, v[i].v) << i;
        EXPECT_FLOAT_EQ(expectedU[i / 2], v[i].u) << i;
    }
    // The colour is taken at the same fraction of the line: halfway from black to white is 0.5 *
    // 255 = 127.5, which rounds to 128. Alpha is full although no alpha keys were set.
    EXPECT_EQ(0, v[0].color[0]);
    EXPECT_EQ(128, v[2].color[0]);
    EXPECT_EQ(255, v[4].color[0]);
    EXPECT_EQ(255, v[4].color[3]);

    // Tiling counts world length: the last u is the total length.
    parameters.record->textureMode = 1;
    Build(*parameters.record, positions, false, bytes);
    EXPECT_FLOAT_EQ(4.0f, Vertices(bytes).back().u);
    // Repeat per segment counts segments.
    parameters.record->textureMode = 3;
    Build(*parameters.record, positions, false, bytes);
    EXPECT_FLOAT_EQ(2.0f, Vertices(bytes).back().u);
}

// Equal points have neither a direction nor a length, so a plain normalisation or a division by
// the length would put NaN or infinity into the positions and u.
TEST(StripGeometry, CoincidentPointsStillGiveADefinedStrip)
{
    Parameters parameters;
    std::vector<uint8_t> bytes;
    Build(*parameters.record, {1, 1, 0, 1, 1, 0}, false, bytes);
    const std::vector<Vertex> v = Vertices(bytes);
    ASSERT_EQ(4u, v.size());
    for (const Vertex& vertex : v)
    {
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.u));
        EXPECT_FLOAT_EQ(1.0f, vertex.x);
    }
    // The direction falls back to +x, so the pair spreads along y by the full width.
    EXPECT_FLOAT_EQ(1.0f, std::fabs(v[0].y - v[1].y));
}

TEST(StripGeometry, CapsSweepHalfATurnFromOneSideToTheOther)
{
    Parameters parameters;
    parameters.record->numCapVertices = 1;
    std::vector<uint8_t> bytes;
    Build(*parameters.record, {0, 0, 0, 2, 0, 0}, false, bytes);
    const std::vector<Vertex> v = Vertices(bytes);
    ASSERT_EQ(4u + 2 * 6, v.size());
    // Start cap: three (rim, centre) pairs, the rim turning from +N through -x to -N.
    const float rimX[3] = {0.0f, -0.5f, 0.0f};
    const float rimY[3] = {0.5f, 0.0f, -0.5f};
    // Rim vertices are at the even indices and the centre at the odd ones. The rim's v goes 0,
    // 0.5, 1 with the sweep, while the centre stays in the middle of the texture at 0.5.
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(rimX[k], v[2 * k].x, 1e-6f) << k;
        EXPECT_NEAR(rimY[k], v[2 * k].y, 1e-6f) << k;
        EXPECT_FLOAT_EQ(0.5f * static_cast<float>(k), v[2 * k].v) << k;
        EXPECT_FLOAT_EQ(0.0f, v[2 * k + 1].x) << k;
        EXPECT_FLOAT_EQ(0.5f, v[2 * k + 1].v) << k;
    }
    // The end cap follows the last pair as (centre, rim) pairs and turns back through +x.
    EXPECT_FLOAT_EQ(2.0f, v[12].x);
    // Index 13 is the rim of the end cap's second pair, the middle of its sweep, so it lies half a
    // width beyond the end at x = 2.
    EXPECT_NEAR(2.5f, v[13].x, 1e-6f);
}

TEST(StripGeometry, LitVerticesTakeTheOutputAxisAsNormalAndTheTurnedNormalAsTangent)
{
    Parameters parameters;
    parameters.record->generateLightingData = true;
    Matrix4x4f output = Matrix4x4f::identity;
    // A move by 10 along x: positions take it, while normal and tangent are directions and stay
    // what they are under the identity.
    output.Get(0, 3) = 10.0f;
    std::vector<uint8_t> bytes;
    Build(*parameters.record, {0, 0, 0, 2, 0, 0}, false, bytes, 0.0f, output);
    std::vector<LitVertex> v(bytes.size() / sizeof(LitVertex));
    std::memcpy(v.data(), bytes.data(), bytes.size());
    ASSERT_EQ(4u, v.size());
    EXPECT_FLOAT_EQ(10.0f, v[0].x);
    EXPECT_FLOAT_EQ(-0.5f, v[0].y);
    const float normal[3] = {0, 0, 1};
    // The normal (0, 1) turned to (1, 0), with w = 1.
    const float tangent[4] = {1, 0, 0, 1};
    for (const LitVertex& vertex : v)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(normal[i], vertex.normal[i]);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(tangent[i], vertex.tangent[i]);
    }
}

// The work arrays of E points, laid out as a build lays them out.
struct WorkPoints
{
    // Miters belong to points with a neighbour on both sides, so three points have one and two
    // have none. The work struct keeps raw pointers into the vectors, which must therefore keep
    // their size while it is in use.
    WorkPoints(int32_t count, bool loop)
        : points(count), lengths(count), ratios(count), normals(count), miters(count > 2 ? count - 2 : 0)
    {
        work.points = points.data();
        work.lengths = lengths.data();
        work.ratios = ratios.data();
        work.normals = normals.data();
        work.miters = miters.data();
        work.cornerVertexCount = 0;
        work.capVertexCount = 0;
        work.pointCount = count;
        work.alignment = 1;
        work.loop = loop;
    }
    std::vector<Vector4f> points;
    std::vector<float> lengths;
    std::vector<float> ratios;
    std::vector<Vector2f> normals;
    std::vector<Vector2f> miters;
    LineWorkPoints work;
};

// In the table, length i is the distance from point i - 1 to point i, so the first is 0, and
// normal i is that segment's direction turned left: (1, 0) gives (0, 1) and (0, 1) gives (-1, 0).
// The first point borrows the normal of the segment after it.
TEST(StripGeometry, PreparedPointsCarryLengthsRatiosNormalsAndMiters)
{
    struct Case
    {
        const char* name;
        std::vector<float> positions;
        float width;
        std::vector<float> lengths;
        std::vector<Vector2f> normals;
        float total;
    };
    // The mean of (0, 1) and (-1, 0) is (-0.5, 0.5); at unit length that is (-h, h) with h about
    // 0.7071.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"corner", {0, 0, 0, 2, 0, 0, 2, 2, 0}, 1.0f, {0, 2, 2}, {{0, 1}, {0, 1}, {-1, 0}}, 4.0f},
        // The second segment is no longer than the width: the normals at its ends become their mean.
        {"short segment", {0, 0, 0, 2, 0, 0, 2, 1, 0}, 1.0f, {0, 2, 1}, {{0, 1}, {-h, h}, {-h, h}}, 3.0f},
        // The first point has no segment of its own and takes the next one's direction.
        {"coincident", {0, 0, 0, 0, 0, 0, 3, 0, 0}, 0.5f, {0, 0, 3}, {{0, 1}, {0, 1}, {0, 1}}, 3.0f},
        {"all coincident", {1, 1, 0, 1, 1, 0}, 0.5f, {0, 0}, {{0, -1}, {0, -1}}, 1e-6f},
    };
    for (const Case& c : cases)
    {
        const int32_t count = static_cast<int32_t>(c.positions.size() / 3);
        WorkPoints points(count, false);
        float total = 0.0f;
        PrepareStripPoints(points.work, total, Matrix4x4f::identity, c.positions.data(), c.width);
        // When all points coincide the total is 1e-6 rather than 0, so that dividing a length by
        // it stays finite.
        EXPECT_FLOAT_EQ(c.total, total) << c.name;
        for (int32_t i = 0; i < count; ++i)
        {
            EXPECT_FLOAT_EQ(c.lengths[i], points.lengths[i]) << c.name << " " << i;
            EXPECT_NEAR(c.normals[i].x, points.normals[i].x, 1e-5f) << c.name << " " << i;
            EXPECT_NEAR(c.normals[i].y, points.normals[i].y, 1e-5f) << c.name << " " << i;
        }
    }

    // The corner's miter meets both offset edges: (1, -1) for a left turn of half width 1.
    WorkPoints corner(3, false);
    const float positions[9] = {0, 0, 0, 2, 0, 0, 2, 2, 0};
    float total = 0.0f;
    PrepareStripPoints(corner.work, total, Matrix4x4f::identity, positions, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, corner.ratios[0]);
    // One unit to the right of the two segments run the lines y = -1 and x = 3. They meet at (3,
    // -1), which is (1, -1) away from the corner at (2, 0).
    EXPECT_NEAR(1.0f, corner.miters[0].x, 1e-4f);
    EXPECT_NEAR(-1.0f, corner.miters[0].y, 1e-4f);
}

TEST(StripGeometry, AClosedLineWrapsOnePointBeforeAndTwoAfter)
{
    // A unit square: seven work points, only the four sides counted in the length.
    const float positions[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    // Four distinct points need 4 + 3 entries: entry 0 repeats the last point, entries 5 and 6 the
    // first two. That way each side finds its neighbours in the array without wrapping an index.
    WorkPoints points(7, true);
    float total = 0.0f;
    PrepareStripPoints(points.work, total, Matrix4x4f::identity, positions, 1.0f);
    EXPECT_FLOAT_EQ(4.0f, total);
    // Entries 2 to 5 carry the sides, the last of them the closing one. The repeated points at 0
    // and 6 have length 0; counting them would make the total larger than the outline.
    const float lengths[7] = {0, 0, 1, 1, 1, 1, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(lengths[i], points.lengths[i]) << i;
    const float xy[7][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(xy[i][0], points.points[i].x) << i;
        EXPECT_EQ(xy[i][1], points.points[i].y) << i;
    }
}

// Channels are clamped after blending, not before. At t = 0.2 the blend of -0.5 and 0.2 is -0.5 +
// 0.8 * 0.7 = 0.06, which gives 15; clamping the first key to 0 beforehand would give 0.16 and so
// 41. Fixed mode takes the first key at or after t, so t = 0.375 gives 0.6 * 255 = 153.
TEST(StripGeometry, GradientColoursTakeTheKernelOfTheModeAndRoundClampedChannels)
{
    Gradient gradient;
    const GradientColorKey keys[] = {{ColorRGBAf(-0.5f, 0, 0), 0.0f},
                                     {ColorRGBAf(0.2f, 0, 0), 0.25f},
                                     {ColorRGBAf(0.6f, 0, 0), 0.5f},
                                     {ColorRGBAf(1.5f, 0, 0), 1.0f}};
    gradient.SetColorKeys(keys, 4);
    const struct
    {
        GradientMode mode;
        float t;
        uint8_t red;
    } cases[] = {
        {kGradientModeBlend, 0.0f, 0},  {kGradientModeBlend, 0.375f, 102}, {kGradientModeBlend, 1.0f, 255},
        {kGradientModeFixed, 0.0f, 0},  {kGradientModeFixed, 0.375f, 153}, {kGradientModeFixed, 0.9f, 255},
        {kGradientModeBlend, 0.2f, 15}, {kGradientModeFixed, 0.2f, 51},
    };
    for (const auto& c : cases)
    {
        gradient.SetMode(c.mode);
        const ColorRGBA32 color = EvaluateGradientRGBA8(gradient, c.t);
        EXPECT_EQ(c.red, color.r) << "mode " << c.mode << " t " << c.t;
        EXPECT_EQ(255, color.a);
    }
}

TEST(LineParameters, StoredFormIsVersionThreeInFieldOrder)
{
    EnsureCommonStringTable();
    Parameters parameters;
    TypeTree tree;
    GenerateTree(*parameters.record, tree);
    std::vector<std::string> children;
    int version = 0;
    // Level 0 is the record itself and level 1 its fields. Deeper nodes belong to the types of
    // those fields, such as the curve, and are left out so that a change inside them does not fail
    // this test.
    for (const NodeView& node : ViewNodes(tree))
    {
        if (node.level == 0)
            version = node.version;
        else if (node.level == 1)
            children.push_back(node.name);
    }
    EXPECT_EQ(3, version);
    EXPECT_EQ((std::vector<std::string>{"widthMultiplier", "widthCurve", "colorGradient", "numCornerVertices",
                                        "numCapVertices", "alignment", "textureMode", "shadowBias",
                                        "generateLightingData"}),
              children);
}

// Keeps the ranges of each geometry-job draw.
class StripDrawDevice : public RecordingGfxDevice
{
public:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override
    {
        // Returns a real declaration that the device owns, so that a test can tell by its pointer
        // whether two draws were given the same one.
        made.emplace_back(new VertexDeclaration(layout));
        return made.back().get();
    }
    void DrawGeometryJobBuffers(GeometryJobFence& fence, const GeometryJobDraw& draw) override
    {
        // The base ends the job, which clears the fence.
        fences.push_back(fence);
        RecordingGfxDevice::DrawGeometryJobBuffers(fence, draw);
        // The ranges are copied because the pointer need not stay valid after the call; they may
        // sit in a local buffer of the caller.
        draws.push_back(std::vector<DrawBuffersRange>(draw.ranges, draw.ranges + draw.rangeCount));
        strides.push_back(draw.stride);
        declarations.push_back(draw.declaration);
    }
    std::vector<std::vector<DrawBuffersRange>> draws;
    std::vector<VertexDeclaration*> declarations;
    std::vector<uint32_t> strides;
    std::vector<GeometryJobFence> fences;
    std::vector<std::unique_ptr<VertexDeclaration>> made;
};

class StripDrawTest : public ::testing::Test
{
protected:
    // The global pointer refers to a member of the fixture, so TearDown has to clear it before the
    // fixture is destroyed.
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override { SetGfxDevice(nullptr); }

    // Nodes with nothing but their strip records.
    void MakeNodes(RenderNodeQueue& queue, std::vector<LineRenderNodeData>& records)
    {
        queue.ResizeNodes(static_cast<uint32_t>(records.size()));
        for (size_t i = 0; i < records.size(); ++i)
        {
            RenderNode& node = queue.GetNodes()[i];
            std::memset(static_cast<void*>(&node), 0, sizeof(RenderNode));
            // The node borrows its record, so the vector must keep its size and outlive the
            // drawing.
            node.customData = &records[i];
        }
    }

    StripDrawDevice m_Device;
};

TEST_F(StripDrawTest, ANodeDrawsItsRangeInWorldSpaceAndANodeWithoutARecordNothing)
{
    // A record here gives the fence, two null pointers, the byte offset, the lighting flag and the
    // vertex count. Offset 50 lies inside the third 24-byte vertex and so rounds up to vertex 3;
    // offset 104 is exactly two lit vertices of 52 bytes.
    std::vector<LineRenderNodeData> records = {{7, nullptr, nullptr, 50, 0, 12}, {7, nullptr, nullptr, 104, 1, 6}};
    RenderNodeQueue queue(kMemTempAlloc);
    MakeNodes(queue, records);
    DrawStripNode(queue, 0, 0, nullptr);
    DrawStripNode(queue, 1, 0, nullptr);
    ASSERT_EQ(2u, m_Device.draws.size());
    // The first vertex is the byte offset rounded up to whole vertices.
    EXPECT_EQ(3u, m_Device.draws[0][0].firstVertex);
    EXPECT_EQ(12u, m_Device.draws[0][0].vertexCount);
    EXPECT_EQ(kPrimitiveTriangleStrip, m_Device.draws[0][0].topology);
    EXPECT_EQ(kStripVertexSize, m_Device.strides[0]);
    EXPECT_EQ(2u, m_Device.draws[1][0].firstVertex);
    EXPECT_EQ(kStripVertexSizeLit, m_Device.strides[1]);
    EXPECT_EQ(7, m_Device.fences[0]);
    // Strip vertices are already in world space, so the world matrix has to be the identity for
    // the draw; anything else would move them a second time.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Matrix4x4f::identity.GetPtr()[i], m_Device.GetWorldMatrix().GetPtr()[i]);

    queue.GetNodes()[0].customData = nullptr;
    DrawStripNode(queue, 0, 0, nullptr);
    EXPECT_EQ(2u, m_Device.draws.size());
    queue.ResizeNodes(0);
}

TEST_F(StripDrawTest, ABatchIsOneDrawOfEveryNodesRangeEvenPastTheLocalBuffer)
{
    for (uint32_t count : {3u, 70u})
    {
        m_Device.draws.clear();
        std::vector<LineRenderNodeData> records;
        // Each range starts 10 vertices after the one before: node 3 at byte 720, which is vertex
        // 30. The order of the ranges has to be that of the subsets.
        for (uint32_t i = 0; i < count; ++i)
            records.push_back({5, nullptr, nullptr, i * 10 * kStripVertexSize, 0, 10});
        RenderNodeQueue queue(kMemTempAlloc);
        MakeNodes(queue, records);
        std::vector<RenderNodeSubset> subsets;
        for (uint32_t i = 0; i < count; ++i)
            subsets.push_back({i, 0});
        DrawStripBatch(queue, subsets.data(), count, nullptr);
        ASSERT_EQ(1u, m_Device.draws.size()) << count;
        ASSERT_EQ(count, m_Device.draws[0].size());
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_EQ(i * 10, m_Device.draws[0][i].firstVertex);
        // An empty batch must not reach the device, so the number of draws stays at 1.
        DrawStripBatch(queue, subsets.data(), 0, nullptr);
        EXPECT_EQ(1u, m_Device.draws.size());
        queue.ResizeNodes(0);
    }
}
TEST_F(StripDrawTest, BatchedAndSingleDrawsBindTheChannelsOfThePass)
{
    StaticVertexFormat::ResolveAll();
    std::vector<LineRenderNodeData> records = {{5, nullptr, nullptr, 0, 0, 10}};
    RenderNodeQueue queue(kMemTempAlloc);
    MakeNodes(queue, records);
    // The pass reads tangents, which strip vertices lack: the declaration supplies them.
    int32_t mask = (1 << kShaderChannelVertex) | (1 << kShaderChannelTangent);
    const RenderNodeSubset subset = {0, 0};
    DrawBatchRun run = {};
    run.subsets = &subset;
    run.count = 1;
    run.passResult = mask;
    // The batch takes the channel mask from the run's passResult, the single draw from its last
    // argument. Equal masks have to end in the same declaration object, not just in two that are
    // alike.
    DrawStripBatch(queue, &subset, 1, &run);
    DrawStripNode(queue, 0, 0, &mask);
    ASSERT_EQ(2u, m_Device.declarations.size());
    EXPECT_NE(nullptr, m_Device.declarations[0]);
    EXPECT_EQ(m_Device.declarations[1], m_Device.declarations[0]);
    // All bits set asks for every channel, which needs another declaration than position and
    // tangent alone.
    int32_t all = -1;
    DrawStripNode(queue, 0, 0, &all);
    EXPECT_NE(m_Device.declarations[0], m_Device.declarations[2]);
    queue.ResizeNodes(0);
    StaticVertexFormat::ClearAll();
}
} // namespace
