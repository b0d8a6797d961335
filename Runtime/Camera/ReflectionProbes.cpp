/*
 * Keeps the registered probes, turns refresh requests into render and convolution steps, and
 * publishes boxes and records that culling and render snapshots copy. Update queues the
 * every-frame realtime probes, rebuilds the published arrays, then runs the ready immediate
 * requests and at most one time-sliced step. Steps draw through one shared hidden camera into a
 * pooled pair of render textures, and finishing a refresh blends the result into the probe's own
 * texture and hands the pair back. A mutex guards the published arrays only, while the probe list,
 * queues and pool have no lock.
 */
#include "Runtime/Camera/ReflectionProbes.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CubemapRendering.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/ReflectionProbeAnchorManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SceneLightCulling.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/TextureDecodeValues.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace
{
constexpr int32_t kProbeHideFlags = 61;
constexpr int32_t kReflectionCameraType = 16;
constexpr int32_t kActiveColorSpaceLinear = 1;
constexpr int32_t kCubeDimension = 4;
constexpr int32_t k2DDimension = 2;

ReflectionProbes* s_Manager = nullptr;
ReflectionProbesHooks s_Hooks = {};
int32_t (*s_FrameCountSource)() = nullptr;
// A count rather than a flag, so that a render nested in another leaves IsRenderingReflectionProbe
// true until the outer one ends.
int32_t s_ProbeRenderCounter = 0;

// An installed source replaces the time manager. With neither present, the frame is 0.
int32_t CurrentFrame()
{
    if (s_FrameCountSource != nullptr)
        return s_FrameCountSource();
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// Clamped to 1 through 5, so a setting of 0 still renders once and 9 renders five times. Without
// render settings there is one bounce.
int32_t ReflectionBounces()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? std::min(5, std::max(1, settings->GetReflectionBounces())) : 1;
}

bool RealtimeProbesEnabled()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    // The level list is checked before GetCurrent is called, so settings without levels count as
    // disabled.
    return quality != nullptr && !quality->GetLevels().empty() && quality->GetCurrent().realtimeReflectionProbes;
}

bool IsLinear()
{
    return GetActiveColorSpace() == kActiveColorSpaceLinear;
}

uint32_t TextureIDOrBlack(int32_t instanceID)
{
    bool substituted = false;
    Texture* texture = ReflectionProbe::GetTextureOrBlack(instanceID, substituted);
    return texture != nullptr ? texture->GetTextureID() : GetBlackCubeTextureID().m_ID;
}

// Pairs are resolved by instance ID rather than through the stored pointer. If the texture was
// destroyed elsewhere the lookup gives null, which the render steps test before drawing.
RenderTexture* PairTarget(const ReflectionProbes::RenderTargetPair& pair)
{
    return dynamic_cast<RenderTexture*>(InstanceIDToObject(pair.targetID));
}

RenderTexture* PairPartner(const ReflectionProbes::RenderTargetPair& pair)
{
    return dynamic_cast<RenderTexture*>(InstanceIDToObject(pair.partnerID));
}

// Pairs pile up in the pool as probes with different formats refresh. A scene change frees the
// idle ones, while lent pairs stay with their probes.
void OnActiveSceneChanged(RuntimeScene*, RuntimeScene*)
{
    if (s_Manager != nullptr)
        s_Manager->ReleaseFreeRenderTargetPairs();
}

void ReceiveDefaultReflection(int32_t cubemap, float intensity)
{
    if (s_Manager != nullptr)
        s_Manager->SetDefaultReflection(cubemap, intensity);
}

void CopyProbeSceneData(ReflectionProbeSceneData& out)
{
    if (s_Manager != nullptr)
        CopyReflectionProbeData(out, *s_Manager);
}

void SetSnapshotProbeSource(bool installed)
{
    // The current sources are read, changed in one member and written back, so the other snapshot
    // sources survive.
    RendererSceneSnapshotSources sources = GetRendererSceneSnapshotSources();
    sources.copyReflectionProbeSceneData = installed ? &CopyProbeSceneData : nullptr;
    SetRendererSceneSnapshotSources(sources);
}

// Raised for the duration of a probe's render.
struct ProbeRenderScope
{
    ProbeRenderScope() { ++s_ProbeRenderCounter; }
    ~ProbeRenderScope() { --s_ProbeRenderCounter; }
};

// The quality level's shadow distance replaced by the probe's while it renders.
struct ShadowDistanceScope
{
    explicit ShadowDistanceScope(float distance) : m_Quality(GetQualitySettingsPtr()), m_Saved(0.0f)
    {
        if (m_Quality == nullptr || m_Quality->GetLevels().empty())
        {
            // Clearing the pointer also tells the destructor that nothing was saved and nothing is
            // to be restored.
            m_Quality = nullptr;
            return;
        }
        m_Saved = m_Quality->GetShadowDistance();
        m_Quality->SetShadowDistance(distance);
    }
    ~ShadowDistanceScope()
    {
        if (m_Quality != nullptr)
            m_Quality->SetShadowDistance(m_Saved);
    }
    QualitySettings* m_Quality;
    float m_Saved;
};

