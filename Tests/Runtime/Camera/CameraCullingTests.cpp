/*
 * Runs the culling of a camera and checks what it leaves in the results. Several tests copy the
 * current camera services, replace some of the function pointers and install the copy, so that a
 * callback can supply renderers, note its turn or call back into the camera. Those callbacks are
 * plain functions and share state with the tests through file-level variables, which have to be
 * set before Cull is called. The other tests change the camera itself and read the parameters or
 * results.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraRendererMap.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"
#include "Tests/Runtime/Camera/FakeRenderer.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Starts as true, so a false afterwards must have been written by the nested cull.
bool s_InnerDone = true;
int s_SceneCulls = 0;

// Runs in the middle of the outer cull and starts a second one on the same camera. It uses results
// of its own, so the outer results stay untouched.
void CullAgain(Camera& camera, const CullingSetup&, CullResults&)
{
    ++s_SceneCulls;
    CullResults inner;
    camera.Cull(inner, 0);
    s_InnerDone = inner.cullingDone;
}
} // namespace

TEST_F(CameraTest, RecursiveCullingLogsOnceAndTheOuterCullCompletes)
{
    CameraServices services = GetCameraServices();
    services.cullLightsAndProbes = &CullAgain;
    SetCameraServices(services);
    s_SceneCulls = 0;
    s_InnerDone = true;
    Camera& camera = NewCamera("Cam");
    TestLogRecorder log;
    CullResults results;
    camera.Cull(results, 0);
    EXPECT_EQ(1u, log.Count("Recursive culling with the same camera is not possible for camera with name 'Cam'."));
    // The refused inner cull never gets as far as this service, so the callback runs once and does
    // not call itself without end.
    EXPECT_EQ(1, s_SceneCulls);
    EXPECT_FALSE(s_InnerDone);
    EXPECT_TRUE(results.cullingDone);
    // The busy mark must be gone afterwards, or later culls of this camera would be refused as
    // well.
    EXPECT_FALSE(camera.IsCulling());
}

TEST_F(CameraTest, CullingFlagsAndPath)
{
    Camera& camera = NewCamera("Cam");
    CullResults results;
    camera.Cull(results, 0);
    EXPECT_TRUE(results.cullLights);
    EXPECT_TRUE(results.cullReflectionProbes);
    EXPECT_EQ(1, results.renderingPath);
    camera.SetRenderingPath(3);
    // The getter reports the path in effect, not the one asked for: a request for 3 gives 1, while
    // 0 is kept.
    EXPECT_EQ(1, camera.GetRenderingPath());
    camera.SetRenderingPath(0);
    EXPECT_EQ(0, camera.GetRenderingPath());
}

TEST_F(CameraTest, LayerDistancesShareTheFarPlaneBase)
{
    Camera& camera = NewCamera("Cam");
    // A distance of 0 means that the layer has no limit of its own, so just layer 3 is limited
    // here.
    float distances[kNumLayers] = {};
    distances[3] = 50.0f;
    camera.SetLayerCullDistances(distances);
    CullingParameters parameters;
    camera.CalculateCullingParameters(parameters);
    // Mode 1 measures along the view axis. A layer without a distance then gets the far plane,
    // here 1000.
    EXPECT_EQ(1, parameters.layerCull);
    // The camera sits at the origin: base 0 along its view axis.
    EXPECT_FLOAT_EQ(1000.0f, parameters.layerCullDistances[0]);
    EXPECT_FLOAT_EQ(50.0f, parameters.layerCullDistances[3]);
    EXPECT_EQ(kDefaultSceneCullingMask, parameters.sceneCullingMask);
    camera.SetLayerCullSpherical(true);
    camera.CalculateCullingParameters(parameters);
    // Mode 2 is the spherical one. The distances go in as they were set, so layer 0 keeps 0
    // instead of taking the far plane.
    EXPECT_EQ(2, parameters.layerCull);
    EXPECT_FLOAT_EQ(0.0f, parameters.layerCullDistances[0]);
    EXPECT_FLOAT_EQ(50.0f, parameters.layerCullDistances[3]);
}

TEST_F(CameraTest, InvalidCameraLeavesTheResultsInvalid)
{
    Camera& camera = NewCamera("Cam");
    // A viewport without any area makes the camera invalid. Cull then leaves the results
    // unfinished, and the render manager passes over the camera.
    camera.SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 0.0f, 0.0f});
    CullResults results;
    camera.Cull(results, 0);
    EXPECT_FALSE(results.cullingDone);
    GetRenderManager().RenderCameras(0);
    EXPECT_TRUE(s_Rendered.empty());
}

namespace
{
// The visibility filter asks each visible entry's renderer for its type: it must be a real one.
BaseRenderer* s_Renderer = nullptr;
// The source list holds pointers into these arrays, and culling reads them after the callback has
// returned, so they cannot be local to it.
RendererEntry s_Entries[3];
AABB s_Bounds[3];

void ThreeRenderers(Camera&, RendererSourceList* sources)
{
    // Entries are rebuilt on each call, so nothing from an earlier cull carries over.
    for (RendererEntry& e : s_Entries)
    {
        e = RendererEntry{};
        e.sceneCullingMask = kDefaultSceneCullingMask;
        e.renderer = s_Renderer;
    }
    s_Entries[2].layer = 3; // a layer the camera does not see
    // In front of the camera (it looks down +z of the world), behind it, in front again.
    s_Bounds[0] = AABB(Vector3f(0.0f, 0.0f, 10.0f), Vector3f(1.0f, 1.0f, 1.0f));
    s_Bounds[1] = AABB(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(1.0f, 1.0f, 1.0f));
    s_Bounds[2] = s_Bounds[0];
    sources[kSourceSceneRenderers] = RendererSourceList{s_Bounds, s_Entries, 3};
}
} // namespace

TEST_F(CameraTest, CullFillsTheVisibleRenderersOfTheRegistry)
{
    CameraServices services = GetCameraServices();
    services.getRendererSources = &ThreeRenderers;
    SetCameraServices(services);
    FakeRenderer renderer;
    s_Renderer = &renderer;
    Camera& camera = NewCamera("Cam");
    // Clears the bit of layer 3, which hides the third entry although its bounds are in view.
    camera.SetCullingMask(~(1u << 3));
    CullResults results;
    camera.Cull(results, 0);
    ASSERT_TRUE(results.cullingDone);
    EXPECT_TRUE(results.rendererCullingFence.IsEmpty());
    const VisibleIndexList& list = results.visibleIndices[kSourceSceneRenderers];
    // The second entry is behind the camera and the third is on the hidden layer, so index 0 alone
    // is left.
    ASSERT_EQ(1, list.size);
    EXPECT_EQ(0, list.indices[0]);
}

namespace
{
// Filled by the step functions below in the order in which the camera calls them.
std::vector<std::string> s_Steps;
void StepTransforms() { s_Steps.push_back("transforms"); }
void StepAnchors() { s_Steps.push_back("anchors"); }
void StepLOD(Camera&, CullResults&) { s_Steps.push_back("lod"); }
void StepSources(Camera&, RendererSourceList*) { s_Steps.push_back("sources"); }
void StepLights(Camera&, const CullingSetup& setup, CullResults& results)
{
    s_Steps.push_back("lights");
    // By the time lights are culled, the results already carry the parameters, and the setup must
    // agree with them.
    EXPECT_EQ(results.cullingParameters.cullingMask, setup.cullingMask);
}
// Knows a single tag name. Finding 77 in the results therefore proves that the name given to the
// camera was looked up through this service.
int32_t TagID(const char* name) { return std::string(name) == "RenderType" ? 77 : -1; }
} // namespace

TEST_F(CameraTest, CullRunsItsStepsInOrderWithTheCamerasReplacementShader)
{
    s_Steps.clear();
    // Starts from the services already installed, so those not replaced here keep working.
    CameraServices services = GetCameraServices();
    services.updateRendererTransforms = &StepTransforms;
    services.updateReflectionProbeAnchors = &StepAnchors;
    services.computeLODData = &StepLOD;
    services.getRendererSources = &StepSources;
    services.cullLightsAndProbes = &StepLights;
    services.shaderTagNameToID = &TagID;
    SetCameraServices(services);
    Camera& camera = NewCamera("Cam");
    Object& shader = NewTexture(1, 1); // any live object stands in for the shader
    camera.SetReplacementShader(&shader, "RenderType");
    CullResults results;
    camera.Cull(results, 0);
    // The second transform refresh picks up what the visibility scripts moved.
    EXPECT_EQ((std::vector<std::string>{"transforms", "anchors", "lod", "sources", "lights", "transforms"}), s_Steps);
    EXPECT_EQ(&shader, results.replacementShader);
    EXPECT_EQ(77, results.replacementTag);
}

// A scene whose only drawing is a camera canvas never makes the renderer registry; the renderers
// listed for the camera alone are culled all the same.
TEST_F(CameraTest, CamerasOwnOneFrameRenderersAreCulledWithoutARendererRegistry)
{
    // Removed up front, so the null check after the cull shows that culling did not create a
    // registry.
    DestroyRendererRegistry();
    Camera& camera = NewCamera("Cam");
    // The list is found through the instance ID of the camera, and the entry is made on first use.
    IntermediateRenderers& own = GetCameraRendererMap().GetOrCreate(camera.GetInstanceID());
    // One renderer in front of the camera and one behind it. The first one added is the visible
    // one, hence index 0 below.
    for (float z : {10.0f, -10.0f})
    {
        IntermediateRenderer* renderer = new IntermediateRenderer();
        renderer->Initialize(Matrix4x4f::identity, AABB(Vector3f(0.0f, 0.0f, z), Vector3f(1.0f, 1.0f, 1.0f)), 0, 0,
                             0, false);
        ASSERT_TRUE(own.Add(renderer, -1));
    }
    CullResults results;
    camera.Cull(results, 0);
    EXPECT_EQ(nullptr, GetRendererRegistryPtr());
    ASSERT_TRUE(results.cullingDone);
    const VisibleIndexList& list = results.visibleIndices[kSourceCameraIntermediateRenderers];
    ASSERT_EQ(1, list.size);
    EXPECT_EQ(0, list.indices[0]);
    // Takes this camera's entry out again so that it does not stay in the shared map after the
    // test.
    GetCameraRendererMap().Remove(camera.GetInstanceID());
}
