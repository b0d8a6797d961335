#pragma once
#include <cstdint>
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/Camera/VisibleProbeData.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/DynamicArray.h"

class RenderNodeQueue;
struct RenderNode;
class SharedMaterialData;

struct PerNodeLightEntry
{
    int32_t lightIndex; // into the visible light records
    float importance;
};

// Node i's entries run from bits 0-30 of offsets[i] to those of offsets[i + 1]; bit 31 marks a
// node with an entry from the off-screen spot or point group. The last offset is the total.
struct PerNodeLightLists
{
    PerNodeLightLists() : entries(kMemTempJobAlloc), offsets(kMemTempJobAlloc) {}
    dynamic_array<PerNodeLightEntry> entries;
    dynamic_array<uint32_t> offsets;
};

constexpr uint32_t kNodeLightOffsetMask = 0x7FFFFFFFu;
constexpr uint32_t kNodeLightSecondGroupBit = 0x80000000u;

struct PerNodeProbeLists
{
    PerNodeProbeLists() : indices(kMemTempJobAlloc), offsets(kMemTempJobAlloc) {}
    dynamic_array<int32_t> indices; // into the visible probes
    dynamic_array<uint32_t> offsets;
};

// What deciding which nodes of the deferred paths need light lists asks of the device and shaders.
struct NodeLightCullingHooks
{
    int32_t maxRenderTargets;
    // True when a material is drawn with forward shading in the path: a queue above 2500, or no
    // pass for the path. Null: never.
    bool (*materialNeedsForward)(const SharedMaterialData* material, int32_t customRenderQueue, int32_t path);
};

// Builds every renderer node's light list in jobs under fence. Paths 0 and 1 give every node lights;
// 2 and 3 only nodes that are drawn forward or lit by probes. The offsets are sized for every node
// even when nothing is scheduled. The queue, lights and hooks must stay unchanged until the fence
// is synced.
void ScheduleNodeLightCulling(int32_t renderingPath, const RenderNodeQueue& queue, const VisibleLightSet& lights,
                              const NodeLightCullingHooks& hooks, PerNodeLightLists& out, JobFence& fence);

// Builds every renderer node's reflection-probe list in jobs under fence.
void ScheduleNodeReflectionProbeCulling(const RenderNodeQueue& queue, const VisibleProbeData* probes,
                                        int32_t probeCount, PerNodeProbeLists& out, JobFence& fence);