// Clamps each channel and rounds it to the nearest of 256 levels: 0.5 becomes 128 / 255, about
// 0.502, and 1.7 becomes 1. Alpha is forced to 1 whatever the colour holds.
ColorRGBAf QuantizedBackground(const ColorRGBAf& color)
{
    auto channel = [](float v)
    {
        v = std::min(1.0f, std::max(0.0f, v));
        return static_cast<float>(static_cast<int32_t>(v * 255.0f + 0.5f)) / 255.0f;
    };
    return ColorRGBAf(channel(color.r), channel(color.g), channel(color.b), 1.0f);
}

// Sets what cube and planar renders have in common. The shared camera carries values over from the
// previous probe, so each refresh has to apply these again before rendering.
void SetUpProbeCamera(Camera& camera, const ReflectionProbe& probe)
{
    camera.SetBackgroundColor(QuantizedBackground(probe.GetBackgroundColor()));
    camera.SetNear(probe.GetNearClip());
    camera.SetFar(probe.GetFarClip());
    camera.SetClearFlags(static_cast<int32_t>(probe.GetClearFlags()));
    camera.SetCullingMask(probe.GetCullingMask());
}
} // namespace

void SetReflectionProbesHooks(const ReflectionProbesHooks& hooks)
{
    s_Hooks = hooks;
}

const ReflectionProbesHooks& GetReflectionProbesHooks()
{
    return s_Hooks;
}

void SetReflectionProbesFrameCountSource(int32_t (*frameCount)())
{
    s_FrameCountSource = frameCount;
}

bool IsRenderingReflectionProbe()
{
    return s_ProbeRenderCounter > 0;
}

ReflectionProbes* GetReflectionProbesPtr()
{
    return s_Manager;
}

// Dereferences the manager unchecked, so it may be called only between CreateReflectionProbes and
// DestroyReflectionProbes. Use GetReflectionProbesPtr where the manager may be absent.
ReflectionProbes& GetReflectionProbes()
{
    return *s_Manager;
}

// The anchor's own cube probe, once the manager has registered it, is the renderer's probe. The anchor
// manager asks this on the main thread and caches the answer for the render-node jobs.
static bool AnchorCubeProbe(int32_t anchorInstanceID, int16_t& managerIndex, int16_t& importance)
{
    Object* object = InstanceIDToObject(anchorInstanceID);
    // The ID names a transform, not a game object. Any other kind of object counts as having no
    // probe.
    Transform* anchor = object != nullptr && object->Is<Transform>() ? static_cast<Transform*>(object) : nullptr;
    GameObject* gameObject = anchor != nullptr ? anchor->GetGameObjectPtr() : nullptr;
    const ReflectionProbe* probe = gameObject != nullptr ? gameObject->QueryComponent<ReflectionProbe>() : nullptr;
    // Planar probes have no slot in the culling arrays, and a cube probe has index -1 until a
    // rebuild assigns one. Neither can be reported, because the caller uses the index to find a
    // record.
    if (probe == nullptr || probe->GetProbeType() != ReflectionProbe::kTypeCube || probe->GetManagerIndex() == -1)
        return false;
    managerIndex = static_cast<int16_t>(probe->GetManagerIndex());
    importance = probe->GetImportance();
    return true;
}

void CreateReflectionProbes()
{
    if (s_Manager != nullptr)
        return;
    // The manager exists before the callbacks and sources below are installed, so a call that
    // arrives through them finds it.
    s_Manager = new ReflectionProbes();
    CreateReflectionProbeAnchorManager();
    ReflectionProbeAnchorManager::SetCubeProbeQuery(&AnchorCubeProbe);
    GetGlobalCallbacks().activeSceneChanged.Register(&OnActiveSceneChanged);
    SetReflectionProbeCullingSource(&CopyProbeSceneData);
    SetSnapshotProbeSource(true);
    SetDefaultReflectionReceiver(&ReceiveDefaultReflection);
}

void DestroyReflectionProbes()
{
    if (s_Manager == nullptr)
        return;
    // The receiver, sources and callbacks are detached before the manager is deleted, so none of
    // them can reach it during its destruction.
    SetDefaultReflectionReceiver(nullptr);
    SetSnapshotProbeSource(false);
    SetReflectionProbeCullingSource(nullptr);
    GetGlobalCallbacks().activeSceneChanged.Unregister(&OnActiveSceneChanged);
    ReflectionProbeAnchorManager::SetCubeProbeQuery(nullptr);
    DestroyReflectionProbeAnchorManager();
    delete s_Manager;
    s_Manager = nullptr;
}

bool TickRealtimeReflectionSystem()
{
    bool result = false;
    // The hook returns whether it handled the tick and puts the outcome in result. An unhandled
    // tick reports false whatever result holds.
    if (s_Hooks.tickManagedReflectionSystem == nullptr || !s_Hooks.tickManagedReflectionSystem(result))
        return false;
    return result;
}

