/*
 * Checks the vertex and index buffers behind a text mesh: their size limits, triangle layout,
 * resizing, sorting and clearing. Each test makes a mesh info for a number of quads, where a flat
 * quad has 4 vertices and 6 indices and a volumetric one 8 and 36. The managed arrays and the mesh
 * are separate copies of the data, so several tests compare both. Positions carry a label per
 * quad, which makes it visible where a quad ends up.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Typeset/TypesetUIFixture.h"
#include "Typeset/MeshInfo.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

// Found by argument lookup, so at file scope.
static bool operator==(const VuruzEngine_Vector3& a, const VuruzEngine_Vector3& b)
{
    // An exact comparison without tolerance, which suits the values here because they are assigned
    // and not computed.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

namespace
{
typedef VuruzEngine_Vector3 V3;

class MeshInfoTest : public TypesetUITest
{
protected:
    Typeset_TYP_MeshInfo Made(int32_t quads, bool isVolumetric = false)
    {
        Typeset_TYP_MeshInfo info{};
        TYP_MeshInfo_ctor(&info, nullptr, quads, isVolumetric);
        // Only the mesh is tracked as an engine object. The struct is returned by value, and the
        // copy refers to the same mesh and arrays.
        m_Objects.push_back(IdOf(info.mesh));
        return info;
    }
    // Quad q's four positions all at (q's label, 0, 0), so a quad can be followed through a sort.
    static void Label(Typeset_TYP_MeshInfo& info, const std::vector<float>& labels)
    {
        V3* positions = vo2rod_collections::Elements<V3>(info.vertices);
        for (size_t q = 0; q < labels.size(); ++q)
            for (size_t k = 0; k < 4; ++k)
                positions[q * 4 + k] = V3{labels[q], 0.0f, 0.0f};
        // The count covers just the labelled quads, so a test that needs another count sets it
        // after this call.
        info.vertexCount = static_cast<int32_t>(labels.size() * 4);
    }
    static std::vector<float> Labels(const Typeset_TYP_MeshInfo& info, int32_t quads)
    {
        std::vector<float> labels;
        const V3* positions = vo2rod_collections::Elements<V3>(info.vertices);
        for (int32_t q = 0; q < quads; ++q)
            labels.push_back(positions[q * 4].x);
        return labels;
    }
};

struct CapacityCase
{
    int32_t requested;
    bool isVolumetric;
    int32_t vertices;
    int32_t indices;
};

TEST_F(MeshInfoTest, CapacityStopsBelowTheSixteenBitIndexLimit)
{
    // A flat request stops at 16383 quads: 16383 * 4 = 65532 vertices and 16383 * 6 = 98298
    // indices. A volumetric one stops at 8191, with 8191 * 8 = 65528 and 8191 * 36 = 294876. Small
    // requests are met exactly, and zero gives empty arrays.
    const CapacityCase cases[] = {
        {20000, false, 65532, 98298},
        {20000, true, 65528, 294876},
        {3, true, 24, 108},
        {0, false, 0, 0},
    };
    for (const CapacityCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.requested << (c.isVolumetric ? " volumetric" : " flat"));
        Typeset_TYP_MeshInfo info = Made(c.requested, c.isVolumetric);
        EXPECT_EQ(c.vertices, scripting_array_length32(info.vertices));
        for (ScriptingArray* array : {info.normals, info.tangents, info.uvs, info.uvs2, info.colors})
            EXPECT_EQ(c.vertices, scripting_array_length32(array));
        EXPECT_EQ(c.indices, scripting_array_length32(info.triangles));
        EXPECT_EQ(c.vertices, Mesh_get_vertexCount(info.mesh));
        const VuruzEngine_Bounds bounds = Mesh_get_bounds(info.mesh);
        // The extent does not depend on the number of quads; volume only adds depth.
        EXPECT_EQ((V3{1920.0f, 1080.0f, c.isVolumetric ? 32.0f : 0.0f}), bounds.m_Extent);
    }
}

TEST_F(MeshInfoTest, AVolumetricQuadIndexesItsSixFacesFromItsOwnEightVertices)
{
    Typeset_TYP_MeshInfo info = Made(2, true);
    const std::vector<int32_t> indices = VectorOf<int32_t>(info.triangles);
    // The first quad uses indices 0 to 35, so the second starts at 36 and its vertices run from 8
    // to 15.
    const std::vector<int32_t> second(indices.begin() + 36, indices.end());
    EXPECT_EQ((std::vector<int32_t>{8, 9, 10, 10, 11, 8, 12, 13, 9, 9, 8, 12, 11, 10, 14, 14, 15, 11,
                                    9, 13, 14, 14, 10, 9, 12, 8, 11, 11, 15, 12, 15, 14, 13, 13, 12, 15}),
              second);
    const VuruzEngine_Color32 white = vo2rod_collections::Elements<VuruzEngine_Color32>(info.colors)[15];
    // The bitwise and is 255 only when all four channels are 255. Vertex 15 is the last one of the
    // second quad.
    EXPECT_EQ(255, white.r & white.g & white.b & white.a);
}

TEST_F(MeshInfoTest, GrowingKeepsTheQuadsAndGivesNewOnesIndicesNormalsAndTangentsButNoColour)
{
    Typeset_TYP_MeshInfo info = Made(10);
    // Only quad 0 is labelled; its last vertex is read after the resize to see that old data was
    // kept.
    Label(info, {7.0f});
    TYP_MeshInfo_ResizeMeshInfo(&info, 12);
    const std::vector<int32_t> indices = VectorOf<int32_t>(info.triangles);
    // Quad 10 is the first new one, so its vertices start at 10 * 4 = 40 and its indices at 10 * 6
    // = 60.
    EXPECT_EQ((std::vector<int32_t>{40, 41, 42, 42, 43, 40, 44, 45, 46, 46, 47, 44}),
              std::vector<int32_t>(indices.begin() + 60, indices.end()));
    EXPECT_EQ(7.0f, vo2rod_collections::Elements<V3>(info.vertices)[3].x);
    const V3 normal = vo2rod_collections::Elements<V3>(info.normals)[47];
    const VuruzEngine_Vector4 tangent = vo2rod_collections::Elements<VuruzEngine_Vector4>(info.tangents)[44];
    const VuruzEngine_Color32 colour = vo2rod_collections::Elements<VuruzEngine_Color32>(info.colors)[44];
    EXPECT_EQ((V3{0.0f, 0.0f, -1.0f}), normal);
    EXPECT_EQ(-1.0f, tangent.x);
    EXPECT_EQ(1.0f, tangent.w);
    // The bitwise or is 0 only when every channel is 0, unlike the white that a volumetric quad
    // gets when it is made.
    EXPECT_EQ(0, colour.r | colour.g | colour.b | colour.a);
    EXPECT_EQ(48, Mesh_get_vertexCount(info.mesh));
}

// The mesh refuses positions fewer than its indices reach, so each direction has its own order.
TEST_F(MeshInfoTest, ResizingUploadsInTheOrderThatKeepsTheIndicesInsideTheVertices)
{
    // Twelve quads have indices up to 47. Going to 8 leaves vertices 0 to 31, so the indices must
    // shrink first; going to 16 needs indices up to 63, so the vertices must grow first. The wrong
    // order would log an error.
    for (int32_t to : {8, 16})
    {
        SCOPED_TRACE(to);
        Typeset_TYP_MeshInfo info = Made(12);
        CapturedLogRecords logs;
        TYP_MeshInfo_ResizeMeshInfo(&info, to);
        EXPECT_EQ(std::vector<std::string>{}, logs.Messages());
        EXPECT_EQ(to * 4, Mesh_get_vertexCount(info.mesh));
        EXPECT_EQ(to * 6, scripting_array_length32(Mesh_GetIndices(info.mesh, 0)));
    }
}

struct SortCase
{
    const char* what;
    std::vector<float> quads;
    std::vector<int32_t> order; // empty: reverse
    int32_t vertexCount;
    std::vector<float> expected;
};

TEST_F(MeshInfoTest, SortingMovesWholeQuads)
{
    // In the lists, entry i names the quad that moves to place i: {2, 0, 1} turns 1, 2, 3 into 3,
    // 1, 2. Three vertices make no whole quad, so the reverse has nothing to move. A list with
    // five entries for four quads is refused as a whole, so even its leading swap is not done.
    const SortCase cases[] = {
        {"list on A B C", {1, 2, 3}, {2, 0, 1}, 12, {3, 1, 2}},
        {"list of a longer cycle", {1, 2, 3, 4}, {3, 2, 0, 1}, 16, {4, 3, 1, 2}},
        {"reverse", {1, 2, 3}, {}, 12, {3, 2, 1}},
        {"reverse below one quad", {1, 2, 3}, {}, 3, {1, 2, 3}},
        {"list past the capacity", {1, 2, 3, 4}, {1, 0, 2, 3, 4}, 16, {1, 2, 3, 4}},
    };
    for (const SortCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Typeset_TYP_MeshInfo info = Made(static_cast<int32_t>(c.quads.size()));
        Label(info, c.quads);
        // Replaces the count set by Label, which the row with 3 vertices depends on.
        info.vertexCount = c.vertexCount;
        if (c.order.empty())
            TYP_MeshInfo_SortGeometry(&info, kVertexSortingReverse);
        else
            TYP_MeshInfo_SortGeometry(&info, ListOf(c.order));
        EXPECT_EQ(c.expected, Labels(info, static_cast<int32_t>(c.quads.size())));
    }
}

TEST_F(MeshInfoTest, ClearingWithoutUploadLeavesTheMeshAsItWas)
{
    for (bool upload : {false, true})
    {
        SCOPED_TRACE(upload);
        Typeset_TYP_MeshInfo info = Made(2);
        Label(info, {5.0f, 6.0f});
        // The labels are put in the mesh first, so that a clear without upload has old positions
        // to leave there.
        Mesh_set_vertices(info.mesh, info.vertices);
        TYP_MeshInfo_Clear(&info, upload);
        EXPECT_EQ(0, info.vertexCount);
        EXPECT_EQ((std::vector<float>{0, 0}), Labels(info, 2));
        const std::vector<V3> uploaded = VectorOf<V3>(Mesh_get_vertices(info.mesh));
        // Vertex 4 is the first of the second quad, whose label was 6.
        EXPECT_EQ(upload ? 0.0f : 6.0f, uploaded[4].x);
    }
}

TEST_F(MeshInfoTest, ClearingUnusedVerticesZeroesOnlyThePositionsPastTheCount)
{
    Typeset_TYP_MeshInfo info = Made(2);
    Label(info, {5.0f, 6.0f});
    // A marker on the first vertex past the count set below, to show that clearing the positions
    // leaves the texture coordinates alone.
    vo2rod_collections::Elements<VuruzEngine_Vector2>(info.uvs)[4] = VuruzEngine_Vector2{1.0f, 1.0f};
    // Four vertices leave quad 0 in use and make quad 1 the unused part.
    info.vertexCount = 4;
    TYP_MeshInfo_ClearUnusedVertices(&info);
    EXPECT_EQ((std::vector<float>{5, 0}), Labels(info, 2));
    EXPECT_EQ(1.0f, vo2rod_collections::Elements<VuruzEngine_Vector2>(info.uvs)[4].x);
    EXPECT_EQ(4, info.vertexCount);
}
} // namespace
