/*
 * Runs immediate-mode primitives through a dynamic vertex buffer that logs its draws and releases.
 * Begin takes a chunk, Vertex adds the current attributes to it, a chunk that reaches 768 vertices
 * is drawn and followed by a new one, and End draws what is left and hands the chunk back. Some
 * tests call the device's operations and others the ImmediateModeData object; both act on the one
 * that belongs to the device, so they share its state.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/GfxDevice/LoggedMessages.h"

namespace
{
class ImmediateModeDataTest : public ::testing::Test
{
protected:
    ImmediateModeDataTest() : immediate(device.GetImmediateModeData())
    {
        // Has to be in place before the device first makes its buffer, because the static_cast in
        // Vbo relies on this type.
        device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
        device.shaderActive[kShaderFragment] = true;
    }

    CountingDynamicVBO& Vbo() { return *static_cast<CountingDynamicVBO*>(device.GetDynamicVBO()); }

    // Vertex i sits at (i, 2i, -i), so every drawn vertex tells which call wrote it. Goes through the
    // device's operations, as callers do.
    void Emit(uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            device.ImmediateVertex(static_cast<float>(i), 2.0f * i, -1.0f * i);
    }

    // The index has to be below the draw's vertex count, as nothing is checked here.
    static ImmediateVertex DrawnVertex(const CountingDynamicVBO::Draw& draw, size_t index)
    {
        ImmediateVertex v;
        std::memcpy(&v, draw.vertices.data() + index * sizeof(ImmediateVertex), sizeof(v));
        return v;
    }

    RecordingGfxDevice device;
    // Refers into device, which is declared first so that it is built first and destroyed last.
    ImmediateModeData& immediate;
};

TEST_F(ImmediateModeDataTest, LongStripContinuesInTheNextChunkWithTheLastTwoVertices)
{
    device.ImmediateBegin(kPrimitiveTriangleStrip, 0xFF);
    Emit(1000);
    device.ImmediateEnd();

    CountingDynamicVBO& vbo = Vbo();
    ASSERT_EQ(2u, vbo.draws.size());
    EXPECT_EQ(768u, vbo.draws[0].vertexCount);
    // 1,000 - 768 new vertices plus the two carried over.
    EXPECT_EQ(234u, vbo.draws[1].vertexCount);
    // Vertices 766 and 767 come again, so triangle 766-767-768 exists; as 766 is even, the strip
    // also keeps its alternating winding.
    EXPECT_EQ(766.0f, DrawnVertex(vbo.draws[1], 0).position.x);
    EXPECT_EQ(767.0f, DrawnVertex(vbo.draws[1], 1).position.x);
    EXPECT_EQ(768.0f, DrawnVertex(vbo.draws[1], 2).position.x);
    EXPECT_EQ(999.0f, DrawnVertex(vbo.draws[1], 233).position.x);
    // 766 + 232 triangles: the strip's 998 with none lost at the seam.
    EXPECT_EQ(998u, ImmediateModeData::GetPrimitiveCount(kPrimitiveTriangleStrip, 768) +
                        ImmediateModeData::GetPrimitiveCount(kPrimitiveTriangleStrip, 234));
    EXPECT_EQ(kPrimitiveTriangleStrip, vbo.draws[1].topology);
    EXPECT_FALSE(immediate.IsOpen());
}

TEST_F(ImmediateModeDataTest, FullTriangleChunkDrawsOnceAndEndReleasesTheEmptyOne)
{
    device.ImmediateBegin(kPrimitiveTriangles, 0xFF);
    Emit(768);
    device.ImmediateEnd();

    CountingDynamicVBO& vbo = Vbo();
    ASSERT_EQ(1u, vbo.draws.size());
    EXPECT_EQ(768u, vbo.draws[0].vertexCount);
    EXPECT_EQ(256u, ImmediateModeData::GetPrimitiveCount(kPrimitiveTriangles, vbo.draws[0].vertexCount));
    // The chunk is drawn when it fills up, and a new one is taken at once. End finds that one
    // empty, so there are two releases for one draw.
    ASSERT_EQ(2u, vbo.releases.size());
    EXPECT_EQ(768u, vbo.releases[0].vertexCount);
    EXPECT_EQ(0u, vbo.releases[1].vertexCount);
    // A plain list does not carry vertices over.
    EXPECT_EQ(767.0f, DrawnVertex(vbo.draws[0], 767).position.x);
}

TEST_F(ImmediateModeDataTest, WithoutAFragmentProgramNothingIsDrawn)
{
    device.shaderActive[kShaderFragment] = false;
    LoggedMessages log;
    device.ImmediateBegin(kPrimitiveTriangles, 0xFF);
    Emit(3);
    device.ImmediateEnd();

    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("GL.End requires material.SetPass before!", log.messages[0]);
    EXPECT_TRUE(Vbo().draws.empty());
    // The chunk still goes back to the buffer.
    EXPECT_EQ(1u, Vbo().releases.size());
    EXPECT_FALSE(immediate.IsOpen());
}

TEST_F(ImmediateModeDataTest, VerticesCarryTheCurrentAttributesWhole)
{
    immediate.Begin(kPrimitiveLines, 0xFF);
    immediate.Normal(0, 1, 0);
    immediate.Color(0.5f, 0.25f, 0.125f, 1);
    immediate.TexCoordAll(1, 2, 3);
    // Comes after TexCoordAll, which sets all four units and would overwrite it.
    immediate.TexCoord(2, 7, 8, 9);
    immediate.TexCoord(4, 100, 100, 100);  // no fifth unit: ignored
    immediate.TexCoord(-1, 100, 100, 100); // nor one before the first
    immediate.Vertex(1, 2, 3);
    // Vertex has already copied the attributes, so the change shows from the second vertex on,
    // while the normal carries over.
    immediate.Color(0, 0, 0, 0);
    immediate.Vertex(4, 5, 6);
    immediate.End();

    ASSERT_EQ(1u, Vbo().draws.size());
    const ImmediateVertex first = DrawnVertex(Vbo().draws[0], 0);
    EXPECT_EQ(Vector3f(1, 2, 3), first.position);
    EXPECT_EQ(Vector3f(0, 1, 0), first.normal);
    EXPECT_EQ(0.25f, first.color.g);
    EXPECT_EQ(Vector3f(1, 2, 3), first.texCoords[0]);
    EXPECT_EQ(Vector3f(7, 8, 9), first.texCoords[2]);
    EXPECT_EQ(Vector3f(1, 2, 3), first.texCoords[3]);
    const ImmediateVertex second = DrawnVertex(Vbo().draws[0], 1);
    EXPECT_EQ(0.0f, second.color.r);
    EXPECT_EQ(Vector3f(0, 1, 0), second.normal);
}

TEST_F(ImmediateModeDataTest, BeginResetsAttributesAndASecondBeginIsIgnored)
{
    // Begin throws this colour away, which is why the drawn alpha is 1.
    immediate.Color(0, 0, 0, 0);
    immediate.Begin(kPrimitiveTriangles, 0xFF);
    immediate.Begin(kPrimitiveLines, 0xFF);
    EXPECT_EQ(kPrimitiveTriangles, immediate.GetMode());
    // The ignored Begin must not take a second chunk.
    EXPECT_EQ(1, Vbo().getChunkCount);
    Emit(3);
    immediate.End();
    ASSERT_EQ(1u, Vbo().draws.size());
    EXPECT_EQ(kPrimitiveTriangles, Vbo().draws[0].topology);
    EXPECT_EQ(1.0f, DrawnVertex(Vbo().draws[0], 0).color.a);
}

TEST_F(ImmediateModeDataTest, SingleStripVertexReleasesWithoutDrawing)
{
    // A strip needs three vertices for a triangle, so one vertex gives nothing to draw, but the
    // chunk still has to go back.
    immediate.Begin(kPrimitiveTriangleStrip, 0xFF);
    Emit(1);
    immediate.End();
    EXPECT_TRUE(Vbo().draws.empty());
    ASSERT_EQ(1u, Vbo().releases.size());
    EXPECT_EQ(1u, Vbo().releases[0].vertexCount);
}

TEST_F(ImmediateModeDataTest, RefusedChunkDropsTheVertices)
{
    device.GetDynamicVBO();
    Vbo().refuseChunks = true;
    immediate.Begin(kPrimitiveTriangles, 0xFF);
    Emit(10);
    immediate.End();
    EXPECT_FALSE(immediate.IsOpen());
    // No chunk was lent, so none may be released.
    EXPECT_EQ(0, Vbo().releaseChunkCount);
    EXPECT_TRUE(Vbo().draws.empty());

    // The next primitive asks again.
    Vbo().refuseChunks = false;
    immediate.Begin(kPrimitiveTriangles, 0xFF);
    Emit(3);
    immediate.End();
    EXPECT_EQ(1u, Vbo().draws.size());
}

TEST_F(ImmediateModeDataTest, InvalidateStateResetsTheVertexAndLeavesThePrimitiveOpen)
{
    immediate.Begin(kPrimitiveTriangles, 0xFF);
    immediate.Color(0, 0, 0, 0);
    // Colour returns to 1 in the middle of a primitive, and the chunk is kept, so the three
    // vertices still make one draw.
    device.InvalidateState();
    EXPECT_TRUE(immediate.IsOpen());
    EXPECT_EQ(1.0f, immediate.GetCurrentVertex().color.r);
    Emit(3);
    immediate.End();
    EXPECT_EQ(1u, Vbo().draws.size());
}

TEST(ImmediateModeData, PrimitiveCountsByMode)
{
    struct Case
    {
        int32_t mode;
        uint32_t vertices;
        uint32_t primitives;
    };
    // Leftover vertices are dropped: 7 give two triangles and 9 give two quads. A strip with one
    // vertex has to give 0, since 1 - 2 would wrap around in unsigned numbers. The unknown mode 9
    // gives 0 too.
    const Case cases[] = {
        {kPrimitiveTriangles, 7, 2}, {kPrimitiveTriangleStrip, 1, 0}, {kPrimitiveTriangleStrip, 5, 3},
        {kPrimitiveQuads, 9, 2},     {kPrimitiveLines, 5, 2},         {kPrimitiveLineStrip, 0, 0},
        {kPrimitiveLineStrip, 4, 3}, {kPrimitivePoints, 6, 6},        {9, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.primitives, ImmediateModeData::GetPrimitiveCount(c.mode, c.vertices))
            << c.mode << " " << c.vertices;
}

TEST(ImmediateModeData, LayoutIsTheEightyEightByteVertex)
{
    const VertexChannelsInfo& layout = ImmediateModeData::GetVertexLayout();
    // Offsets add up from float sizes: position 12, normal 12, colour 16, then four texture
    // coordinates of 12, and 76 + 12 = 88. Channel 2 has no data, hence dimension 0.
    const uint8_t offsets[] = {0, 12, 0, 24, 40, 52, 64, 76};
    const uint8_t dimensions[] = {3, 3, 0, 4, 3, 3, 3, 3};
    for (int c = 0; c < 8; ++c)
    {
        EXPECT_EQ(offsets[c], layout.channels[c].offset) << c;
        EXPECT_EQ(dimensions[c], layout.channels[c].dimension) << c;
    }
    for (int c = 8; c < kShaderChannelCount; ++c)
        EXPECT_EQ(0, layout.channels[c].dimension) << c;
}
} // namespace