void MakeProbeRenderInfo(CameraRenderInfo& out, const ReflectionProbe& probe, const Matrix4x4f& matrix)
{
    Transform* transform = probe.GetGameObject().QueryComponent<Transform>();
    out.cameraType = 1;
    out.matrix = matrix;
    // The box offset moves the probe's box, not where it renders from.
    out.position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    out.rotation = transform != nullptr ? transform->GetRotation() : Quaternionf(0, 0, 0, 1);
    // Translation only: a probe at (1, 2, 3) gives an offset of (-1, -2, -3). The probe's rotation
    // is reported separately and does not enter this matrix.
    out.worldToCamera.SetTranslate(-out.position);
    // Ninety degrees at aspect 1 is the view of exactly one cube face.
    out.projection.SetPerspective(90.0f, 1.0f, probe.GetNearClip(), probe.GetFarClip());
    out.fieldOfView = 90.0f;
    out.nearClip = probe.GetNearClip();
    out.farClip = probe.GetFarClip();
    out.orthographic = false;
    out.isReflectionProbe = true;
}

void CopyReflectionProbeData(ReflectionProbeSceneData& destination, const ReflectionProbes& manager)
{
    manager.CopyCullingArrays(destination.boxes, destination.records, destination.defaults);
}

bool TickBuiltinReflectionSystem(bool& result)
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    // The result is true only when this tick completed a time-sliced refresh. The function's own
    // return value says that the tick was handled, even without a manager.
    result = manager != nullptr && manager->Update();
    return true;
}

ReflectionProbes::ReflectionProbes()
    : m_DefaultReflection(0), m_DefaultReflectionIntensity(1.0f), m_BakingCamera(0), m_Accepting(true)
{
    // Until the first rebuild, a copy of the default records reads as zeros instead of
    // uninitialised memory.
    std::memset(m_DefaultRecords, 0, sizeof(m_DefaultRecords));
}

ReflectionProbes::~ReflectionProbes()
{
    ReleaseFreeRenderTargetPairs();
    // Pairs still lent belong to probes that outlive the manager only at shutdown.
    for (RenderTargetPair* pair : m_Pairs)
    {
        // Registered probes that still hold this pair let go of it before it is deleted, so they
        // are not left with a dangling pointer.
        for (ReflectionProbe* probe : m_Probes)
            if (probe->GetRenderTargetPair() == pair)
                probe->SetRenderTargetPair(nullptr);
        delete pair;
    }
    m_Pairs.clear();
}

void ReflectionProbes::AddProbe(ReflectionProbe& probe)
{
    // A probe added twice would get two slots in the culling arrays, so a repeat is ignored.
    if (!IsRegistered(probe))
        m_Probes.push_back(&probe);
}

void ReflectionProbes::RemoveProbe(ReflectionProbe& probe)
{
    std::vector<ReflectionProbe*>::iterator found = std::find(m_Probes.begin(), m_Probes.end(), &probe);
    if (found == m_Probes.end())
        return;
    *found = m_Probes.back();
    // The last probe fills the gap, so removal changes the list order. Published records and
    // manager indices keep the old layout until the next RebuildCullingArrays, and queued requests
    // are left to DropRequests.
    m_Probes.pop_back();
}

