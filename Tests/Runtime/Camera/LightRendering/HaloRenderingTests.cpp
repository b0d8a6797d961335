/*
 * Checks halos from the vertices of a single strip up to the draw call, and the render settings
 * that reach the global shader state. The geometry tests call the vertex writer directly. The
 * rendering tests go through HaloManager, which sorts out drawable halos, splits them into batches
 * and hands these to the device as geometry jobs. A recording device runs those jobs at once, so
 * the vertices can be read when RenderHalos returns. The fixture sets up the engine, device,
 * settings and shader in that order and takes them down with the shared pointers cleared first.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/HaloRendering.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

namespace
{
struct Vertex
{
    Vector3f position;
    uint8_t color[4];
    float u, v;
};
// The tests reinterpret raw job output as this struct, so its size must match what the writer
// emits per vertex.
static_assert(sizeof(Vertex) == kHaloVertexSize, "the halo vertex");

// Runs the geometry jobs at once into its own memory, packed in request order.
class JobRunningDevice : public RecordingGfxDevice
{
public:
    // Stands in for asynchronous scheduling: it sizes the memory, gives each request its place,
    // runs the jobs and then calls the completion once. The output is therefore complete before
    // the caller goes on to draw.
    void ScheduleGeometryJobs(GeometryJobFence& fence, GeometryJobFunction job, GeometryJobFunction completion,
                              GeometryJobFenceCallback, GeometryJobRequest* requests, int32_t count, GfxBuffer*,
                              GfxBuffer*) override
    {
        // Recorded only: the jobs run here, once.
        RecordCall("ScheduleGeometryJobs", "");
        requestSizes.clear();
        size_t total = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            requestSizes.push_back(requests[i].vertexSize);
            total += requests[i].vertexSize;
        }
        // Allocated once from the summed sizes, because growing the vector later would move the
        // memory that the requests point into.
        vertices.assign(total / sizeof(Vertex), Vertex{});
        size_t offset = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            // The offset counts bytes. After a batch of 64 halos the next request starts at vertex
            // 64 x 21 = 1344.
            requests[i].outVertices = reinterpret_cast<uint8_t*>(vertices.data()) + offset;
            requests[i].outVertexSize = requests[i].vertexSize;
            offset += requests[i].vertexSize;
        }
        // Jobs get an index into the shared request array, while the completion below gets the
        // number of requests.
        for (int32_t i = 0; i < count; ++i)
            job(requests, uint32_t(i));
        fence = 1;
        completion(requests, uint32_t(count));
    }
    void DrawGeometryJobBuffers(GeometryJobFence& fence, const GeometryJobDraw& draw) override
    {
        RecordingGfxDevice::DrawGeometryJobBuffers(fence, draw);
        // A draw split over several ranges is recorded as 0 vertices, so the count checks also
        // demand one contiguous range.
        drawnVertices = draw.rangeCount == 1 ? draw.ranges[0].vertexCount : 0;
        drawnTopology = draw.topology;
        drawnStride = draw.stride;
        // Captured during the draw, since the caller puts its own view matrix back before the test
        // can look.
        viewWhenDrawn = GetViewMatrix();
    }

    std::vector<uint32_t> requestSizes;
    std::vector<Vertex> vertices;
    uint32_t drawnVertices = 0;
    uint32_t drawnStride = 0;
    GfxPrimitiveType drawnTopology = kPrimitiveTriangles;
    Matrix4x4f viewWhenDrawn;
};

// Gives each test a started engine with a recording device, default graphics settings and a halo
// shader in the built-in slot.
class HaloRenderingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kMessages);
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        // The halo material is kept outside the fixture, so it is reset at both ends; otherwise a
        // test could draw with a material built from an earlier test's shader.
        ResetHaloMaterial();
        m_Settings = static_cast<GraphicsSettings*>(Produce(GraphicsSettings::GetStaticType(),
                                                            GraphicsSettings::GetStaticType(), 0, kMemBaseObject,
                                                            kCreateObjectDefault));
        m_Settings->ResetFields();
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Settings);
        m_Settings->GetBuiltinShaderSettingsForUpdate(kBuiltinShaderLightHalo).m_Shader = MakeHaloShader().GetInstanceID();
        // A fatal failure in SetUp skips the test body, so the tests can dereference the manager
        // without checking it again.
        ASSERT_NE(nullptr, GetHaloManagerPtr());
    }
    void TearDown() override
    {
        // Cleared before the objects are deleted, so the context never holds a pointer to deleted
        // settings.
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
        DeleteAllObjects();
        ResetHaloMaterial();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        // The device is a member of the fixture and dies with it, so the global pointer has to be
        // dropped here.
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    static Shader& MakeHaloShader()
    {
        SerializedShader serialized;
        serialized.m_Name = "Hidden/Internal-Halo";
        SerializedSubShader subShader;
        subShader.m_Passes.push_back(MakePlainTestPass("Halo"));
        serialized.m_SubShaders.push_back(subShader);
        return MakeParsedTestShader(serialized);
    }

    // A halo at a world position without a transform, so its position stays as set.
    static HaloRecord& AddHalo(const Vector3f& position, float size, uint32_t color, uint32_t layerMask = 1)
    {
        // The handle leads back to the stored record, which is then changed in place; FindHalo
        // gives const access, hence the cast. The default layer mask of 1 matches the culling mask
        // that the batch test sets on its camera.
        HaloManager& manager = *GetHaloManagerPtr();
        const int32_t handle = manager.AddHalo(1);
        manager.UpdateHalo(handle, nullptr, color, layerMask, nullptr, size);
        HaloRecord& record = const_cast<HaloRecord&>(*manager.FindHalo(handle));
        record.worldPosition = position;
        return record;
    }

    JobRunningDevice m_Device;
    GraphicsSettings* m_Settings = nullptr;
    ShaderPassContext m_Context;
};

HaloBatch OneHalo(const Vector3f& viewPosition, float size, uint32_t color)
{
    // Zero initialisation leaves worldSpaceQuads false, so a batch takes the view-space path
    // unless a test switches it.
    HaloBatch batch = {};
    batch.count = 1;
    batch.halos[0].viewPosition = viewPosition;
    batch.halos[0].size = size;
    batch.halos[0].color = color;
    return batch;
}

std::vector<Vertex> Write(const HaloBatch& batch, bool linear = false)
{
    // The writer has no bounds to check against, so the vector must hold all 21 vertices of each
    // halo before the call.
    std::vector<Vertex> out(batch.count * kHaloVerticesPerHalo);
    WriteHaloBatchVertices(batch, linear, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

bool Same(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // Compares bits without a tolerance: the device's view must come back as the same values, not
    // as a recomputed approximation.
    return std::memcmp(a.GetPtr(), b.GetPtr(), sizeof(float) * 16) == 0;
}

void ExpectNear(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}
} // namespace

TEST(HaloGeometry, ViewSpaceStripRunsRoundTheRimFromTheCentre)
{
    // Read from the low byte up, the colour is red 0x80, green 0x40, blue 0x20 and alpha 0xFF.
    const std::vector<Vertex> v = Write(OneHalo(Vector3f(1, 2, -10), 1.0f, 0xFF204080u));
    ASSERT_EQ(21u, v.size());
    // The centre is raised by 0.333 of the size towards the viewer, who looks down negative z.
    const Vector3f centre(1, 2, -10 + 0.333f);
    const Vector3f rim[9] = {{0, 2, -10}, {0, 1, -10}, {1, 1, -10}, {2, 1, -10}, {2, 2, -10},
                             {2, 3, -10}, {1, 3, -10}, {0, 3, -10}, {0, 2, -10}};
    const float rimUV[9][2] = {{0, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}};
    // The centre fills 12 of the 21 places: between rim points, and doubled at both ends. The
    // doubled ends produce triangles without area, so halos can follow each other in one strip
    // without visible links between them.
    for (int i : {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20})
    {
        ExpectNear(centre, v[size_t(i)].position);
        EXPECT_EQ(0.5f, v[size_t(i)].u);
        EXPECT_EQ(0.5f, v[size_t(i)].v);
    }
    for (int k = 0; k < 9; ++k)
    {
        SCOPED_TRACE(k);
        // Rim point k sits at 2 + 2k, from 2 to 18. Point 8 repeats point 0 to close the ring.
        ExpectNear(rim[k], v[size_t(2 + 2 * k)].position);
        EXPECT_EQ(rimUV[k][0], v[size_t(2 + 2 * k)].u);
        EXPECT_EQ(rimUV[k][1], v[size_t(2 + 2 * k)].v);
    }
    // Two radii away and more: the colour as set (red in the low byte).
    for (const Vertex& vertex : v)
        EXPECT_EQ(0, std::memcmp(vertex.color, "\x80\x40\x20\xFF", 4));
}

TEST(HaloGeometry, ColourFadesWithinTwoRadiiAndTurnsLinear)
{
    struct Case
    {
        float z;
        bool linear;
        uint8_t expected[4];
    };
    // At 1.5 radii f = floor(1.5 x 255 - 255 + 0.5) + 1 = 129 of 256; at 2 radii the colour is whole.
    const Case cases[] = {
        {-2.0f, false, {255, 64, 0, 255}},
        {-1.5f, false, {128, 32, 0, 128}},
        {-2.0f, true, {255, 13, 0, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.z) + (c.linear ? " linear" : " gamma"));
        // The size is 1, so -z is the distance in radii. At 1.5 radii green becomes 64 x 129 / 256
        // = 32 and 255 becomes 128, alpha included. In linear mode green 64 turns into 13, while
        // alpha stays 255.
        const std::vector<Vertex> v = Write(OneHalo(Vector3f(0, 0, c.z), 1.0f, 0xFF0040FFu), c.linear);
        EXPECT_EQ(0, std::memcmp(v[0].color, c.expected, 4))
            << int(v[0].color[0]) << " " << int(v[0].color[1]) << " " << int(v[0].color[2]) << " "
            << int(v[0].color[3]);
    }
}

TEST(HaloGeometry, WorldSpaceQuadsFaceTheCamera)
{
    HaloBatch batch = OneHalo(Vector3f(0, 0, 0), 2.0f, 0xFFFFFFFFu);
    batch.worldSpaceQuads = true;
    batch.cameraPosition = Vector3f(0, 0, 10);
    batch.halos[0].viewPosition = Vector3f(0, 0, -10);
    const std::vector<Vertex> v = Write(batch);
    ExpectNear(Vector3f(0, 0, -0.666f), v[0].position);
    // Vertices 2, 4 and 12 are rim points 0, 1 and 5, and each offset is scaled by the size of 2.
    ExpectNear(Vector3f(-2, 0, 0), v[2].position);
    ExpectNear(Vector3f(-2, -2, 0), v[4].position);
    ExpectNear(Vector3f(2, 2, 0), v[12].position);
    // Looking straight down the up vector falls back to the x axis as up.
    batch.cameraPosition = Vector3f(0, 10, 0);
    const std::vector<Vertex> down = Write(batch);
    for (const Vertex& vertex : down)
        EXPECT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y) &&
                    std::isfinite(vertex.position.z));
    // Finite values alone could still be a collapsed quad; the rim point must also keep its
    // distance of one size from the halo.
    EXPECT_NEAR(2.0f, Magnitude(down[2].position), 1e-5f);
}

TEST_F(HaloRenderingTest, SixtyFiveDrawableHalosMakeAFullBatchAndOneOfOne)
{
    for (int i = 0; i < 65; ++i)
        AddHalo(Vector3f(float(i), 0, -10), 1.0f, 0xFFFFFFFFu);
    // In view space this one ends at z = 4, which is behind the viewer.
    HaloRecord& behind = AddHalo(Vector3f(0, 0, 5), 1.0f, 0xFFFFFFFFu);
    // It ends at z = -0.5, in front of the viewer but by less than its size of 1.
    HaloRecord& tooClose = AddHalo(Vector3f(0, 0, 0.5f), 1.0f, 0xFFFFFFFFu);
    // Bit 5 shares nothing with the culling mask of 1, so this halo is left out although its
    // position is drawable.
    HaloRecord& otherLayer = AddHalo(Vector3f(3, 0, -20), 1.0f, 0xFFFFFFFFu, 1u << 5);
    // The same halos are present in both calls, so the argument alone turns rendering off.
    EXPECT_TRUE(GetHaloManagerPtr()->ShouldRenderHalos(false));
    EXPECT_FALSE(GetHaloManagerPtr()->ShouldRenderHalos(true));

    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -1));
    // Differs from both the identity and the camera view, so neither of those left on the device
    // could pass for a restored matrix.
    const Matrix4x4f deviceView = [] {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(7, 7, 7));
        return m;
    }();
    m_Device.SetViewMatrix(deviceView);
    HaloCameraView camera;
    camera.cullingMask = 1;
    GetHaloManagerPtr()->RenderHalos(m_Context, view, camera);

    ASSERT_EQ(1u, m_Device.CountCalls("ScheduleGeometryJobs"));
    const uint32_t perHalo = kHaloVerticesPerHalo * kHaloVertexSize;
    // A batch holds at most 64 halos, so 65 drawable ones need a second request with the single
    // one left over.
    EXPECT_EQ((std::vector<uint32_t>{64 * perHalo, perHalo}), m_Device.requestSizes);
    ASSERT_EQ(1u, m_Device.CountCalls("DrawGeometryJobBuffers"));
    // Both batches go out in one draw of 65 x 21 = 1365 vertices; the three skipped halos add
    // nothing.
    EXPECT_EQ(65u * kHaloVerticesPerHalo, m_Device.drawnVertices);
    EXPECT_EQ(uint32_t(kHaloVertexSize), m_Device.drawnStride);
    EXPECT_EQ(kPrimitiveTriangleStrip, m_Device.drawnTopology);
    // View-space quads draw under an identity view; the device's own view comes back afterwards.
    EXPECT_TRUE(Same(Matrix4x4f::identity, m_Device.viewWhenDrawn));
    EXPECT_TRUE(Same(deviceView, m_Device.GetViewMatrix()));
    // The last halo of the second batch, in view space.
    ExpectNear(Vector3f(64, 0, -11 + 0.333f), m_Device.vertices[64 * kHaloVerticesPerHalo].position);
    // Skipped halos still have their view positions refreshed.
    ExpectNear(Vector3f(3, 0, -21), otherLayer.viewPosition);
    ExpectNear(Vector3f(0, 0, 4), behind.viewPosition);
    ExpectNear(Vector3f(0, 0, -0.5f), tooClose.viewPosition);
}

TEST_F(HaloRenderingTest, NothingIsScheduledWithoutADrawableHaloOrWithTheSlotOff)
{
    // The halo lies on the positive z side of an identity view, so the manager has a halo but none
    // to draw.
    AddHalo(Vector3f(0, 0, 5), 1.0f, 0xFFFFFFFFu);
    GetHaloManagerPtr()->RenderHalos(m_Context, Matrix4x4f::identity, HaloCameraView());
    EXPECT_EQ(0u, m_Device.CountCalls("ScheduleGeometryJobs"));

    AddHalo(Vector3f(0, 0, -5), 1.0f, 0xFFFFFFFFu);
    // Mode 0 switches the slot off. The halo just added is drawable, so the missing job can only
    // come from the mode.
    m_Settings->GetBuiltinShaderSettingsForUpdate(kBuiltinShaderLightHalo).m_Mode = 0;
    GetHaloManagerPtr()->RenderHalos(m_Context, Matrix4x4f::identity, HaloCameraView());
    EXPECT_EQ(0u, m_Device.CountCalls("ScheduleGeometryJobs"));

    m_Settings->GetBuiltinShaderSettingsForUpdate(kBuiltinShaderLightHalo).m_Mode = 1;
    GetHaloManagerPtr()->RenderHalos(m_Context, Matrix4x4f::identity, HaloCameraView());
    // The device counts calls over the whole test, so 1 also confirms that the two earlier renders
    // scheduled nothing.
    EXPECT_EQ(1u, m_Device.CountCalls("ScheduleGeometryJobs"));
    EXPECT_EQ(uint32_t(kHaloVerticesPerHalo), m_Device.drawnVertices);
}

TEST_F(HaloRenderingTest, RenderSettingsReachTheGlobalKeywordsAndProperties)
{
    RenderSettings& settings = *static_cast<RenderSettings*>(
        Produce(RenderSettings::GetStaticType(), RenderSettings::GetStaticType(), 0, kMemBaseObject,
                kCreateObjectDefault));
    settings.ResetFields();
    const int linear = ShaderKeywordRegistry::GetOrCreate("FOG_LINEAR", kShaderKeywordTypeBuiltin);
    const int exp = ShaderKeywordRegistry::GetOrCreate("FOG_EXP", kShaderKeywordTypeBuiltin);
    const int exp2 = ShaderKeywordRegistry::GetOrCreate("FOG_EXP2", kShaderKeywordTypeBuiltin);
    ShaderPassContext& globals = GetDefaultPassContext();
    // Switched on by hand so that applying another fog mode has a stale keyword to clear.
    globals.keywords.Enable(linear);
    settings.SetFogMode(2);
    settings.SetUseFog(true);
    settings.ApplySettings();
    EXPECT_FALSE(globals.keywords.IsEnabled(linear));
    EXPECT_TRUE(globals.keywords.IsEnabled(exp));
    EXPECT_FALSE(globals.keywords.IsEnabled(exp2));
    const int direction = globals.GetProperties().FindPropertyIndex(FastPropertyName("_LightDir"), kSheetVector);
    // A missing property gives a negative index, which must not reach GetVector below.
    ASSERT_GE(direction, 0);
    const Vector4f value = globals.GetProperties().GetVector(direction);
    // No light is made in this test, and the direction is then along z; w = 0 marks a direction,
    // not a position.
    EXPECT_EQ(1.0f, value.z);
    EXPECT_EQ(0.0f, value.w);
    EXPECT_GE(globals.GetProperties().FindTexture(FastPropertyName("_HaloFalloff")), 0);

    // Fog off: no fog keyword at all.
    settings.SetUseFog(false);
    // ApplySettings is not called again: turning fog off has to update the global keywords by
    // itself.
    EXPECT_FALSE(globals.keywords.IsEnabled(exp));
    EXPECT_FALSE(globals.keywords.IsEnabled(linear));
}
