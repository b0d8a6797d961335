#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingListFilters.h"
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Camera/PerNodeLightCulling.h"
#include "Runtime/Camera/VisibleIndexList.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/Camera/RendererEntry.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/DynamicArray.h"

class BaseRenderer;
class IRenderNodeRequest;
class RendererRegistry;
class RendererSceneSnapshot;
class Object;
struct LightCullingInfo;

// One renderer input of a culling pass: bounds and entries in step.
struct RendererSourceList
{
    const AABB* bounds;
    const RendererEntry* nodes;
    uint64_t count;
};

enum RendererSource
{
    kSourceStaticOccluded = 0, // static renderers covered by occlusion data: always empty here
    kSourceSceneRenderers,
    kSourceIntermediateRenderers,
    kSourceCameraIntermediateRenderers,
    kSourceExtensionA, // reserved for a culling extension; empty here
    kSourceExtensionB,
    kRendererSourceCount
};

constexpr int kRendererTypeVisibleCount = 14;

// Fills the list with room for capacity indices; size 0.
void AllocateIndexList(VisibleIndexList& list, int32_t capacity);
// The same for the six lists of a pass, each with room for every entry of its source.
void AllocateIndexLists(VisibleIndexList lists[kRendererSourceCount], const RendererSourceList sources[kRendererSourceCount]);
void FreeIndexList(VisibleIndexList& list);

// The results of one culling pass: filled by the camera's culling entry, read by its rendering, and
// destroyed with the caller's stack frame. Readers of a part wait for the fence named for it first.
// Objects handed to DeleteCullResults are allocated under TempJobAlloc.
class CullResults
{
public:
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // Waits for and clears every fence but the visibility filter's, in a fixed order.
    void SyncAllFences();
    // Index-list memory for sources 1 to 5, and for source 0 when there is no occlusion visibility.
    void AllocateVisibleIndices();
    // First of the culling entry: the visible lights' main-light choice and counts cleared. This
    // system has no occlusion data, so there is never an occlusion visibility to keep.
    void PrepareLightOutputs(const void* occlusionData);

    JobFence auxiliaryFence;
    JobFence rendererCullingFence;
    JobFence lightCullingDoneFence;
    JobFence lightCullingFence;
    VisibleIndexList visibleIndices[kRendererSourceCount];
    bool useOcclusionCulling;
    void* occlusionVisibility;
    JobFence visibilityFilterFence;
    JobFence probeCullingDoneFence;
    JobFence probeCullingFence;
    CullingParameters cullingParameters;
    RendererSourceList sources[kRendererSourceCount];
    const LODOutput* lodMasks;
    bool bakedShadowmaskMode;
    bool cullLights;
    bool cullReflectionProbes;
    bool stereo;
    bool reservedFlag;
    bool assignLightsAndProbesPerRenderer;
    int32_t renderingPath;
    uint64_t requestData0;
    uint32_t requestData1;
    JobFence shadowOcclusionFence;
    Object* replacementShader;
    int32_t replacementTag;
    // Set when the culling entry has finished; rendering does nothing with results without it.
    bool cullingDone;
    // The camera's LOD selection when the LOD group manager made it (lodMasks then points here).
    LODOutput lodData;
    const uint8_t* lodMaskSets[1];
    const float* lodFadeSets[1];
    // Objects that add their own nodes after the renderers' (a rendering module's); the results call
    // Release on each when they end.
    dynamic_array<IRenderNodeRequest*> customCullData;
    // Set by the culling entry: the visible lists, the scene's renderer registry.
    VisibleIndexList* visibleIndicesView;
    RendererRegistry* sceneRendererData;
    // A culling extension's handle; no such module exists, so it stays null.
    void* extensionHandle;
    float reservedFloat;
    // The camera's part of light culling, made by the culling entry when it culls lights; owned.
    LightCullingInfo* lightCullingInfo;
    // Per gathered local light, in gathering order: 1 when it casts full-strength shadows.
    dynamic_array<uint8_t> lightHasStrongShadows;
    // One entry per visible light and per visible reflection probe, each its own index.
    dynamic_array<int32_t> lightIndexMap;
    dynamic_array<int32_t> reflectionProbeIndexMap;
    // Filled by the visibility filter (wait for visibilityFilterFence): the visible renderers that
    // receive "OnWillRenderObject", and per renderer type those whose type has visibility callbacks.
    dynamic_array<BaseRenderer*> willRenderObjectRenderers;
    dynamic_array<BaseRenderer*> rendererTypeVisible[kRendererTypeVisibleCount];
    // Filled by light culling (wait for lightCullingDoneFence) and probe culling.
    VisibleLightSet visibleLights;
    dynamic_array<VisibleProbeData> visibleReflectionProbes;

    // Made on first request from these results (null until then); the results hold one reference.
    RendererSceneSnapshot* GetOrCreateRendererSceneSnapshot();
    void ReleaseRendererSceneSnapshot();
    RendererSceneSnapshot* sharedScene;
};

// Copies the level-of-detail parameters and planeCount planes, stores the masks, and turns per-layer
// distance culling off.
void SetCullingPlanes(CullingParameters& parameters, const LODParameters& lodParameters, uint32_t cullingMask,
                      uint64_t sceneMask, const Plane* planes, int32_t planeCount);

// Destroys and frees under TempJobAlloc; null does nothing.
void DeleteCullResults(CullResults* results);
