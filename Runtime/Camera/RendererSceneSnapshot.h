#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/PerNodeLightCulling.h"
#include "Runtime/Camera/ReflectionProbeSceneData.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/VisibleLights.h"

class CullResults;
struct LightProbeContext;
struct SharedLightProbeData;
// The sorting-group registry's per-frame record of a root group; defined with the registry, which
// lives with the renderers above this layer.
struct SortingGroupSortData;

// What the snapshot copies from layers above the camera library. Each layer installs its own entry
// while it exists (get, change one entry, set); a null entry leaves that part of the snapshot empty.
struct RendererSceneSnapshotSources
{
    // The reflection-probe manager's boxes, records and default records.
    void (*copyReflectionProbeSceneData)(ReflectionProbeSceneData& out);
    // The sorting-group registry's per-frame sort data of the root groups, copied into one block
    // allocated under the label (which the snapshot frees); returns the record count.
    uint32_t (*copySortingGroups)(MemLabelId label, SortingGroupSortData*& out);
    // The render loops' probe-sampling context, made under the label from the lightmap and render
    // settings, and its destruction. It may point into the snapshot's probe data (null without
    // lightmap settings), which outlives it.
    LightProbeContext* (*createLightProbeContext)(MemLabelId label, const SharedLightProbeData* probes);
    void (*destroyLightProbeContext)(LightProbeContext* context, MemLabelId label);
};
void SetRendererSceneSnapshotSources(const RendererSceneSnapshotSources& sources);
const RendererSceneSnapshotSources& GetRendererSceneSnapshotSources();

// What the render loops draw from: the node queues built once from one CullResults. Reference
// counted so that render jobs may outlive the camera call that made it. It always holds copies of
// the visible lights and probes and of the scene's probe, proxy-volume and sorting-group data; the
// per-renderer assignments only when the results ask for them.
class RendererSceneSnapshot
{
public:
    explicit RendererSceneSnapshot(MemLabelId label);
    ~RendererSceneSnapshot();
    RendererSceneSnapshot(const RendererSceneSnapshot&) = delete;
    RendererSceneSnapshot& operator=(const RendererSceneSnapshot&) = delete;

    // Builds the main queue from the results (camera mode), then copies the scene data.
    void Fill(const CullResults& results);
    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys and frees the snapshot when the count reaches 0.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    RenderNodeQueue mainQueue;
    RenderNodeQueue secondQueue;
    // Per-renderer lights and probes of the main queue; read after their fences.
    VisibleLightSet lights;
    dynamic_array<VisibleProbeData> probes;
    PerNodeLightLists nodeLights;
    PerNodeProbeLists nodeProbes;
    JobFence perRendererLightingFence;
    JobFence perRendererLightingFence2;
    ReflectionProbeSceneData reflectionProbeData;
    dynamic_array<uint8_t> lightProbeProxyVolumes;
    bool lightProbeProxyVolumesEnabled;
    // Owned, under the snapshot's label; null when empty.
    SortingGroupSortData* sortingGroups;
    uint32_t sortingGroupCount;
    // Null while the render loops have installed no context source.
    LightProbeContext* lightProbeContext;
    // One reference held; null only without lightmap settings.
    SharedLightProbeData* lightProbes;
    // The lightmap settings' realtime GI switch (0 without settings).
    uint64_t realtimeGIEnabled;

private:
    void CopySceneData();
    // Once: the held light-probe data and the context made over it.
    void MakeLightProbeContext();

    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
    void (*m_DestroyLightProbeContext)(LightProbeContext* context, MemLabelId label);
};
