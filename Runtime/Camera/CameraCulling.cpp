/*
 * Finds what a camera can see and passes the result to rendering. Both public culling entries
 * build a request and go through CullWithParameters, which runs the pre-cull hooks, fills the
 * CullResults, updates transforms and LOD, chooses the replacement shader, collects renderer
 * sources and then culls. The results object carries everything from step to step, and its
 * cullingDone flag is what Render checks before drawing. Many steps go through optional function
 * pointers in the camera services, with a local fallback or a skip when one is null.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendererMap.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Flags that the culling entry always asks for: lights and reflection probes.
constexpr int32_t kDefaultCullFlags = CameraCullRequest::kCullLights | CameraCullRequest::kCullReflectionProbes;
// Editor preview cameras: no scene hooks run for them.
constexpr int32_t kPreviewCameraType = 4;
} // namespace

// The extra flags can only add to the defaults, so lights and probes are culled even when
// extraFlags is 0. A disabled camera is culled only if the caller passes kCullWhenDisabled.
void Camera::Cull(CullResults& results, int32_t extraFlags)
{
    CameraCullRequest request = {};
    request.camera = this;
    request.flags = extraFlags | kDefaultCullFlags | (m_OcclusionCulling ? CameraCullRequest::kUseOcclusionCulling : 0);
    CullWithParameters(request, results, true);
}

// Unlike Cull, this works on a disabled or inactive camera. With a null shader the tag is forced
// to 0, and CullWithParameters then falls back to the camera's own replacement shader, if it has
// one.
void Camera::CullWithReplacement(Object* replacementShader, int32_t replacementTag, CullResults& results)
{
    CameraCullRequest request = {};
    request.camera = this;
    request.flags = CameraCullRequest::kCullWhenDisabled | kDefaultCullFlags |
                    (m_OcclusionCulling ? CameraCullRequest::kUseOcclusionCulling : 0);
    request.replacementShader = replacementShader;
    request.replacementTag = replacementShader != nullptr ? replacementTag : 0;
    CullWithParameters(request, results, true);
}

// Runs the pre-cull hook and returns whether culling should go on. The current camera and stack
// are read before the hook, since the hook may change them.
bool Camera::SendPreCull(const CameraCullRequest& request)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* current = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
    if (GetCameraServices().sendPreCull != nullptr)
        GetCameraServices().sendPreCull(*this);
    GameObject* gameObject = GetGameObjectPtr();
    // Tested after the hook, so a hook that disables the camera or deactivates its object also
    // stops this cull, unless the request allows disabled cameras.
    const bool live = gameObject != nullptr && gameObject->IsActive() && GetEnabled();
    if (!live && (request.flags & CameraCullRequest::kCullWhenDisabled) == 0)
        return false;
    // Puts back the camera and stack that were current before the hook if the hook left another
    // camera current.
    if (manager != nullptr && manager->GetCurrentCamera() != current)
        manager->SetCurrentCamera(current, stack);
    return true;
}

// Copies the request and the camera's settings into the results. It runs before LOD and source
// gathering, which add to the same object.
void Camera::PrepareCullResults(const CameraCullRequest& request, CullResults& results)
{
    // This system has no occlusion data.
    results.PrepareLightOutputs(nullptr);
    CalculateCullingParameters(results.cullingParameters);
    results.visibleIndicesView = results.visibleIndices;
    results.sceneRendererData = GetRendererRegistryPtr();
    results.requestData0 = request.userData0;
    results.requestData1 = request.userData1;
    results.cullLights = (request.flags & CameraCullRequest::kCullLights) != 0;
    results.cullReflectionProbes = (request.flags & CameraCullRequest::kCullReflectionProbes) != 0;
    results.stereo = (request.flags & CameraCullRequest::kCullStereo) != 0;
    results.renderingPath = GetRenderingPath();
    results.bakedShadowmaskMode =
        GetCameraServices().isBakedShadowmaskMode != nullptr && GetCameraServices().isBakedShadowmaskMode();
    // Stays false even when the request carries kUseOcclusionCulling.
    results.useOcclusionCulling = false;
}

// The order matters: hooks first, then transforms, then LOD and sources, then the cull itself. On
// an early return none of the later steps run and cullingDone is not set here.
void Camera::CullWithParameters(const CameraCullRequest& request, CullResults& results, bool sendPreCull)
{
    if (m_IsCulling)
    {
        const core::string message =
            Format("Recursive culling with the same camera is not possible for camera with name '%s'.",
                   GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetName() : "");
        ErrorStringObject(message.c_str(), GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    if (sendPreCull && !SendPreCull(request))
        return;
    // Before anything is gathered: one-frame renderers added for this camera (a canvas's batches for a
    // capture camera) are culled with the rest, and its lists stay as they are until it has rendered.
    if (m_CameraType != kPreviewCameraType)
        GetGlobalCallbacks().beforeCameraCull.Invoke(this);
    // Every path from here reaches the reset at the end; a return added in between would make each
    // later cull of this camera fail as recursive.
    m_IsCulling = true;
    const CameraServices& services = GetCameraServices();
    PrepareCullResults(request, results);
    CullingSetup setup;
    PrepareCameraCullingParameters(*this, setup);
    if (services.updateRendererTransforms != nullptr)
        services.updateRendererTransforms();
    if (services.updateReflectionProbeAnchors != nullptr)
        services.updateReflectionProbeAnchors();
    if (services.computeLODData != nullptr)
        services.computeLODData(*this, results);
    else
        ComputeLODForCulling(results);
    // The request's shader wins over the camera's own. The camera stores its tag as a name, so
    // that one is turned into an ID first, or 0 without the service.
    if (request.replacementShader != nullptr)
    {
        results.replacementShader = request.replacementShader;
        results.replacementTag = request.replacementTag;
    }
    else if (Object* shader = GetReplacementShader())
    {
        results.replacementShader = shader;
        results.replacementTag =
            services.shaderTagNameToID != nullptr ? services.shaderTagNameToID(m_ReplacementTag.c_str()) : 0;
    }
    // Renderers in jobs; lights and probes meanwhile; then wait for the renderers.
    if (services.getRendererSources != nullptr)
        services.getRendererSources(*this, results.sources);
    else
        FillSourcesFromRegistry(results);
    results.AllocateVisibleIndices();
    // The sources and the index storage must be ready by now, because the scheduled jobs work on
    // them through the results.
    ScheduleSceneCulling(results.rendererCullingFence, results, results.visibleIndices);
    CullSceneForCamera(*this, setup, results);
    results.cullingDone = true;
    m_IsCulling = false;
}

// Used when no computeLODData service is set. Without a LOD manager it returns at once and leaves
// the LOD fields of the results untouched.
void Camera::ComputeLODForCulling(CullResults& results) const
{
    LODGroupManager* manager = GetLODGroupManager();
    if (manager == nullptr)
        return;
    // Group positions must be current before they are measured against the camera.
    manager->UpdateFromTransforms();
    LODCameraParameters parameters;
    parameters.isOrthographic = m_Orthographic;
    parameters.position = GetCameraToWorldMatrix().GetPosition();
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthoSize = m_OrthographicSize;
    // Without a time manager the step is 0.
    const float deltaTime = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetDeltaTime() : 0.0f;
    const LODCameraOutput output = manager->ComputeForCamera(GetInstanceID(), parameters, deltaTime);
    manager->RemoveExpiredCameras();
    results.lodMaskSets[0] = output.masks;
    results.lodFadeSets[0] = output.fades;
    // These pointers lead into the results object itself, so it must stay at the same address
    // while lodMasks is in use.
    results.lodData.masks = results.lodMaskSets;
    results.lodData.fades = results.lodFadeSets;
    results.lodData.dataSetCount = 1;
    results.lodMasks = &results.lodData;
}

// Each source is a view of arrays owned elsewhere, not a copy, so those renderer lists must not
// change until culling has finished with them.
void Camera::FillSourcesFromRegistry(CullResults& results) const
{
    // The camera's own one-frame renderers do not live in the registry: a scene without any other
    // renderer has none, and a camera canvas still draws.
    if (RendererRegistry* registry = GetRendererRegistryPtr())
    {
        // Static occlusion entries come first, then the dynamic ones.
        results.sources[kSourceStaticOccluded] = RendererSourceList{
            registry->GetBounds(), registry->GetEntries(), static_cast<uint64_t>(registry->GetStaticCount())};
        // With 3 static and 5 dynamic renderers, the source above has a count of 3 and this one a
        // count of 5.
        results.sources[kSourceSceneRenderers] =
            RendererSourceList{registry->GetDynamicBounds(), registry->GetDynamicEntries(),
                               static_cast<uint64_t>(registry->GetDynamicCount())};
        // One-frame renderers: the scene's, then the ones only this camera draws.
        const IntermediateRenderers& scene = registry->GetIntermediateRenderers();
        results.sources[kSourceIntermediateRenderers] =
            RendererSourceList{scene.GetBounds(), scene.GetCullingEntries(), static_cast<uint64_t>(scene.GetCount())};
    }
    if (const IntermediateRenderers* own = GetCameraRendererMap().Find(GetInstanceID()))
        results.sources[kSourceCameraIntermediateRenderers] =
            RendererSourceList{own->GetBounds(), own->GetCullingEntries(), static_cast<uint64_t>(own->GetCount())};
}

// Resolves the path to use now. A setting of -1 means the tier's path, or 1 without that service.
// Paths 2 and 3 fall back to 1 unless they are supported and the projection suits them; other
// values are returned unchecked. For example, 3 on an orthographic camera gives 1.
int32_t Camera::GetRenderingPath() const
{
    int32_t path = m_RenderingPath;
    if (path == -1)
        path = GetCameraServices().getTierRenderingPath != nullptr ? GetCameraServices().getTierRenderingPath() : 1;
    if (path != 2 && path != 3)
        return path;
    const bool supported =
        GetCameraServices().supportsRenderingPath != nullptr && GetCameraServices().supportsRenderingPath(path);
    if (!supported || m_Orthographic)
        return 1;
    const Matrix4x4f projection = GetProjectionMatrix();
    // A perspective camera with a custom projection can still fail here: either element being
    // nonzero is enough to fall back to 1.
    if (projection[2] != 0.0f || projection[6] != 0.0f)
        return 1;
    return path;
}

// Does nothing for results whose cull never completed, such as one stopped by a disabled camera,
// or when no render service is installed.
void Camera::Render(CullResults& results, int32_t renderFlags)
{
    // The rendering layer's render guards re-entry itself, through m_IsRendering.
    if (!results.cullingDone || GetCameraServices().render == nullptr)
        return;
    GetCameraServices().render(*this, results, renderFlags);
}