bool ReflectionProbes::IsRegistered(const ReflectionProbe& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

// Both queues hold raw probe pointers. A probe must be taken out of them before it is destroyed,
// or a later ProcessRequests would dereference freed memory.
void ReflectionProbes::DropRequests(const ReflectionProbe& probe)
{
    m_ImmediateRequests.erase(std::remove_if(m_ImmediateRequests.begin(), m_ImmediateRequests.end(),
                                             [&](const Request& r) { return r.probe == &probe; }),
                              m_ImmediateRequests.end());
    m_TimeSlicedRequests.erase(std::remove_if(m_TimeSlicedRequests.begin(), m_TimeSlicedRequests.end(),
                                              [&](const Request& r) { return r.probe == &probe; }),
                               m_TimeSlicedRequests.end());
}

bool ReflectionProbes::Update()
{
    // Requests may unregister probes: walk a copy.
    const std::vector<ReflectionProbe*> probes = m_Probes;
    for (ReflectionProbe* probe : probes)
        if (probe->GetMode() == ReflectionProbe::kModeRealtime &&
            probe->GetRefreshMode() == ReflectionProbe::kRefreshEveryFrame)
            RequestRefresh(*probe, probe->GetTimeSlicingMode(), false);
    // Rebuilding comes before processing, so that this tick's renders work with current boxes and
    // records and newly added cube probes already have a manager index.
    RebuildCullingArrays();
    return ProcessRequests();
}

int32_t ReflectionProbes::RequestRefresh(ReflectionProbe& probe, int32_t timeSlicingMode, bool force)
{
    if (!IsRegistered(probe))
    {
        WarningStringObject("Attempting to update a disabled Reflection Probe. Action will be ignored.",
                            probe.GetInstanceID());
        return probe.GetLastRenderID();
    }
    // A pending probe already has its refresh queued. The caller gets the ID of that earlier
    // request, and only force goes past this point.
    if (probe.IsPending() && !force)
        return probe.GetLastRenderID();
    probe.SetPending(false);
    probe.SetDirty(true);
    switch (timeSlicingMode)
    {
    case kNoTimeSlicing:
        ScheduleStep(kStepFullRefresh, probe, kAllFaces);
        break;
    case kIndividualFaces:
        // One step per face, with masks 1, 2, 4 and so on. Six faces and the two convolution steps
        // make eight steps, and at one step per tick the refresh spans at least eight ticks.
        for (int32_t face = 0; face < kCubeFaceCount; ++face)
            ScheduleStep(kStepRenderFaces, probe, 1 << face);
        ScheduleStep(kStepConvolveFirstMip, probe, kAllFaces);
        ScheduleStep(kStepConvolveRestAndFinish, probe, kAllFaces);
        probe.SetPending(true);
        break;
    default:
        // All faces are drawn in one step and the two convolution steps follow, so this refresh
        // takes three ticks when nothing else is queued.
        ScheduleStep(kStepRenderFaces, probe, kAllFaces);
        ScheduleStep(kStepConvolveFirstMip, probe, kAllFaces);
        ScheduleStep(kStepConvolveRestAndFinish, probe, kAllFaces);
        probe.SetPending(true);
        break;
    }
    // The ID is the frame number, so requests made in the same frame share it.
    const int32_t id = CurrentFrame();
    probe.SetLastRenderID(id);
    return id;
}

void ReflectionProbes::ScheduleStep(int32_t stepKind, ReflectionProbe& probe, int32_t faceMask)
{
    if (!IsRegistered(probe))
        return;
    // Closed while ProcessRequests runs. Code called from inside a probe render could otherwise
    // add requests to the queues being walked and make probes render each other without end.
    if (!m_Accepting)
    {
        const GameObject* gameObject = probe.GetGameObjectPtr();
        WarningString(FormatString("Reflection Probe '%s' cannot schedule a refresh at this point. Recursive rendering "
                                   "has been detected.",
                                   gameObject != nullptr ? gameObject->GetName() : "")
                          .c_str());
        return;
    }
    if (stepKind != kStepFullRefresh)
    {
        // Steps must run in the order they were queued: faces, first convolution, then the rest.
        // Nothing is merged here, so a forced repeat adds its steps behind the earlier ones.
        m_TimeSlicedRequests.push_back(Request{&probe, faceMask, stepKind});
        return;
    }
    // A full refresh covers everything, so one per probe is enough in the immediate queue.
    for (const Request& request : m_ImmediateRequests)
        if (request.probe == &probe && request.stepKind == kStepFullRefresh)
            return;
    m_ImmediateRequests.push_back(Request{&probe, faceMask, stepKind});
    probe.SetPending(true);
}

bool ReflectionProbes::ProcessRequests()
{
    // Requests stay queued while realtime probes are switched off, and are picked up once the
    // quality level enables them.
    if (!RealtimeProbesEnabled())
        return false;
    m_Accepting = false;
    // Without the hook, lighting counts as ready and on-awake probes are not held back.
    const bool giReady = s_Hooks.isGILightingReady == nullptr || s_Hooks.isGILightingReady();
    for (size_t i = 0; i < m_ImmediateRequests.size();)
    {
        const Request request = m_ImmediateRequests[i];
        if (request.probe->GetRefreshMode() == ReflectionProbe::kRefreshOnAwake && !giReady)
        {
            // A held request keeps its place and is looked at again on the next call. The index
            // moves only here, since erasing already brings the next request to position i.
            ++i;
            continue;
        }
        // The request was copied and leaves the queue before it runs, so the render cannot
        // invalidate it and it is not run twice.
        m_ImmediateRequests.erase(m_ImmediateRequests.begin() + static_cast<std::ptrdiff_t>(i));
        ExecuteRequest(request);
        GetGfxDevice().Flush();
    }
    bool finished = false;
    // One sliced step per call, taken from a queue shared by all probes. If two probes queue eight
    // steps each, the first finishes on the eighth call and the second on the sixteenth.
    if (!m_TimeSlicedRequests.empty())
    {
        const Request request = m_TimeSlicedRequests.front();
        m_TimeSlicedRequests.pop_front();
        ExecuteRequest(request);
        finished = request.stepKind == kStepConvolveRestAndFinish;
    }
    m_Accepting = true;
    return finished;
}

void ReflectionProbes::ExecuteRequest(const Request& request)
{
    ReflectionProbe& probe = *request.probe;
    switch (request.stepKind)
    {
    case kStepRenderFaces:
        RenderFaces(probe, request.faceMask);
        break;
    case kStepConvolveFirstMip:
        ConvolveFirstMip(probe, request.faceMask);
        break;
    case kStepConvolveRestAndFinish:
        ConvolveRestAndFinish(probe);
        break;
    case kStepFullRefresh:
    {
        // Each bounce is a complete refresh, and finishing one updates the probe's published
        // record before the next starts. Three bounces therefore render all faces three times. The
        // pair returned after one bounce is free again and can be borrowed for the next.
        const int32_t bounces = ReflectionBounces();
        for (int32_t bounce = 0; bounce < bounces; ++bounce)
        {
            RenderFaces(probe, kAllFaces);
            ConvolveFirstMip(probe, kAllFaces);
            ConvolveRestAndFinish(probe);
        }
        break;
    }
    default:
        break;
    }
}

void ReflectionProbes::BlackenProbeRecords()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Only the texture and its decode values change. Boxes, importance and the other fields stay,
    // as do the default reflection records, which are not touched here.
    const Vector4f decode = GetTextureDecodeValues(0, IsLinear());
    for (ReflectionProbeRecord& record : m_Records)
    {
        record.textureID = GetBlackCubeTextureID().m_ID;
        record.hdrDecodeValues = decode;
    }
}

