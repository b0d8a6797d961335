/*
 * Checks how a renderer passes its mesh, materials, colour and cull state on to its canvas, and
 * tests the vertex layout, colour and stream helpers. The fixture attaches one renderer to one
 * canvas directly. Setters on the renderer only mark it dirty; SyncDirtyRenderers then carries the
 * changes into the canvas's record and its vertex and index totals and clears the marks, so tests
 * sync before they read those. Where a log message matters, a recorder lives in a narrow scope
 * around the call under test. The layout and stream tests work on plain data and need no fixture.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/UIStructs.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/UI/CanvasTestFixture.h"

namespace
{
// A mesh with the given number of submeshes of 4 vertices and 6 indices each.
Mesh& NewMeshWithSubMeshes(const char* name, uint32_t count)
{
    Mesh& mesh =
        *static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    // The name is not decoration: the warning about too many submeshes quotes it.
    mesh.SetName(name);
    // Only the counts are filled in. That is enough here, because the tests look at totals and
    // instruction counts and not at vertex contents.
    std::vector<SubMesh> subMeshes(count);
    for (SubMesh& subMesh : subMeshes)
    {
        subMesh.vertexCount = 4;
        subMesh.indexCount = 6;
    }
    mesh.SetSubMeshes(subMeshes.data(), count);
    return mesh;
}
} // namespace

class CanvasRendererTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        canvas = &NewCanvas("canvas", UI::Canvas::kScreenSpaceOverlay);
        GameObject& go = NewUIObject("graphic", &canvas->GetGameObject());
        renderer = &Add<UI::CanvasRenderer>(go);
        go.SetActive(true);
        // Attached directly, so a test needs just SyncDirtyRenderers and no batch update before it
        // can look up the renderer's record through GetMainLink.
        renderer->AttachToCanvas(canvas, false);
    }

    // Both point to engine objects that CanvasTest::TearDown deletes, so the fixture must not free
    // them itself.
    UI::Canvas* canvas = nullptr;
    UI::CanvasRenderer* renderer = nullptr;
};

TEST_F(CanvasRendererTest, MeshPastEightSubMeshesWarnsAndCountsOnlyTheFirstEight)
{
    Mesh& mesh = NewMeshWithSubMeshes("Nine", 9);
    // As many materials as submeshes, so the 8 instructions found below cannot be put down to a
    // lack of materials.
    renderer->SetMaterialCount(9);
    {
        TestLogRecorder log;
        renderer->SetMesh(&mesh);
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("Mesh 'Nine' has more than the 8 submeshes. Extra submeshes will be ignored.",
                  log.Entries()[0].message);
        EXPECT_EQ(mesh.GetInstanceID(), log.Entries()[0].instanceID);
    }
    Manager().SyncDirtyRenderers(*canvas);
    // Eight submeshes of 4 vertices and 6 indices give 32 and 48; counting the ninth would give 36
    // and 54.
    EXPECT_EQ(32u, canvas->GetRenderData().vertexTotal);
    EXPECT_EQ(48u, canvas->GetRenderData().indexTotal);
    const CanvasRenderRecord& record = canvas->GetRenderData().records[renderer->GetMainLink().recordIndex];
    EXPECT_EQ(8, record.instructionCount);
    EXPECT_EQ(0, renderer->GetDirtyFlags());

    // A pop instruction doubles what the renderer adds; culling takes it all back.
    renderer->SetHasPopInstruction(true);
    renderer->SetMesh(&mesh);
    Manager().SyncDirtyRenderers(*canvas);
    // 32 for the main draw and another 32 for the pop instruction.
    EXPECT_EQ(64u, canvas->GetRenderData().vertexTotal);
    renderer->SetCull(true);
    Manager().SyncDirtyRenderers(*canvas);
    EXPECT_EQ(0u, canvas->GetRenderData().vertexTotal);
    EXPECT_EQ(0u, canvas->GetRenderData().indexTotal);
}

TEST_F(CanvasRendererTest, MaterialSlotOutsideTheCountIsRefused)
{
    Material& material = *static_cast<Material*>(
        Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(&material, 1);
    // Clears the marks left by the valid calls. A zero after a refused call then shows that the
    // call marked nothing.
    Manager().SyncDirtyRenderers(*canvas);
    // With two slots the valid indices are 0 and 1, so 2 is the first one past the end and -1 the
    // first one below.
    for (int32_t index : {2, -1})
    {
        TestLogRecorder log;
        renderer->SetMaterial(&material, index);
        ASSERT_EQ(1u, log.Entries().size()) << index;
        EXPECT_EQ("Failed setting material. Index is out of bounds.", log.Entries()[0].message);
        EXPECT_EQ(0, renderer->GetDirtyFlags()) << index;
        // Reading is bounds-checked as well: a bad index yields null.
        EXPECT_EQ(nullptr, renderer->GetMaterial(index)) << index;
    }
    // The refused calls left the slot that was set earlier untouched.
    EXPECT_EQ(&material, renderer->GetMaterial(1));
}

TEST_F(CanvasRendererTest, ColourMarksEvenWhenUnchangedAndReachesTheRecordAtTheCheapLevel)
{
    const ColorRGBAf red(1, 0, 0, 1);
    // The second round sets the same red again and must still mark the renderer. As the first sync
    // has cleared older marks, the second one carries the colour change alone.
    for (int round = 0; round < 2; ++round)
    {
        renderer->SetColor(red);
        // The mask looks at the colour bit only, because other changes from the set-up may still
        // be pending in the first round.
        EXPECT_EQ(UI::CanvasRenderer::kChangedColor, renderer->GetDirtyFlags() & UI::CanvasRenderer::kChangedColor);
        Manager().SyncDirtyRenderers(*canvas);
    }
    const CanvasRenderRecord& record = canvas->GetRenderData().records[renderer->GetMainLink().recordIndex];
    EXPECT_EQ(red, record.color);
    EXPECT_EQ(4, record.changeLevel);
}

TEST_F(CanvasRendererTest, ACanvasLeavingItsManagerLetsGoOfItsRenderers)
{
    Mesh& mesh = NewMeshWithSubMeshes("Quad", 1);
    renderer->SetMaterialCount(1);
    renderer->SetMesh(&mesh);
    Manager().SyncDirtyRenderers(*canvas);
    // Being attached with 4 vertices is checked first, so the zeros further down show something
    // that was really taken back.
    ASSERT_TRUE(renderer->GetMainLink().IsAttached());
    ASSERT_EQ(4u, canvas->GetRenderData().vertexTotal);

    // No sync follows: the renderer must be let go by the time SetEnabled returns.
    canvas->SetEnabled(false);
    EXPECT_FALSE(renderer->GetMainLink().IsAttached());
    EXPECT_EQ(-1, renderer->GetAbsoluteDepth());
    EXPECT_EQ(nullptr, renderer->GetCanvas());
    // The renderer's own tally and the canvas total have to drop together, both from 4 to 0, or
    // the two would disagree once the renderer is attached again.
    EXPECT_EQ(0u, renderer->GetVertexCountContributed());
    EXPECT_TRUE(canvas->GetRenderData().records.empty());
    EXPECT_EQ(0u, canvas->GetRenderData().vertexTotal);
    // Changes made meanwhile wait for the next canvas: nothing is recorded for the disabled one.
    renderer->SetColor(ColorRGBAf(0, 1, 0, 1));
    EXPECT_FALSE(Manager().HasDirtyRenderers(canvas));
}

TEST(CanvasVertexLayout, StrideFollowsTheExtraChannels)
{
    struct Case
    {
        int32_t channels;
        uint32_t stride;
    };
    // A vertex without extra channels takes 24 bytes. The second texture coordinate adds 8, the
    // normal 12 and the tangent 16, so the three together give 24 + 8 + 12 + 16 = 60. The value 31
    // sets the five lowest bits and comes to 76.
    const Case cases[] = {
        {0, 24},
        {kCanvasChannelTexCoord1, 32},
        {kCanvasChannelNormal, 36},
        {kCanvasChannelTangent, 40},
        {kCanvasChannelTexCoord1 | kCanvasChannelNormal | kCanvasChannelTangent, 60},
        {31, 76},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.stride, GetCanvasVertexStride(c.channels)) << c.channels;
}

TEST(CanvasVertexLayout, ColourBytesBecomeLinearOnlyInLinearSpace)
{
    // The sRGB curve takes 188 / 255, about 0.737, to about 0.503 in linear space. The ends of the
    // range stay exact, and without the linear flag the byte is just divided by 255.
    EXPECT_NEAR(0.503f, CanvasVertexColorComponent(188, true), 0.001f);
    EXPECT_EQ(1.0f, CanvasVertexColorComponent(255, true));
    EXPECT_EQ(0.0f, CanvasVertexColorComponent(0, true));
    EXPECT_FLOAT_EQ(188.0f / 255.0f, CanvasVertexColorComponent(188, false));
}

TEST(CanvasVertexStreams, CreateAssemblesByIndexAndRefusesIndicesPastTheStreams)
{
    const Vector3f positions[] = {{1, 2, 3}, {4, 5, 6}};
    const Vector3f normals[] = {{0, 0, -1}, {0, 1, 0}};
    const Vector4f tangents[] = {{1, 0, 0, -1}, {0, 1, 0, 1}};
    const ColorRGBA32 colors[] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    const Vector2f uvs[] = {{0.25f, 0.5f}, {0.75f, 1.0f}};
    UI::UIVertexStreams streams;
    streams.positions = {positions, 2};
    streams.normals = {normals, 2};
    streams.tangents = {tangents, 2};
    streams.colors = {colors, 2};
    // Four channels share one array; the streams are only a pointer with a length, so this costs
    // no copies.
    streams.uv0 = streams.uv1 = streams.uv2 = streams.uv3 = {uvs, 2};

    dynamic_array<UIVertex> vertices(kMemTempAlloc);
    // Index 0 appears twice, so one source vertex must be written out twice. The output length
    // follows the three indices and not the two source vertices.
    const int32_t indices[] = {0, 0, 1};
    ASSERT_TRUE(UI::CanvasRenderer::CreateUIVertexStream(streams, indices, 3, vertices));
    ASSERT_EQ(3u, vertices.size());
    // Compares the two copies byte for byte, which covers every channel at once.
    EXPECT_EQ(0, std::memcmp(&vertices[0], &vertices[1], sizeof(UIVertex)));
    EXPECT_EQ(Vector3f(4, 5, 6), vertices[2].position);
    EXPECT_EQ(Vector4f(0, 1, 0, 1), vertices[2].tangent);
    EXPECT_EQ(8, vertices[2].color.a);
    EXPECT_EQ(Vector2f(0.75f, 1.0f), vertices[2].uv3);

    // The index equal to the length, and one past a shorter stream, leave the output as it was.
    for (size_t uv1Length : {size_t(2), size_t(1)})
    {
        streams.uv1 = {uvs, uv1Length};
        // With a length of 2 the indices are 1 and 2, and 2 is past all the streams. With a length
        // of 1 they are 1 and 1, which fit the other streams but not uv1.
        const int32_t bad[] = {1, uv1Length == 2 ? 2 : 1};
        TestLogRecorder log;
        EXPECT_FALSE(UI::CanvasRenderer::CreateUIVertexStream(streams, bad, 2, vertices)) << uv1Length;
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(kLogModeError, log.Entries()[0].mode & kLogModeError);
        // Still the three vertices of the successful call. The bad lists have two indices, so a
        // partly written result would show up in the size.
        EXPECT_EQ(3u, vertices.size());
    }

    // Splitting the assembled vertices gives the channels back.
    dynamic_array<Vector3f> outPositions(kMemTempAlloc), outNormals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> outColors(kMemTempAlloc);
    dynamic_array<Vector2f> uv0(kMemTempAlloc), uv1(kMemTempAlloc), uv2(kMemTempAlloc), uv3(kMemTempAlloc);
    dynamic_array<Vector4f> outTangents(kMemTempAlloc);
    UI::CanvasRenderer::SplitUIVertexStreams(vertices.data(), vertices.size(), outPositions, outColors, uv0, uv1, uv2,
                                             uv3, outNormals, outTangents);
    // Splitting does not merge repeats: entries 0 and 1 both come from source vertex 0, and entry
    // 2 from source vertex 1.
    ASSERT_EQ(3u, outPositions.size());
    EXPECT_EQ(Vector3f(1, 2, 3), outPositions[1]);
    EXPECT_EQ(Vector3f(0, 1, 0), outNormals[2]);
    EXPECT_EQ(5, outColors[2].r);
    EXPECT_EQ(Vector2f(0.25f, 0.5f), uv2[0]);
}
