#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/PerNodeLightCulling.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/VisibleLights.h"

class CullResults;

// What the render loops draw from: the node queues built once from one CullResults. Reference
// counted so that render jobs may outlive the camera call that made it. It always holds copies of
// the visible lights and probes; the per-renderer assignments only when the results ask for them.
class RendererSceneSnapshot
{
public:
    explicit RendererSceneSnapshot(MemLabelId label);
    ~RendererSceneSnapshot();
    RendererSceneSnapshot(const RendererSceneSnapshot&) = delete;
    RendererSceneSnapshot& operator=(const RendererSceneSnapshot&) = delete;

    // Builds the main queue from the results (camera mode).
    void Fill(const CullResults& results);
    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys and frees the snapshot when the count reaches 0.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    RenderNodeQueue mainQueue;
    RenderNodeQueue secondQueue;
    // Per-renderer lights and probes of the main queue; read after their fences.
    VisibleLightSet visibleLights;
    dynamic_array<CulledReflectionProbe> reflectionProbes;
    PerNodeLightLists nodeLights;
    PerNodeProbeLists nodeProbes;
    JobFence nodeLightsFence;
    JobFence nodeProbesFence;

private:
    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
};