void ReflectionProbes::RenderFaces(ReflectionProbe& probe, int32_t faceMask)
{
    // With a single bounce, probes must not appear in each other's reflections, so their textures
    // are black during the render. More bounces need the earlier results and leave the records
    // alone.
    const bool blacken = ReflectionBounces() == 1;
    if (blacken)
        BlackenProbeRecords();
    // The pair stays with the probe between sliced steps, because later faces and the convolution
    // build on what earlier steps drew. It is borrowed only when the probe holds none.
    RenderTargetPair* pair = probe.GetRenderTargetPair();
    if (pair == nullptr)
        pair = BorrowRenderTargetPair(probe);
    if (pair != nullptr && PairTarget(*pair) != nullptr)
    {
        if (probe.GetProbeType() == ReflectionProbe::kTypeCube)
            RenderCubeProbe(probe, *PairTarget(*pair), faceMask);
        else
            RenderPlanarProbe(probe, *PairTarget(*pair));
    }
    if (blacken)
        RebuildCullingArrays();
}

void ReflectionProbes::ConvolveFirstMip(ReflectionProbe& probe, int32_t faceMask)
{
    RenderTargetPair* pair = probe.GetRenderTargetPair();
    if (pair == nullptr)
        pair = BorrowRenderTargetPair(probe);
    // Without a mip chain there is nothing to convolve into. The step then does nothing and the
    // refresh still goes on to its end.
    if (pair != nullptr && PairTarget(*pair) != nullptr && PairTarget(*pair)->HasMipMap())
        CubemapConvolve(PairTarget(*pair), PairPartner(*pair), 1, faceMask, 1, 1, false);
}

void ReflectionProbes::ConvolveRestAndFinish(ReflectionProbe& probe)
{
    RenderTargetPair* pair = probe.GetRenderTargetPair();
    if (pair == nullptr)
        pair = BorrowRenderTargetPair(probe);
    if (pair != nullptr && PairTarget(*pair) != nullptr && PairTarget(*pair)->HasMipMap())
        CubemapConvolve(PairTarget(*pair), PairPartner(*pair), 1, kAllFaces, 2, -1, true);
    // Called even when the convolution was skipped or the target is gone, since this is what
    // clears the pending state. Otherwise unforced requests for the probe would be refused from
    // then on.
    FinishRefresh(probe);
}

void ReflectionProbes::FinishRefresh(ReflectionProbe& probe)
{
    RenderTargetPair* pair = probe.GetRenderTargetPair();
    RenderTexture* realtime = probe.GetRealtimeTexture();
    // The probe's own texture is made on its first finished refresh and reused later. The pooled
    // pair cannot take its place, as other probes will draw over it.
    if (realtime == nullptr)
    {
        realtime = CreateProbeRenderTexture(probe, GetGraphicsCaps().hasMipmappedRenderTextures);
        probe.SetRealtimeTexture(realtime);
    }
    if (pair != nullptr && PairTarget(*pair) != nullptr && realtime != nullptr)
        CubemapBlend(PairTarget(*pair), PairTarget(*pair), realtime, 1.0f);
    probe.IncrementRealtimeUpdateCount();
    probe.SetRendered(true);
    probe.SetPending(false);
    probe.SetLastFinishFrame(CurrentFrame());
    // Runs after the realtime texture is set, so that the record is written from the probe's new
    // state without waiting for the next rebuild.
    UpdateProbeRecord(probe, false);
    probe.SetDirty(false);
    // Comes last, after the blend has read the target: once returned, the pair can be lent to
    // another probe.
    probe.ReturnRenderTargetPair();
}

Camera* ReflectionProbes::GetReflectionProbesCamera()
{
    // The camera is remembered by instance ID, so one that was destroyed is noticed here and a new
    // one is made.
    if (Camera* camera = dynamic_cast<Camera*>(InstanceIDToObject(m_BakingCamera)))
        return camera;
    GameObject& gameObject = CreateGameObjectWithHideFlags("Reflection Probes Camera", true, kProbeHideFlags,
                                                           "Transform", "Camera", nullptr);
    Camera* camera = gameObject.QueryComponent<Camera>();
    if (camera == nullptr)
        return nullptr;
    m_BakingCamera = camera->GetInstanceID();
    // Disabled, so it takes no part in normal camera rendering and draws only when a probe step
    // asks it to.
    camera->SetEnabled(false);
    camera->SetCameraType(kReflectionCameraType);
    return camera;
}

