/*
 * Manages the memory and lifetime of one culling pass's results. The source counts size the index
 * lists, culling jobs fill them, and fences tell readers when a part is ready. PrepareLightOutputs
 * clears the occlusion pointer that AllocateVisibleIndices tests, so it has to run first, and the
 * sources must be set before allocation. The destructor waits for the jobs before it frees
 * anything they may still use.
 */
#include "Runtime/Camera/CullResults.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"

// Overwrites the pointer without freeing it, so a list that holds memory must go through
// FreeIndexList first. A capacity of zero or less gives a null pointer.
void AllocateIndexList(VisibleIndexList& list, int32_t capacity)
{
    list.capacity = std::max(capacity, 0);
    list.size = 0;
    list.indices = list.capacity > 0 ? static_cast<int32_t*>(VZ_MALLOC_ALIGNED(
                                           kMemTempJobAlloc, sizeof(int32_t) * static_cast<size_t>(list.capacity), 16))
                                     : nullptr;
}

void FreeIndexList(VisibleIndexList& list)
{
    if (list.indices != nullptr)
        VZ_FREE(kMemTempJobAlloc, list.indices);
    list.indices = nullptr;
    list.size = 0;
    list.capacity = 0;
}

CullResults::CullResults()
    : useOcclusionCulling(false), occlusionVisibility(nullptr), lodMasks(nullptr), bakedShadowmaskMode(false),
      cullLights(false), cullReflectionProbes(false), stereo(false), reservedFlag(false),
      assignLightsAndProbesPerRenderer(true), renderingPath(0), requestData0(0), requestData1(0),
      replacementShader(nullptr), replacementTag(0), cullingDone(false), lodData{}, lodMaskSets{},
      lodFadeSets{}, customCullData(kMemTempJobAlloc), visibleIndicesView(nullptr), sceneRendererData(nullptr),
      extensionHandle(nullptr), reservedFloat(-1.0f), lightCullingInfo(nullptr), lightHasStrongShadows(kMemDynamicArray),
      lightIndexMap(kMemDynamicArray), reflectionProbeIndexMap(kMemDynamicArray),
      willRenderObjectRenderers(kMemTempJobAlloc), visibleReflectionProbes(kMemTempJobAlloc), sharedScene(nullptr)
{
    for (dynamic_array<BaseRenderer*>& list : rendererTypeVisible)
        list.set_memory_label(kMemTempJobAlloc);
    // The destructor frees any non-null index pointer, so the lists must start zeroed even if no
    // culling ever runs.
    std::memset(visibleIndices, 0, sizeof(visibleIndices));
    std::memset(&cullingParameters, 0, sizeof(cullingParameters));
    std::memset(sources, 0, sizeof(sources));
}

CullResults::~CullResults()
{
    SyncAllFences();
    // The filter's jobs read the index lists too.
    if (!visibilityFilterFence.IsEmpty())
        SyncFence(visibilityFilterFence);
    ReleaseRendererSceneSnapshot();
    for (VisibleIndexList& list : visibleIndices)
        FreeIndexList(list);
    for (IRenderNodeRequest* data : customCullData)
        if (data != nullptr)
            data->Release();
    customCullData.clear();
    if (lightCullingInfo != nullptr)
        VZ_DELETE(lightCullingInfo, kMemTempJobAlloc);
    lightCullingInfo = nullptr;
}

// The returned pointer is borrowed: no reference is added for the caller, so it lasts until
// ReleaseRendererSceneSnapshot or the destructor unless the caller holds one of its own. Later
// calls return the same snapshot without filling it again.
RendererSceneSnapshot* CullResults::GetOrCreateRendererSceneSnapshot()
{
    if (sharedScene != nullptr)
        return sharedScene;
    sharedScene = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
    // The node writers read the filled visible lists.
    if (!rendererCullingFence.IsEmpty())
        SyncFence(rendererCullingFence);
    sharedScene->Fill(*this);
    return sharedScene;
}

// Drops one reference and does not delete outright, so another holder can keep the snapshot alive.
// With the pointer null, the next request builds a new one.
void CullResults::ReleaseRendererSceneSnapshot()
{
    if (sharedScene != nullptr)
        sharedScene->Release();
    sharedScene = nullptr;
}

// Empty fences are skipped, so this also works for a pass that started only some of its jobs or
// none.
void CullResults::SyncAllFences()
{
    JobFence* fences[] = {&rendererCullingFence, &auxiliaryFence,   &shadowOcclusionFence, &lightCullingDoneFence,
                          &lightCullingFence,    &probeCullingFence, &probeCullingDoneFence};
    for (JobFence* fence : fences)
        if (!fence->IsEmpty())
            SyncFence(*fence);
}

// Capacity is the full source count, so a pass in which every renderer is visible still fits. The
// 64-bit counts must fit in 32 bits.
void AllocateIndexLists(VisibleIndexList lists[kRendererSourceCount], const RendererSourceList sources[kRendererSourceCount])
{
    for (int i = 0; i < kRendererSourceCount; ++i)
        AllocateIndexList(lists[i], static_cast<int32_t>(sources[i].count));
}

void CullResults::AllocateVisibleIndices()
{
    if (occlusionVisibility == nullptr)
    {
        AllocateIndexLists(visibleIndices, sources);
        return;
    }
    // Occlusion data sizes the first list itself.
    for (int i = 1; i < kRendererSourceCount; ++i)
        AllocateIndexList(visibleIndices[i], static_cast<int32_t>(sources[i].count));
}

void CullResults::PrepareLightOutputs(const void*)
{
    visibleLights.hasMainLight = false;
    visibleLights.directionalCount = visibleLights.spotCount = visibleLights.pointCount = 0;
    visibleLights.offScreenSpotCount = visibleLights.offScreenPointCount = 0;
    visibleLights.directionalShadows = visibleLights.directionalShadowmask = visibleLights.localShadowmask = false;
    occlusionVisibility = nullptr;
}

void SetCullingPlanes(CullingParameters& parameters, const LODParameters& lodParameters, uint32_t cullingMask,
                      uint64_t sceneMask, const Plane* planes, int32_t planeCount)
{
    parameters.lodParameters = lodParameters;
    // Clamped before the copy, because a negative count would become a huge size. Planes beyond
    // the maximum are dropped, which culls less, not more.
    planeCount = std::max(0, std::min(planeCount, kMaxCullingPlanes));
    std::memcpy(parameters.cullingPlanes, planes, sizeof(Plane) * static_cast<size_t>(planeCount));
    parameters.cullingPlaneCount = planeCount;
    parameters.cullingMask = cullingMask;
    parameters.sceneCullingMask = sceneMask;
    parameters.layerCull = 0;
}

// Runs the destructor and so can block until the results' jobs are finished. Results that live on
// the stack must not be passed here.
void DeleteCullResults(CullResults* results)
{
    // The scriptable render context allocates its results per frame under the job label.
    VZ_DELETE(results, kMemTempJobAlloc);
}
