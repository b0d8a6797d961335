/*
 * Tests reflection probes from their settings to the finished cubemap: refresh scheduling, culling
 * arrays, camera capture, blending and convolution. The render loop is replaced by a hook that
 * records one entry for each face drawn, and the frame number is a counter the tests advance
 * themselves. A refresh test makes probes through the fixture, queues requests, calls the
 * manager's Update once per frame and compares counters, textures or recorded calls. The hooks,
 * the frame source and the recorded calls are process-wide, so the fixture sets them again for
 * each test.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/CubemapRendering.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Camera/SceneLightCulling.h"
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
// The frame number the probe manager sees; it moves only when a test increments it, once after
// each update that stands for a frame.
int32_t s_Frame = 0;
int32_t CurrentTestFrame()
{
    return s_Frame;
}

// What the camera was set to when the render loop ran for it; a cubemap capture gives one entry
// for each face.
struct LoopCall
{
    float fov;
    float aspect;
    int32_t path;
};
std::vector<LoopCall> s_LoopCalls;

void RecordLoop(Camera& camera, int32_t path, CullResults&)
{
    s_LoopCalls.push_back(LoopCall{camera.GetFov(), camera.GetAspect(), path});
}

class ReflectionProbeTest : public CameraRenderingTest
{
protected:
    void SetUp() override
    {
        RegisterQualitySettingsClass();
        CameraRenderingTest::SetUp();
        MakeEveryFormatRenderable();
        GetGraphicsCapsForUpdate().maxCubemapSize = 2048;
        // The fixture's passes carry no programs; immediate mode draws only under a fragment program.
        device.shaderActive[kShaderFragment] = true;
        InitializeManagerContext();
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        // The blit and cubemap code looks its shaders up by these names through the mapper.
        for (const char* name : {"Hidden/BlitCopy", "Hidden/CubeBlend", "Hidden/CubeBlur", "Hidden/CubeCopy"})
        {
            Shader& shader = MakeShader(name, 1);
            m_Mapper->AddShader(shader.GetInstanceID(), core::string(name));
        }
        ClearBlitMaterials();
        // Materials made earlier would still be used; once they are released, the next blend or
        // convolution has to find its shader through the mapper set above.
        ReleaseCubemapMaterials();
        m_Quality = static_cast<QualitySettings*>(Produce(
            QualitySettings::GetStaticType(), QualitySettings::GetStaticType(), 0, kMemDefault, kCreateObjectDefault));
        m_Quality->ResetFields();
        // With realtime probes off in the quality level queued requests wait, so every level has
        // them on, whichever is current.
        for (QualitySetting& level : m_Quality->GetLevelsForUpdate())
            level.realtimeReflectionProbes = true;
        SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
        s_Frame = 100;
        SetReflectionProbesFrameCountSource(&CurrentTestFrame);
        CameraRenderingHooks hooks = {};
        hooks.doRenderLoop = &RecordLoop;
        SetCameraRenderingHooks(hooks);
        s_LoopCalls.clear();
    }
    void TearDown() override
    {
        SetReflectionProbesFrameCountSource(nullptr);
        // The hooks may point to functions that use one test's static variables, so they must not
        // stay set for the next test.
        SetReflectionProbesHooks(ReflectionProbesHooks{});
        ClearBlitMaterials();
        ReleaseCubemapMaterials();
        CleanupRenderBufferManager();
        SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        CameraRenderingTest::TearDown();
    }

    ReflectionProbe& NewRealtimeProbe(const char* name, int32_t resolution)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", "ReflectionProbe", nullptr);
        ReflectionProbe& probe = *gameObject.QueryComponent<ReflectionProbe>();
        probe.SetMode(ReflectionProbe::kModeRealtime);
        // Refreshed only on request, so nothing but the test decides when this probe renders.
        probe.SetRefreshMode(ReflectionProbe::kRefreshViaScripting);
        probe.SetResolution(resolution);
        return probe;
    }

    // Dimension 2 makes a flat texture and 4 a cubemap. The size is given once, since a cubemap's
    // faces are square.
    static RenderTexture& NewRenderTexture(int32_t dimension, int32_t size)
    {
        Object* object = Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture,
                                 kCreateObjectDefault);
        object->ResetFields();
        RenderTexture& texture = static_cast<RenderTexture&>(*object);
        texture.SetWidth(size);
        texture.SetHeight(size);
        texture.SetDimension(dimension);
        return texture;
    }

    ScriptMapper* m_Mapper = nullptr;
    QualitySettings* m_Quality = nullptr;
};
} // namespace

// A refresh is cut into steps and each Update runs one. All faces at once takes 3 updates: six
// faces in the first, then two steps that draw none. Single faces take 8: one face in each of six
// updates, then two without any.
TEST_F(ReflectionProbeTest, TimeSlicedRefreshFinishesInTheFrameItsScheduleGives)
{
    struct Case
    {
        int32_t slicing;
        int32_t frames;
        std::vector<size_t> facesPerFrame;
    };
    const Case cases[] = {
        {ReflectionProbes::kAllFacesAtOnce, 3, {6, 0, 0}},
        {ReflectionProbes::kIndividualFaces, 8, {1, 1, 1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slicing);
        ReflectionProbe& probe = NewRealtimeProbe("P", 16);
        const int32_t requestFrame = s_Frame;
        EXPECT_EQ(requestFrame, GetReflectionProbes().RequestRefresh(probe, c.slicing, false));
        EXPECT_TRUE(probe.IsPending());
        // A pending refresh is not restarted.
        EXPECT_EQ(requestFrame, GetReflectionProbes().RequestRefresh(probe, c.slicing, false));
        std::vector<size_t> faces;
        int32_t finishedAt = 0;
        // The limit of 12 ends the loop if the refresh doesn't finish; finishedAt then stays 0 and
        // fails the comparison below.
        for (int32_t frame = 1; frame <= 12 && finishedAt == 0; ++frame)
        {
            // Until the last step is done the probe keeps showing its baked texture; a
            // half-finished cubemap is not handed out.
            EXPECT_EQ(probe.GetBakedTexture(), probe.GetTexture());
            s_LoopCalls.clear();
            if (GetReflectionProbes().Update())
                finishedAt = frame;
            faces.push_back(s_LoopCalls.size());
            ++s_Frame;
        }
        EXPECT_EQ(c.frames, finishedAt);
        EXPECT_EQ(c.facesPerFrame, faces);
        // The first update runs in the frame of the request, hence the - 1: a request in frame 100
        // that takes 3 updates finishes in frame 102.
        EXPECT_EQ(requestFrame + c.frames - 1, probe.GetLastFinishFrame());
        EXPECT_FALSE(probe.IsPending());
        ASSERT_NE(nullptr, probe.GetRealtimeTexture());
        EXPECT_EQ(probe.GetRealtimeTexture()->GetInstanceID(), probe.GetTexture());
        EXPECT_EQ(1, probe.GetRealtimeUpdateCount());
        // The pair is only borrowed for the refresh, so a finished probe holds none.
        EXPECT_EQ(nullptr, probe.GetRenderTargetPair());
        // Removed so that the next case's probe is the only one being updated.
        DestroyObjectChecked(&probe.GetGameObject(), false);
    }
}

TEST_F(ReflectionProbeTest, EveryFrameProbesReuseTheirPairAndSliceOneStepPerFrameAcrossProbes)
{
    ReflectionProbe& first = NewRealtimeProbe("A", 16);
    ReflectionProbe& second = NewRealtimeProbe("B", 16);
    first.SetRefreshMode(ReflectionProbe::kRefreshEveryFrame);
    second.SetRefreshMode(ReflectionProbe::kRefreshEveryFrame);
    std::vector<int32_t> finishes;
    // A refresh takes three updates, so four of them end at 2, 5, 8 and 11, and frames 12 and 13
    // start a fifth that isn't finished. Each probe therefore counts two.
    for (int32_t frame = 0; frame < 14; ++frame)
    {
        const int32_t before = first.GetRealtimeUpdateCount() + second.GetRealtimeUpdateCount();
        GetReflectionProbes().Update();
        if (first.GetRealtimeUpdateCount() + second.GetRealtimeUpdateCount() != before)
            finishes.push_back(frame);
        ++s_Frame;
    }
    // One step per frame across both probes; a probe is asked again only once it finished, so each
    // finishes every sixth frame.
    EXPECT_EQ((std::vector<int32_t>{2, 5, 8, 11}), finishes);
    EXPECT_EQ(2, first.GetRealtimeUpdateCount());
    EXPECT_EQ(2, second.GetRealtimeUpdateCount());
    // Equal keys: the pair the first refresh returned serves every later one.
    EXPECT_EQ(1u, GetReflectionProbes().GetRenderTargetPairs().size());
}

TEST_F(ReflectionProbeTest, ResolutionOutsideTheCubemapLimitsIsClampedWithAWarningPerTexture)
{
    struct Case
    {
        int32_t resolution;
        int32_t size;
        const char* message;
    };
    const Case cases[] = {
        {4096, 2048,
         "The maximum cubemap resolution is 2048. The reflection probe 'P' will use this resolution instead when "
         "baking "
         "the cubemap."},
        {8, 16,
         "The minimum cubemap resolution is 16. The reflection probe 'P' will use this resolution instead when baking "
         "the cubemap."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.resolution);
        // Emptied for each case, so that the count of three below covers one probe only.
        log.clear();
        ReflectionProbe& probe = NewRealtimeProbe("P", c.resolution);
        GetReflectionProbes().RequestRefresh(probe, ReflectionProbes::kNoTimeSlicing, false);
        // Without time slicing the refresh runs whole among the immediate requests.
        EXPECT_FALSE(GetReflectionProbes().Update());
        // The refresh did run although Update returned false: it returns true for a time-sliced
        // refresh that finishes.
        EXPECT_TRUE(probe.IsRendered());
        ASSERT_NE(nullptr, probe.GetRealtimeTexture());
        EXPECT_EQ(c.size, probe.GetRealtimeTexture()->GetDataWidth());
        // The pair's two textures and the probe's own texture.
        EXPECT_EQ(3u, CountMessage(c.message));
        DestroyObjectChecked(&probe.GetGameObject(), false);
        // Drops the textures of this case, so the next one makes its own at the other size and
        // logs for each of them.
        GetReflectionProbes().ReleaseFreeRenderTargetPairs();
    }
}

TEST_F(ReflectionProbeTest, ProbeTexturesTakeTheDevicesDefaultHDRFormatOnlyWhenItIsAnHDRFormat)
{
    struct Case
    {
        int32_t deviceHDRFormat; // graphics format
        int32_t colorFormat;     // render-texture format of the probe's textures
    };
    // RGBA16 float and RG11B10 float are HDR render-texture formats (2, 22); RGB10A2 (8) is not, so
    // the probe falls back to the default LDR colour format (RGBA8, render-texture format 0).
    const Case cases[] = {{48, 2}, {74, 22}, {75, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.deviceHDRFormat);
        GetGraphicsCapsForUpdate().defaultHDRColorFormat = static_cast<GraphicsFormat>(c.deviceHDRFormat);
        ReflectionProbe& probe = NewRealtimeProbe("P", 16);
        GetReflectionProbes().RequestRefresh(probe, ReflectionProbes::kNoTimeSlicing, false);
        GetReflectionProbes().Update();
        ASSERT_NE(nullptr, probe.GetRealtimeTexture());
        EXPECT_EQ(c.colorFormat, probe.GetRealtimeTexture()->GetDesc().colorFormat);
        DestroyObjectChecked(&probe.GetGameObject(), false);
        // With no free pair left over, the next probe's textures are made anew under that case's
        // device format.
        GetReflectionProbes().ReleaseFreeRenderTargetPairs();
    }
    // The loop ends on a format that isn't HDR, so the caps are set to RGBA16 float again.
    GetGraphicsCapsForUpdate().defaultHDRColorFormat = static_cast<GraphicsFormat>(48);
}

TEST_F(ReflectionProbeTest, RefreshOfADisabledProbeIsIgnoredWithAWarning)
{
    ReflectionProbe& probe = NewRealtimeProbe("P", 16);
    probe.SetEnabled(false);
    // Frame numbers start at 100 here, so -1 can't be taken for the frame of an accepted request.
    EXPECT_EQ(-1, GetReflectionProbes().RequestRefresh(probe, ReflectionProbes::kAllFacesAtOnce, false));
    EXPECT_EQ(1u, CountMessage("Attempting to update a disabled Reflection Probe. Action will be ignored."));
    EXPECT_TRUE(GetReflectionProbes().GetTimeSlicedRequests().empty());
    EXPECT_FALSE(probe.IsPending());
}

TEST_F(ReflectionProbeTest, DisablingAProbeMidRefreshDropsItsStepsAndFreesItsPair)
{
    ReflectionProbe& stays = NewRealtimeProbe("A", 16);
    ReflectionProbe& goes = NewRealtimeProbe("B", 16);
    GetReflectionProbes().RequestRefresh(goes, ReflectionProbes::kAllFacesAtOnce, false);
    GetReflectionProbes().RequestRefresh(stays, ReflectionProbes::kAllFacesAtOnce, false);
    // Each request queued three steps, and this runs the first one of the probe asked first, which
    // is how that probe comes to hold a pair.
    GetReflectionProbes().Update();
    ASSERT_NE(nullptr, goes.GetRenderTargetPair());
    // Kept apart because disabling clears the probe's own pointer; the pair itself stays with the
    // manager.
    ReflectionProbes::RenderTargetPair* pair = goes.GetRenderTargetPair();
    goes.SetEnabled(false);
    EXPECT_TRUE(pair->free);
    EXPECT_EQ(nullptr, goes.GetRenderTargetPair());
    for (const ReflectionProbes::Request& request : GetReflectionProbes().GetTimeSlicedRequests())
        EXPECT_EQ(&stays, request.probe);
    // Six steps were queued and one has run. Disabling the probe removes its other two, which
    // leaves the three of the probe that stays.
    EXPECT_EQ(3u, GetReflectionProbes().GetTimeSlicedRequests().size());
}

TEST_F(ReflectionProbeTest, AProbeDeletedWithoutBeingDeactivatedLeavesNothingBehindInTheManager)
{
    // As the objects of an unloaded file go: deleted at once, never deactivated.
    ReflectionProbe& probe = *static_cast<ReflectionProbe*>(Produce(
        ReflectionProbe::GetStaticType(), ReflectionProbe::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    probe.ResetFields();
    // Nothing has activated this object, so it is made known to the manager by hand: as a probe,
    // with queued steps and as the holder of a pair.
    GetReflectionProbes().AddProbe(probe);
    GetReflectionProbes().ScheduleStep(ReflectionProbes::kStepRenderFaces, probe, 1);
    GetReflectionProbes().ScheduleStep(ReflectionProbes::kStepFullRefresh, probe, ReflectionProbes::kAllFaces);
    ReflectionProbes::RenderTargetPair* pair = GetReflectionProbes().BorrowRenderTargetPair(probe);
    DeleteObject(&probe);
    EXPECT_TRUE(GetReflectionProbes().GetProbes().empty());
    EXPECT_TRUE(GetReflectionProbes().GetImmediateRequests().empty());
    EXPECT_TRUE(GetReflectionProbes().GetTimeSlicedRequests().empty());
    EXPECT_TRUE(pair->free);
    // An update must now find no step that still points to the deleted probe.
    GetReflectionProbes().Update();
}

TEST_F(ReflectionProbeTest, QueuedRequestsWaitWhileRealtimeProbesAreOffAndOnAwakeWaitsForGI)
{
    // Static, so the lambda below can read it without a capture.
    static bool s_Ready = false;
    ReflectionProbesHooks hooks = {};
    hooks.isGILightingReady = [] { return s_Ready; };
    SetReflectionProbesHooks(hooks);
    ReflectionProbe& probe = NewRealtimeProbe("P", 16);
    probe.SetRefreshMode(ReflectionProbe::kRefreshOnAwake);
    GetReflectionProbes().ScheduleStep(ReflectionProbes::kStepFullRefresh, probe, ReflectionProbes::kAllFaces);
    for (QualitySetting& level : m_Quality->GetLevelsForUpdate())
        level.realtimeReflectionProbes = false;
    // Nothing is lost while realtime probes are off: the request stays queued and can run once
    // they are back on.
    EXPECT_FALSE(GetReflectionProbes().Update());
    EXPECT_EQ(1u, GetReflectionProbes().GetImmediateRequests().size());
    for (QualitySetting& level : m_Quality->GetLevelsForUpdate())
        level.realtimeReflectionProbes = true;
    GetReflectionProbes().Update();
    // This time the quality level allows it but the lighting isn't ready, so the on-awake probe
    // goes on waiting.
    EXPECT_EQ(1u, GetReflectionProbes().GetImmediateRequests().size());
    EXPECT_FALSE(probe.IsRendered());
    s_Ready = true;
    GetReflectionProbes().Update();
    EXPECT_TRUE(GetReflectionProbes().GetImmediateRequests().empty());
    EXPECT_TRUE(probe.IsRendered());
    EXPECT_EQ(6u, s_LoopCalls.size());
}

TEST_F(ReflectionProbeTest, CullingArraysListCubeProbesOnlyWithBoxesAndTheBlackCubeWithoutTexture)
{
    ReflectionProbe& cube = NewRealtimeProbe("Cube", 16);
    cube.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    cube.SetBoxOffset(Vector3f(1.0f, 0.0f, 0.0f));
    // The negative size still gives positive half sizes: -4 becomes 2 along x.
    cube.SetBoxSize(Vector3f(-4.0f, 2.0f, 6.0f));
    ReflectionProbe& planar = NewRealtimeProbe("Planar", 16);
    planar.SetProbeType(ReflectionProbe::kTypePlanar);
    GetReflectionProbes().RebuildCullingArrays();
    ASSERT_EQ(1u, GetReflectionProbes().GetBoxes().size());
    const ReflectionProbeBox& box = GetReflectionProbes().GetBoxes()[0];
    // Position plus offset: (1, 2, 3) + (1, 0, 0) = (2, 2, 3).
    EXPECT_EQ(Vector3f(2.0f, 2.0f, 3.0f), box.center);
    EXPECT_EQ(Vector3f(2.0f, 1.0f, 3.0f), box.extents);
    EXPECT_EQ(0, cube.GetManagerIndex());
    // A planar probe has no row in the arrays, so its index is -1 and must not be used to read
    // them.
    EXPECT_EQ(-1, planar.GetManagerIndex());
    // The probe hasn't been rendered and has no baked texture; the record then names the black
    // cube as its texture while the instance ID stays 0.
    EXPECT_EQ(GetBlackCubeTextureID().m_ID, GetReflectionProbes().GetRecords()[0].textureID);
    EXPECT_EQ(0, GetReflectionProbes().GetRecords()[0].textureInstanceID);
}

TEST_F(ReflectionProbeTest, CopiedProbeDataMatchesTheManagersArraysInTheDestinationsMemory)
{
    ReflectionProbe& first = NewRealtimeProbe("A", 16);
    first.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    NewRealtimeProbe("B", 16).SetImportance(4);
    GetReflectionProbes().RebuildCullingArrays();
    ReflectionProbeSceneData destination;
    // Made larger than the two probes need: shrinking a vector doesn't reallocate, so equal
    // pointers below show that the copy reused this memory.
    destination.boxes.resize(8);
    destination.records.resize(8);
    const ReflectionProbeBox* boxMemory = destination.boxes.data();
    const ReflectionProbeRecord* recordMemory = destination.records.data();
    CopyReflectionProbeData(destination, GetReflectionProbes());
    ASSERT_EQ(2u, destination.boxes.size());
    ASSERT_EQ(2u, destination.records.size());
    EXPECT_EQ(boxMemory, destination.boxes.data());
    EXPECT_EQ(recordMemory, destination.records.data());
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), destination.boxes[0].center);
    EXPECT_EQ(4, destination.records[1].importance);
    EXPECT_EQ(GetReflectionProbes().GetRecords()[1].probeInstanceID, destination.records[1].probeInstanceID);
    EXPECT_EQ(GetReflectionProbes().GetDefaultRecord(1).textureID, destination.defaults[1].textureID);
}

TEST_F(ReflectionProbeTest, ProbeRenderInfoIsASquareNinetyDegreeViewFromTheProbeTransform)
{
    ReflectionProbe& probe = NewRealtimeProbe("P", 16);
    Transform& transform = *probe.GetGameObject().QueryComponent<Transform>();
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    const Quaternionf turned(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    transform.SetRotation(turned);
    // The offset belongs to the probe's box only; the view is expected at the transform's
    // position.
    probe.SetBoxOffset(Vector3f(5.0f, 0.0f, 0.0f));
    probe.SetNearClip(0.5f);
    probe.SetFarClip(80.0f);
    Matrix4x4f matrix;
    // A scale of 2 differs from the identity and from the probe's view, so the 2 read back below
    // shows that the argument was passed on.
    matrix.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    CameraRenderInfo info = {};
    MakeProbeRenderInfo(info, probe, matrix);
    EXPECT_EQ(1, info.cameraType);
    EXPECT_TRUE(info.isReflectionProbe);
    EXPECT_FALSE(info.orthographic);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), info.position);
    EXPECT_NEAR(turned.y, info.rotation.y, 1e-6f);
    EXPECT_NEAR(turned.w, info.rotation.w, 1e-6f);
    EXPECT_EQ(90.0f, info.fieldOfView);
    EXPECT_EQ(0.5f, info.nearClip);
    EXPECT_EQ(80.0f, info.farClip);
    EXPECT_EQ(2.0f, info.matrix.Get(0, 0));
    // Row 1, column 3 is the y translation. The probe is turned about y only, which leaves it at
    // minus the height, -2.
    EXPECT_EQ(-2.0f, info.worldToCamera.Get(1, 3));
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 0.5f, 80.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection.m_Data[i], info.projection.m_Data[i]) << i;
}

TEST_F(ReflectionProbeTest, RenderToCubemapRefusesATwoDimensionalTarget)
{
    Camera& camera = NewCamera("Cam");
    RenderTexture& flat = NewRenderTexture(2, 16);
    EXPECT_FALSE(camera.RenderToCubemap(&flat, 63));
    EXPECT_EQ(1u, CountMessage("Render texture must be a cubemap for camera with name 'Cam'"));
    EXPECT_TRUE(s_LoopCalls.empty());
}

TEST_F(ReflectionProbeTest, RenderToCubemapCapturesAtNinetyDegreesAndPutsTheCameraBack)
{
    struct Case
    {
        // One bit for each face: 63 has all six, 1 + 16 has two. A mask of 0 is accepted and draws
        // nothing.
        int32_t faceMask;
        size_t renders;
    };
    const Case cases[] = {{0, 0}, {63, 6}, {1 | 16, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.faceMask);
        Camera& camera = NewCamera("Cam");
        camera.SetFov(60.0f);
        camera.SetAspect(1.5f);
        camera.SetRenderingPath(2);
        RenderTexture& cube = NewRenderTexture(4, 16);
        s_LoopCalls.clear();
        EXPECT_TRUE(camera.RenderToCubemap(&cube, c.faceMask));
        ASSERT_EQ(c.renders, s_LoopCalls.size());
        for (const LoopCall& call : s_LoopCalls)
        {
            EXPECT_EQ(90.0f, call.fov);
            EXPECT_EQ(1.0f, call.aspect);
            // The light pre-pass path captures forward.
            EXPECT_EQ(1, call.path);
        }
        // The capture changes the camera's own settings, so each has to be back at the value set
        // above, and the cubemap may not stay behind as its target.
        EXPECT_EQ(60.0f, camera.GetFov());
        EXPECT_EQ(1.5f, camera.GetAspect());
        // The aspect was set by hand before the call and must still count as such afterwards.
        EXPECT_FALSE(camera.HasImplicitAspect());
        EXPECT_EQ(2, camera.GetStoredRenderingPath());
        EXPECT_EQ(nullptr, camera.GetTargetTexture());
    }
}

TEST_F(ReflectionProbeTest, CubemapBlendClampsTheFactorAndDrawsEveryFaceOfEveryLevel)
{
    const float factors[][2] = {{1.7f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}};
    RenderTexture& a = NewRenderTexture(4, 4);
    RenderTexture& b = NewRenderTexture(4, 4);
    RenderTexture& destination = NewRenderTexture(4, 4);
    destination.SetMipMap(true);
    // The blend draws each level itself; with automatic generation off, the destination's levels
    // hold only what it drew.
    destination.SetAutoGenerateMips(false);
    for (const auto& factor : factors)
    {
        // The buffer's draw list keeps growing, so each case counts from its size at the start.
        const size_t before = static_cast<CountingDynamicVBO*>(device.GetDynamicVBO())->draws.size();
        EXPECT_TRUE(CubemapBlend(&a, &b, &destination, factor[0]));
        Material* material = nullptr;
        dynamic_array<Object*> materials(kMemTempAlloc);
        // The blend doesn't hand out its material, so the test finds it among all materials by the
        // name of its shader, in order to read the factor that was set.
        Object::FindObjectsOfType(Material::GetStaticType(), materials, false);
        for (Object* object : materials)
        {
            Material* candidate = static_cast<Material*>(object);
            if (candidate->GetShader() != nullptr &&
                std::string(candidate->GetShader()->GetName()) == "Hidden/CubeBlend")
                material = candidate;
        }
        ASSERT_NE(nullptr, material);
        EXPECT_EQ(factor[1], material->GetFloat(FastPropertyName("_value")));
        // Levels 4, 2 and 1, six faces each.
        EXPECT_EQ(18u, static_cast<CountingDynamicVBO*>(device.GetDynamicVBO())->draws.size() - before);
    }
}

TEST_F(ReflectionProbeTest, CubeBlendAndConvolutionReportMissingShaders)
{
    // Released before the mapper goes: a material made earlier could let the calls succeed without
    // looking up a shader.
    ReleaseCubemapMaterials();
    SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
    RenderTexture& cube = NewRenderTexture(4, 16);
    EXPECT_FALSE(CubemapBlend(&cube, &cube, &cube, 0.5f));
    EXPECT_EQ(-1, CubemapConvolve(&cube, &cube, 1, 63, 1, -1, true));
}

TEST(CubemapConvolution, SampleLevelsFollowTheGlossCurve)
{
    // Size 128: level 1 gives G = (1/6)^1.9 * 256, level 7 has size 1.
    const float g1 = std::pow(1.0f / 6.0f, 1.9f) * 256.0f;
    // G is about 8.51, just above 8, so the fraction is (8.51 - 8) / 8 and the level comes to
    // about 2.06. The step from 8 to 16 is linear in G, not logarithmic.
    EXPECT_NEAR(2.0f + (g1 - 8.0f) / 8.0f, CubemapConvolutionSampleLevel(1, 128), 1e-5f);
    EXPECT_EQ(7.0f, CubemapConvolutionSampleLevel(7, 128));
}

TEST_F(ReflectionProbeTest, RenderSnapshotKeepsTheProbeRecordsAsTheyWereWhenItWasMade)
{
    ReflectionProbe& cube = NewRealtimeProbe("Cube", 16);
    Transform& transform = *cube.GetGameObject().QueryComponent<Transform>();
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The snapshot copies the manager's arrays, so they have to be rebuilt before it is made, or
    // the probe's new position would be missing from it.
    GetReflectionProbes().RebuildCullingArrays();
    CullResults results;
    results.assignLightsAndProbesPerRenderer = false;
    const RendererSceneSnapshot& snapshot = *results.GetOrCreateRendererSceneSnapshot();
    ASSERT_EQ(1u, snapshot.reflectionProbeData.boxes.size());
    ASSERT_EQ(1u, snapshot.reflectionProbeData.records.size());
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), snapshot.reflectionProbeData.boxes[0].center);
    EXPECT_EQ(GetReflectionProbes().GetRecords()[0].textureID, snapshot.reflectionProbeData.records[0].textureID);
    EXPECT_EQ(GetReflectionProbes().GetDefaultRecord(0).textureID, snapshot.reflectionProbeData.defaults[0].textureID);
    // The manager rebuilding its arrays for the next frame leaves the snapshot's copy alone.
    transform.SetPosition(Vector3f(9.0f, 0.0f, 0.0f));
    GetReflectionProbes().RebuildCullingArrays();
    EXPECT_EQ(Vector3f(9.0f, 0.0f, 0.0f), GetReflectionProbes().GetBoxes()[0].center);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), snapshot.reflectionProbeData.boxes[0].center);
}

TEST_F(ReflectionProbeTest, CameraCullingListsTheCubeProbesOfItsLayersAndMarksThoseInsideThePlanes)
{
    ReflectionProbe& outside = NewRealtimeProbe("Outside", 16);
    outside.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(-20.0f, 0.0f, 0.0f));
    ReflectionProbe& inside = NewRealtimeProbe("Inside", 16);
    inside.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    // Only on layer 4, so the camera mask ~(1u << 4) misses this probe while the other one is
    // still listed.
    inside.SetCullingMask(1u << 4);
    ReflectionProbe& planar = NewRealtimeProbe("Planar", 16);
    planar.SetProbeType(ReflectionProbe::kTypePlanar);
    GetReflectionProbes().RebuildCullingArrays();
    Camera& camera = NewCamera("Cam");
    CullingSetup setup = {};
    // One plane keeping x >= 0: the inside probe's box (half size 5) reaches it, the outside one not.
    setup.parameters.cullingPlanes[0] = Plane{Vector3f(1.0f, 0.0f, 0.0f), 0.0f};
    // The outside box spans x from -25 to -15 and the inside one from -2 to 8, which crosses the
    // plane at 0.
    setup.parameters.cullingPlaneCount = 1;
    struct Listed
    {
        int32_t managerIndex;
        bool inView;
    };
    struct Case
    {
        bool cullProbes;
        uint32_t cameraMask;
        std::vector<Listed> listed;
    };
    // A probe outside the planes is still listed, out of view; a camera whose mask misses a probe's
    // layers does not list it at all.
    const Case cases[] = {
        {true, ~0u, {{outside.GetManagerIndex(), false}, {inside.GetManagerIndex(), true}}},
        {false, ~0u, {}},
        {true, ~(1u << 4), {{outside.GetManagerIndex(), false}}},
    };
    for (const Case& c : cases)
    {
        setup.parameters.cullingMask = c.cameraMask;
        CullResults results;
        // With lights off, the probe flag alone decides what is culled.
        results.cullLights = false;
        results.cullReflectionProbes = c.cullProbes;
        CullLightsAndProbesForCamera(camera, setup, results);
        // Culling may run in jobs, and the list must not be read until they are done.
        SyncFence(results.probeCullingDoneFence);
        ASSERT_EQ(c.listed.size(), results.visibleReflectionProbes.size());
        for (size_t i = 0; i < c.listed.size(); ++i)
        {
            const VisibleProbeData& probe = results.visibleReflectionProbes[i];
            EXPECT_EQ(static_cast<uint64_t>(c.listed[i].managerIndex), probe.index) << i;
            EXPECT_EQ(c.listed[i].inView, probe.inView) << i;
            EXPECT_EQ(GetReflectionProbes().GetRecords()[probe.index].probeInstanceID, probe.probe.probeInstanceID);
        }
        // Only the first case lists both probes, and there the second entry is the one at x = 3.
        if (c.listed.size() == 2)
        {
            EXPECT_EQ(Vector3f(3.0f, 0.0f, 0.0f), results.visibleReflectionProbes[1].bounds.center);
        }
    }
}

namespace InternalCalls
{
ScriptingBool Experimental_Rendering_BuiltinRuntimeReflectionSystem_BuiltinUpdate();
}

TEST_F(ReflectionProbeTest, BuiltinUpdateCallIsTheManagersUpdateAndProbeEventsReachTheManagedHook)
{
    static std::vector<int32_t> s_Events;
    s_Events.clear();
    ReflectionProbesHooks hooks = {};
    hooks.callProbeEvent = [](ReflectionProbe&, int32_t event) { s_Events.push_back(event); };
    // Set before the probe is made, so the event of its creation is recorded too: 0 when it is
    // added, 1 on disabling, 0 on enabling again.
    SetReflectionProbesHooks(hooks);
    ReflectionProbe& probe = NewRealtimeProbe("P", 16);
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 0}), s_Events);
    GetReflectionProbes().RequestRefresh(probe, ReflectionProbes::kAllFacesAtOnce, false);
    std::vector<ScriptingBool> results;
    // The third update finishes the refresh and returns 1. The fourth has nothing queued and
    // returns 0, so the result reports the moment of finishing and not a finished state.
    for (int32_t frame = 0; frame < 4; ++frame, ++s_Frame)
        results.push_back(InternalCalls::Experimental_Rendering_BuiltinRuntimeReflectionSystem_BuiltinUpdate());
    EXPECT_EQ((std::vector<ScriptingBool>{0, 0, 1, 0}), results);
    // Without a managed reflection system the frame tick reports nothing and runs no step.
    GetReflectionProbes().RequestRefresh(probe, ReflectionProbes::kAllFacesAtOnce, false);
    // Compared with the count after the tick: the steps must still be queued, and the delegate set
    // below then runs them.
    const size_t queued = GetReflectionProbes().GetTimeSlicedRequests().size();
    EXPECT_FALSE(TickRealtimeReflectionSystem());
    EXPECT_EQ(queued, GetReflectionProbes().GetTimeSlicedRequests().size());
    // The native built-in system as the tick delegate: one step per tick, true on the finishing one.
    hooks.tickManagedReflectionSystem = &TickBuiltinReflectionSystem;
    SetReflectionProbesHooks(hooks);
    std::vector<bool> ticks;
    for (int32_t frame = 0; frame < 3; ++frame, ++s_Frame)
        ticks.push_back(TickRealtimeReflectionSystem());
    EXPECT_EQ((std::vector<bool>{false, false, true}), ticks);
    // One refresh finished through the internal call and one through the ticks.
    EXPECT_EQ(2, probe.GetRealtimeUpdateCount());
}

TEST_F(ReflectionProbeTest, RenderSettingsHandTheirDefaultReflectionToTheManager)
{
    RenderTexture& custom = NewRenderTexture(4, 16);
    RenderSettings& settings = *static_cast<RenderSettings*>(Produce(
        RenderSettings::GetStaticType(), RenderSettings::GetStaticType(), 0, kMemDefault, kCreateObjectDefault));
    settings.ResetFields();
    struct Case
    {
        int32_t mode;
        float intensity;
        int32_t texture;
        uint32_t textureID;
    };
    // Mode 0 names the generated skybox reflection, none here: the records fall back to the black cube.
    const Case cases[] = {{1, 0.5f, custom.GetInstanceID(), custom.GetTextureID()},
                          {0, 2.0f, 0, GetBlackCubeTextureID().m_ID}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        settings.SetDefaultReflectionMode(c.mode);
        // Set in both cases, so mode 0 has to leave this texture out rather than find none.
        settings.SetCustomReflection(custom.GetInstanceID());
        settings.SetReflectionIntensity(c.intensity);
        settings.ApplySettings();
        EXPECT_EQ(c.texture, GetReflectionProbes().GetDefaultReflectionTexture());
        EXPECT_EQ(c.intensity, GetReflectionProbes().GetDefaultReflectionIntensity());
        // Both default records carry the same texture; their extents are infinite, so the default
        // reflection has no box that limits it.
        for (int32_t record = 0; record < 2; ++record)
        {
            EXPECT_EQ(c.textureID, GetReflectionProbes().GetDefaultRecord(record).textureID);
            EXPECT_TRUE(std::isinf(GetReflectionProbes().GetDefaultRecord(record).extents.x));
        }
    }
    // This object was made here with Produce and not through the fixture, so the test destroys it
    // itself.
    DestroySingleObject(&settings);
}

TEST_F(ReflectionProbeTest, ConsistencyCheckKeepsTheSettingsInTheirLimits)
{
    ReflectionProbe& probe = NewRealtimeProbe("P", 1);
    probe.SetNearClip(0.0f);
    // Above the near clip as given but below its limit of 0.01: the far clip has to be checked
    // against the corrected near clip, or 0.005 would be let through.
    probe.SetFarClip(0.005f);
    probe.SetShadowDistance(-3.0f);
    probe.SetIntensityMultiplier(-1.0f);
    probe.SetBlendDistance(-2.0f);
    probe.SetImportance(-4);
    probe.CheckConsistency();
    // The stored resolution is only kept at 2 or more; the minimum of 16 applies later, when the
    // textures are made.
    EXPECT_EQ(2, probe.GetResolution());
    EXPECT_EQ(0.01f, probe.GetNearClip());
    EXPECT_EQ(0.01f + 0.00001f, probe.GetFarClip());
    EXPECT_EQ(0.0f, probe.GetShadowDistance());
    EXPECT_EQ(0.0f, probe.GetIntensityMultiplier());
    EXPECT_EQ(0.0f, probe.GetBlendDistance());
    EXPECT_EQ(0, probe.GetImportance());
}

TEST_F(ReflectionProbeTest, TextureInForceFollowsTheModeAndAnUnknownModeLogs)
{
    ReflectionProbe& probe = NewRealtimeProbe("P", 16);
    probe.SetBakedTexture(11);
    probe.SetCustomBakedTexture(22);
    // Pairs of mode and expected texture. Mode 1 is realtime, and as this probe has no realtime
    // texture yet it shows the baked one; an unknown mode gives 0.
    const int32_t expected[][2] = {{0, 11}, {1, 11}, {2, 22}, {7, 0}};
    for (const auto& c : expected)
    {
        probe.SetMode(c[0]);
        EXPECT_EQ(c[1], probe.GetTexture());
    }
    // Every frame's rebuild asks again; the bad mode is reported once.
    for (int32_t frame = 0; frame < 3; ++frame)
        GetReflectionProbes().RebuildCullingArrays();
    // Mode 7 from the last case is still set, so the record falls back to the black cube.
    EXPECT_EQ(GetBlackCubeTextureID().m_ID, GetReflectionProbes().GetRecords()[0].textureID);
    EXPECT_EQ(1u, CountMessage("Unknown probe mode: 7"));
}

TEST_F(ReflectionProbeTest, BoxOffsetMovesTheBoxInWorldSpaceWhateverTheRotation)
{
    ReflectionProbe& probe = NewRealtimeProbe("P", 16);
    Transform& transform = *probe.GetGameObject().QueryComponent<Transform>();
    transform.SetPosition(Vector3f(0.0f, 1.0f, 0.0f));
    // A quarter turn about y would swing an offset along x onto the z axis; the center at (1, 1,
    // 0) shows that the offset is added unturned.
    transform.SetRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    probe.SetBoxOffset(Vector3f(1.0f, 0.0f, 0.0f));
    const Vector3f center = probe.GetBoxCenter();
    EXPECT_NEAR(1.0f, center.x, 1e-5f);
    EXPECT_NEAR(1.0f, center.y, 1e-5f);
    EXPECT_NEAR(0.0f, center.z, 1e-5f);
}

TEST_F(ReflectionProbeTest, ConvolutionBlursTheAskedLevelsAndFinishesTheChainOnlyWhenFinalizing)
{
    struct Case
    {
        int32_t firstMip;
        int32_t lastMip;
        bool finalize;
        size_t quads;
        int32_t result;
    };
    // Size 4: levels 1 (2 texels) and 2 (1 texel) are blurred. Not finalizing copies level 1 back;
    // finalizing copies levels 0 to 2 across and resamples levels 1 and 2 from the blurred chain.
    const Case cases[] = {{1, 1, false, 6 + 6, 0}, {2, -1, true, 6 + 18 + 12, 1}, {2, -1, false, 6, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.firstMip);
        RenderTexture& source = NewRenderTexture(4, 4);
        RenderTexture& destination = NewRenderTexture(4, 4);
        const size_t before = static_cast<CountingDynamicVBO*>(device.GetDynamicVBO())->draws.size();
        // A last level of -1 means up to the end of the chain, so starting at level 2 blurs that
        // level alone: six quads. Finalizing adds 18 for copying three levels and 12 for
        // resampling two, 36 in all, and returns 1 instead of 0.
        EXPECT_EQ(c.result, CubemapConvolve(&source, &destination, 1, 63, c.firstMip, c.lastMip, c.finalize));
        EXPECT_EQ(c.quads, static_cast<CountingDynamicVBO*>(device.GetDynamicVBO())->draws.size() - before);
    }
}