void ReflectionProbes::RenderCubeProbe(ReflectionProbe& probe, RenderTexture& target, int32_t faceMask)
{
    // Colour is discarded only when every face is about to be drawn. A step for a single face must
    // keep the faces that earlier steps put into the same target.
    target.DiscardContents(faceMask == kAllFaces, true);
    Camera* camera = GetReflectionProbesCamera();
    if (camera == nullptr)
        return;
    Transform* cameraTransform = camera->GetGameObject().QueryComponent<Transform>();
    Transform* probeTransform = probe.GetGameObject().QueryComponent<Transform>();
    if (cameraTransform != nullptr)
        cameraTransform->SetRotation(Quaternionf::identity());
    camera->SetUseOcclusionCulling(probe.GetUseOcclusionCulling());
    camera->SetAllowHDR(IsProbeHDRRenderTextureFormat(target.GetDesc().colorFormat));
    ProbeRenderScope rendering;
    // The box offset moves only the box of influence, not where the probe sees from.
    if (cameraTransform != nullptr && probeTransform != nullptr)
        cameraTransform->SetPosition(probeTransform->GetPosition());
    // Lives until the end of the method, so the probe's shadow distance is in force during
    // RenderToCubemap and the saved one returns afterwards.
    ShadowDistanceScope shadows(probe.GetShadowDistance());
    SetUpProbeCamera(*camera, probe);
    camera->SetAspect(1.0f);
    camera->RenderToCubemap(&target, faceMask);
}

void ReflectionProbes::RenderPlanarProbe(ReflectionProbe& probe, RenderTexture& target)
{
    Camera* camera = GetReflectionProbesCamera();
    Transform* probeTransform = probe.GetGameObject().QueryComponent<Transform>();
    if (camera == nullptr || probeTransform == nullptr)
        return;
    Transform* cameraTransform = camera->GetGameObject().QueryComponent<Transform>();
    const Matrix4x4f matrix = probeTransform->GetLocalToWorldMatrix();
    // The matrix is stored by columns: elements 12 to 14 are the position, 8 to 10 the z axis and
    // 4 to 6 the y axis. The axes still carry the transform's scale.
    const Vector3f position(matrix[12], matrix[13], matrix[14]);
    const Vector3f zAxis(matrix[8], matrix[9], matrix[10]);
    const Vector3f yAxis(matrix[4], matrix[5], matrix[6]);
    if (cameraTransform != nullptr)
    {
        // Moves the camera out by the near distance and looks back along -z, which puts the near
        // plane on the probe. At unit scale, position (0, 0, 5), z axis (0, 0, 1) and near 0.3
        // place the camera at z 5.3 and its near plane at z 5.
        cameraTransform->SetPosition(position + zAxis * probe.GetNearClip());
        Quaternionf rotation = Quaternionf::identity();
        LookRotationToQuaternion(-zAxis, -yAxis, rotation);
        cameraTransform->SetRotation(rotation);
    }
    ProbeRenderScope rendering;
    ShadowDistanceScope shadows(probe.GetShadowDistance());
    SetUpProbeCamera(*camera, probe);
    camera->SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 1.0f, 1.0f});
    camera->SetOrthographic(true);
    const Vector3f scale = probeTransform->GetWorldScaleLossy();
    // Orthographic size is half the view's height. Scale x 4 and y 2 give size 2 and aspect 2, so
    // half the width is 4. The 0.01 floor keeps a flattened transform from causing a division by
    // zero.
    const float size = std::max(scale.y, 0.01f);
    camera->SetOrthographicSize(size);
    camera->SetAspect(std::max(scale.x, 0.01f) / size);
    camera->SetUseOcclusionCulling(probe.GetUseOcclusionCulling());
    // The camera is shared by all probes, so its previous target is put back after the render.
    Object* savedTarget = camera->GetTargetTexture();
    camera->SetTargetTexture(&target);
    camera->StandaloneRender(Camera::kRenderFlagWhenDisabled, nullptr, 0);
    camera->SetTargetTexture(savedTarget);
}

// Fills the whole record from the probe's present state. It takes no lock: both callers already
// hold m_Mutex, and locking again here would deadlock.
void ReflectionProbes::WriteProbeRecord(ReflectionProbe& probe, ReflectionProbeRecord& record) const
{
    const int32_t texture = probe.GetTexture();
    record.textureID = TextureIDOrBlack(texture);
    record.hdrDecodeValues = probe.GetHDRDecodeValues();
    record.boxOffset = probe.GetBoxOffset();
    record.blendDistance = probe.GetBlendDistance();
    Transform* transform = probe.GetGameObject().QueryComponent<Transform>();
    record.localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
    record.importance = probe.GetImportance();
    // An ID whose object cannot be found is stored as 0, so readers never see the ID of a missing
    // texture.
    record.textureInstanceID = InstanceIDToObject(texture) != nullptr ? texture : 0;
    record.boxProjection = probe.GetBoxProjection() ? 1 : 0;
    record.anchorTracked = s_Hooks.isAnchorTracked != nullptr && s_Hooks.isAnchorTracked(probe) ? 1 : 0;
    record.probeInstanceID = probe.GetInstanceID();
    record.sceneHandle = GetRootSceneHandle(probe.GetGameObject());
    record.cullingMask = probe.GetCullingMask();
}

void ReflectionProbes::UpdateProbeRecord(ReflectionProbe& probe, bool textureOnly)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const int32_t index = probe.GetManagerIndex();
    // A probe may have no slot, or an index left from a longer list. Either way nothing is
    // written, and the next rebuild supplies the record if the probe is a registered cube probe.
    if (index < 0 || static_cast<size_t>(index) >= m_Records.size())
        return;
    ReflectionProbeRecord& record = m_Records[static_cast<size_t>(index)];
    if (!textureOnly)
    {
        WriteProbeRecord(probe, record);
        return;
    }
    // The short path leaves the transform, box settings and importance as they were and refreshes
    // only the texture, its decode values and its ID.
    const int32_t texture = probe.GetTexture();
    record.textureID = TextureIDOrBlack(texture);
    record.hdrDecodeValues =
        InstanceIDToObject(texture) != nullptr ? probe.GetHDRDecodeValues() : GetTextureDecodeValues(0, IsLinear());
    record.textureInstanceID = InstanceIDToObject(texture) != nullptr ? texture : 0;
}

// Called with m_Mutex held. A missing default texture becomes the black cube, with usage 0 for the
// decode values.
void ReflectionProbes::RebuildDefaultRecords()
{
    ReflectionProbeDefaultRecord record = {};
    record.center = Vector3f(0.0f, 0.0f, 0.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinite half extents put every finite point inside the default box.
    record.extents = Vector3f(infinity, infinity, infinity);
    const Texture* texture = dynamic_cast<Texture*>(InstanceIDToObject(m_DefaultReflection));
    record.textureID = texture != nullptr ? texture->GetTextureID() : GetBlackCubeTextureID().m_ID;
    const bool linear = IsLinear();
    const int32_t usage = texture != nullptr ? texture->GetUsageMode() : 0;
    const bool sRGB = linear && texture != nullptr && texture->GetColorSpace() == kActiveColorSpaceLinear;
    record.hdrDecodeValues = GetTextureDecodeValuesWithIntensity(usage, sRGB, linear, m_DefaultReflectionIntensity);
    m_DefaultRecords[0] = record;
    m_DefaultRecords[1] = record;
}

void ReflectionProbes::RebuildCullingArrays()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Boxes and records are parallel arrays, and a probe's manager index addresses both. They are
    // cleared and filled under one lock, so a copy never catches them at different lengths.
    m_Boxes.clear();
    m_Records.clear();
    m_Boxes.reserve(m_Probes.size());
    m_Records.reserve(m_Probes.size());
    RebuildDefaultRecords();
    for (ReflectionProbe* probe : m_Probes)
    {
        if (probe->GetProbeType() != ReflectionProbe::kTypeCube)
            continue;
        // The index is the slot about to be filled. Planar probes take none, so a list of cube,
        // planar, cube gives its cubes 0 and 1.
        probe->SetManagerIndex(static_cast<int32_t>(m_Boxes.size()));
        m_Boxes.push_back(ReflectionProbeBox{probe->GetBoxCenter(), probe->GetBoxExtents()});
        ReflectionProbeRecord record;
        WriteProbeRecord(*probe, record);
        m_Records.push_back(record);
    }
}

void ReflectionProbes::CopyCullingArrays(std::vector<ReflectionProbeBox>& boxes,
                                         std::vector<ReflectionProbeRecord>& records,
                                         ReflectionProbeDefaultRecord defaults[2]) const
{
    // One lock covers all the copies, so boxes, records and defaults come from the same rebuild.
    // The caller's vectors can then be read without locking.
    std::lock_guard<std::mutex> lock(m_Mutex);
    boxes = m_Boxes;
    records = m_Records;
    defaults[0] = m_DefaultRecords[0];
    defaults[1] = m_DefaultRecords[1];
}

void ReflectionProbes::SetDefaultReflection(int32_t textureInstanceID, float intensity)
{
    m_DefaultReflection = textureInstanceID;
    m_DefaultReflectionIntensity = intensity;
    // The rebuild applies the new texture and intensity at once. The hook is told afterwards, when
    // the published defaults already match.
    RebuildCullingArrays();
    if (s_Hooks.callSetDefaultReflection != nullptr)
        s_Hooks.callSetDefaultReflection(textureInstanceID);
}

// Probes with equal keys can share pooled textures, so the key covers what decides their format:
// type, resolution, HDR, colour space and sRGB. The resolution is hashed as set on the probe,
// before CreateProbeRenderTexture clamps it.
Hash128 ReflectionProbes::ComputePairKey(const ReflectionProbe& probe)
{
    const int32_t type = probe.GetProbeType();
    const int32_t resolution = probe.GetResolution();
    const uint8_t hdr = ReflectionProbeUsesHDR(probe) ? 1 : 0;
    const int32_t colorSpace = GetActiveColorSpace();
    const uint8_t sRGB = colorSpace == kActiveColorSpaceLinear && hdr == 0 ? 1 : 0;
    // Fields are packed by hand at offsets 0, 4, 8, 9 and 13, which makes 14 bytes. Hashing a
    // struct instead could take in padding bytes with arbitrary values and give equal probes
    // different keys.
    uint8_t bytes[14];
    std::memcpy(bytes + 0, &type, 4);
    std::memcpy(bytes + 4, &resolution, 4);
    bytes[8] = hdr;
    std::memcpy(bytes + 9, &colorSpace, 4);
    bytes[13] = sRGB;
    Hash128 key;
    SpookyHash128(bytes, sizeof(bytes), key);
    return key;
}

ReflectionProbes::RenderTargetPair* ReflectionProbes::BorrowRenderTargetPair(ReflectionProbe& probe)
{
    const Hash128 key = ComputePairKey(probe);
    for (RenderTargetPair* pair : m_Pairs)
    {
        if (pair->free && pair->key == key)
        {
            pair->free = false;
            probe.SetRenderTargetPair(pair);
            return pair;
        }
    }
    // No free pair matches, so the pool grows by one. Pairs already lent are never shared, even
    // when their key is equal.
    const bool mips = GetGraphicsCaps().hasMipmappedRenderTextures;
    RenderTexture* target = CreateProbeRenderTexture(probe, mips);
    RenderTexture* partner = CreateProbeRenderTexture(probe, mips);
    RenderTargetPair* pair =
        new RenderTargetPair{key, false, target, partner, true, target->GetInstanceID(), partner->GetInstanceID()};
    m_Pairs.push_back(pair);
    probe.SetRenderTargetPair(pair);
    return pair;
}

void ReflectionProbes::ReturnRenderTargetPair(RenderTargetPair* pair)
{
    // The textures stay in the pool for the next probe with the same key, until
    // ReleaseFreeRenderTargetPairs runs.
    if (pair != nullptr)
        pair->free = true;
}

void ReflectionProbes::ReleaseFreeRenderTargetPairs()
{
    for (size_t i = 0; i < m_Pairs.size();)
    {
        RenderTargetPair* pair = m_Pairs[i];
        if (!pair->free)
        {
            ++i;
            continue;
        }
        if (pair->ownsTextures)
        {
            // Looking the textures up by ID copes with one that was already destroyed: it is
            // simply skipped.
            if (Object* target = InstanceIDToObject(pair->targetID))
                DestroySingleObject(target);
            if (Object* partner = InstanceIDToObject(pair->partnerID))
                DestroySingleObject(partner);
        }
        delete pair;
        // The index stays put, because the next pair has moved into this position.
        m_Pairs.erase(m_Pairs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

RenderTexture* ReflectionProbes::CreateProbeRenderTexture(ReflectionProbe& probe, bool mipMaps)
{
    const GameObject* gameObject = probe.GetGameObjectPtr();
    const char* name = gameObject != nullptr ? gameObject->GetName() : "";
    // Only this local size is clamped. The probe keeps its own setting, so the warning comes again
    // each time a texture is made for it.
    int32_t size = probe.GetResolution();
    if (size < kMinCubemapResolution)
    {
        WarningStringObject(
            FormatString("The minimum cubemap resolution is %d. The reflection probe '%s' will use this "
                         "resolution instead when baking the cubemap.",
                         kMinCubemapResolution, name)
                .c_str(),
            probe.GetInstanceID());
        size = kMinCubemapResolution;
    }
    else if (size > kMaxCubemapResolution)
    {
        WarningStringObject(
            FormatString("The maximum cubemap resolution is %d. The reflection probe '%s' will use this "
                         "resolution instead when baking the cubemap.",
                         kMaxCubemapResolution, name)
                .c_str(),
            probe.GetInstanceID());
        size = kMaxCubemapResolution;
    }
    const bool hdr = ReflectionProbeUsesHDR(probe);
    RenderTexture* texture = static_cast<RenderTexture*>(
        Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
    // The object is built in code instead of being loaded, so its fields are set to defaults
    // first. Size, format and the other settings must be in place before Create allocates the
    // surface from them.
    texture->ResetFields();
    texture->SetHideFlags(kProbeHideFlags);
    texture->SetName(name);
    texture->SetWidth(size);
    texture->SetHeight(size);
    texture->SetColorFormat(hdr ? GetProbeHDRRenderTextureFormat() : GetProbeLDRRenderTextureFormat());
    texture->SetDepthFormat(0);
    texture->SetDimension(probe.GetProbeType() == ReflectionProbe::kTypeCube ? kCubeDimension : k2DDimension);
    // The same condition as the sRGB byte in ComputePairKey, so a pair found by key also matches
    // in this respect. HDR targets take no sRGB conversion.
    texture->SetSRGBReadWrite(!hdr && IsLinear());
    texture->SetMipMap(mipMaps);
    // The convolution steps fill the lower mips themselves, and automatic generation would
    // overwrite them with plain downsampled ones.
    texture->SetAutoGenerateMips(false);
    if (mipMaps)
        texture->SetFilterMode(2);
    texture->SetAnisoLevel(0);
    texture->Create();
    texture->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    return texture;
}
