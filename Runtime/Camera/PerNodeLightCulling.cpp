/*
 * Builds, for each renderer node, the list of lights or reflection probes that apply to it, as
 * flat arrays cut up by offsets. Both schedulers split the nodes into ranges and run a job per
 * range; a job appends to its own array and writes offsets counted from that array's start. A
 * completion then joins the arrays in range order, shifts the offsets to match and frees the
 * temporary memory. The jobs need no locks, since each one writes just its own array and its own
 * nodes' offsets.
 */
#include "Runtime/Camera/PerNodeLightCulling.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/LightFalloff.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
constexpr int32_t kNodeLightPairsPerJob = 500;
constexpr int32_t kNodeProbePairsPerJob = 2000;

struct LightGroup
{
    uint64_t first;
    uint64_t count;
    int32_t type;
    // True for the off-screen groups; a light from one that passes culling sets bit 31 of the
    // node's offset.
    bool second;
};

// Made by the scheduler, shared by its jobs and deleted by the completion. Entry j of the ranges
// and of the job arrays belongs to job j until the completion runs.
struct NodeLightJobData
{
    const RenderNode* nodes;
    const VisibleLightSet* lights;
    const uint8_t* needsLights; // one byte per node
    LightGroup groups[5];
    BlockRange ranges[kMaxJobsPerParallelLoop];
    int32_t rangeCount;
    dynamic_array<PerNodeLightEntry>* jobEntries[kMaxJobsPerParallelLoop];
    PerNodeLightLists* out;
    uint8_t* needsBlock;
};

// Nodes with index 0xFFFE or 0xFFFF count as not lightmapped, so they keep lights of every baking
// class.
bool IsLightmapped(const RenderNode& node)
{
    return node.lightmapIndex <= 0xFFFD;
}

// True when the light is to be left out for this node. Tests run from cheap to costly: flags and
// mask, world boxes, then the light's frustum.
bool SpotCulls(const VisibleLightData& light, const RenderNode& node, uint32_t layerBit, bool lightmapped)
{
    if ((lightmapped && light.bakingClass != 0) || (light.cullingMask & layerBit) == 0)
        return true;
    if (!IntersectAABBAABB(AABB(light.boundsCenter, light.boundsExtent), node.worldAABB))
        return true;
    const SharedLightState& state = *light.light;
    const float range = state.m_Type == kLightRectangle || state.m_Type == kLightDisc ? state.m_AreaLightRange
                                                                                     : state.m_Range;
    // Far stays at least 1e-4 beyond near, so even a range of 0 gives a projection with some
    // depth: near 0.0001, far 0.0002.
    const float nearPlane = std::max(range * 1e-5f, 1e-4f);
    const float farPlane = nearPlane + 1e-4f < range ? range : nearPlane + 1e-4f;
    Matrix4x4f clip;
    clip.SetPerspectiveCotan(state.m_SpotCotangent, nearPlane, farPlane);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    MultiplyMatrices4x4(clip, flip);
    MultiplyMatrices4x4(clip, state.m_WorldToLocal);
    // With the node's world matrix as the last factor, the product maps node local space to the
    // light's clip space, so the extracted planes can be tested directly against localAABB.
    MultiplyMatrices4x4(clip, node.worldMatrix);
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(clip, planes);
    return !IntersectAABBFrustum(node.localAABB, planes);
}

// Falls with the squared distance from the light to the node's box center: full luminance at
// distance 0, half at a fifth of the range (25 * 0.04 = 1) and 1/26 at the range itself.
float LocalImportance(const VisibleLightData& light, const Vector3f& c)
{
    const float r = light.range;
    const float d2 = SqrMagnitude(c - light.position);
    return light.luminance * (1.0f / (1.0f + 25.0f * d2 / (r * r)));
}

// Fills one range of nodes. The offset is stored before any test, so a skipped node shares its
// start with the next one and reads as an empty list.
void NodeLightJob(void* userData, unsigned jobIndex)
{
    NodeLightJobData& data = *static_cast<NodeLightJobData*>(userData);
    const BlockRange& range = data.ranges[jobIndex];
    dynamic_array<PerNodeLightEntry>& entries = *data.jobEntries[jobIndex];
    uint32_t* offsets = data.out->offsets.data();
    const dynamic_array<VisibleLightData>& records = data.lights->records;
    for (uint64_t n = range.startIndex; n < range.startIndex + range.rangeSize; ++n)
    {
        const RenderNode& node = data.nodes[n];
        const uint32_t start = static_cast<uint32_t>(entries.size());
        offsets[n] = start;
        if (data.needsLights != nullptr && data.needsLights[n] == 0)
            continue;
        const uint32_t layerBit = 1u << (node.layer & 31);
        const bool lightmapped = IsLightmapped(node);
        const Vector3f c = node.worldAABB.center;
        bool second = false;
        for (const LightGroup& group : data.groups)
        {
            for (uint64_t i = group.first; i < group.first + group.count; ++i)
            {
                const VisibleLightData& light = records[i];
                float importance;
                if (group.type == kLightDirectional)
                {
                    if ((lightmapped && light.bakingClass != 0) || (light.cullingMask & layerBit) == 0)
                        continue;
                    // Directional lights have no distance falloff; one with shadows weighs as much
                    // as an unshadowed one 16 times as bright.
                    importance = light.luminance * (light.light->m_Shadows.m_Type != 0 ? 16.0f : 1.0f);
                }
                else if (group.type == kLightSpot)
                {
                    if (SpotCulls(light, node, layerBit, lightmapped))
                        continue;
                    importance = LocalImportance(light, c);
                }
                else
                {
                    if ((lightmapped && light.bakingClass != 0) || (light.cullingMask & layerBit) == 0)
                        continue;
                    // The world box is a cheap first test; the second uses the node's local box,
                    // which fits a rotated node more closely.
                    if (!IntersectAABBSphere(node.worldAABB, light.cullSphereCenter, light.cullSphereRadius) ||
                        !IntersectTransformedAABBSphere(node.localAABB, node.worldMatrix, node.transformType,
                                                        light.cullSphereCenter, light.cullSphereRadius))
                        continue;
                    importance = LocalImportance(light, c);
                }
                // Added after the distance falloff, so the render mode's bias doesn't weaken with
                // distance.
                importance += GetLightImportanceBias(light.renderMode);
                entries.push_back(PerNodeLightEntry{static_cast<int32_t>(i), importance});
                second |= group.second;
            }
        }
        // Strongest first, within this node's slice only; lights of equal importance come in no
        // fixed order.
        if (entries.size() > start)
            std::sort(entries.begin() + start, entries.end(),
                      [](const PerNodeLightEntry& a, const PerNodeLightEntry& b) { return a.importance > b.importance; });
        if (second)
            offsets[n] |= kNodeLightSecondGroupBit;
    }
}

// Runs once the jobs are done. With 3 entries from job 0 and 2 from job 1, a node of job 1 at
// local offset 1 moves to 4, or 0x80000004 when flagged, and the total becomes 5. Offsets and
// entries must be handled in the same range order, or nodes would point at other nodes' lights.
void NodeLightCompletion(void* userData)
{
    NodeLightJobData& data = *static_cast<NodeLightJobData*>(userData);
    PerNodeLightLists& out = *data.out;
    uint32_t total = 0;
    for (int32_t j = 0; j < data.rangeCount; ++j)
    {
        const BlockRange& range = data.ranges[j];
        for (uint64_t n = range.startIndex; n < range.startIndex + range.rangeSize; ++n)
            out.offsets[n] += total; // bit 31 is kept: totals stay below it
        dynamic_array<PerNodeLightEntry>& entries = *data.jobEntries[j];
        out.entries.insert(out.entries.end(), entries.begin(), entries.end());
        total += static_cast<uint32_t>(entries.size());
        VZ_DELETE(data.jobEntries[j], kMemTempJobAlloc);
    }
    // No job writes this extra offset; the last node's list ends here.
    out.offsets.back() = total;
    if (data.needsBlock != nullptr)
        VZ_FREE(kMemTempJobAlloc, data.needsBlock);
    VZ_DELETE(&data, kMemTempJobAlloc);
}

// Decides for paths 2 and 3 whether a node gets a light list. One reason is enough, and the checks
// on the node itself come before the loop that may call a hook per material.
bool NodeNeedsLights(const RenderNode& node, int32_t path, const VisibleLightSet& lights,
                     const NodeLightCullingHooks& hooks)
{
    // The cast makes 0xFFFF compare as -1, so with four or fewer render targets a node with any
    // other index, 0xFFFE included, gets lights.
    if (hooks.maxRenderTargets <= 4 && static_cast<int16_t>(node.lightmapIndex) != -1)
        return true;
    if (lights.hasMainLight && lights.records.size() > 0 && lights.records[0].bakingClass == 1 &&
        node.lightmapIndex < 0xFFFE)
        return true;
    if (((node.rendererFlags >> RenderNode::kLightProbeUsageShift) & 7) != 0)
        return true;
    for (int32_t m = 0; m < node.materialCount; ++m)
    {
        const RenderNodeMaterial& material = node.materials[m];
        if (material.customRenderQueue > 2500)
            return true;
        if (hooks.materialNeedsForward != nullptr &&
            hooks.materialNeedsForward(material.shared, material.customRenderQueue, path))
            return true;
    }
    return false;
}

struct NodeProbeJobData
{
    const RenderNode* nodes;
    const VisibleProbeData* probes;
    int32_t probeCount;
    BlockRange ranges[kMaxJobsPerParallelLoop];
    int32_t rangeCount;
    dynamic_array<int32_t>* jobIndices[kMaxJobsPerParallelLoop];
    PerNodeProbeLists* out;
};

// The lists hold positions in the probe array, not the probes' own index values. A node whose
// probe usage is 0 gets an empty list.
void NodeProbeJob(void* userData, unsigned jobIndex)
{
    NodeProbeJobData& data = *static_cast<NodeProbeJobData*>(userData);
    const BlockRange& range = data.ranges[jobIndex];
    dynamic_array<int32_t>& indices = *data.jobIndices[jobIndex];
    for (uint64_t n = range.startIndex; n < range.startIndex + range.rangeSize; ++n)
    {
        const RenderNode& node = data.nodes[n];
        data.out->offsets[n] = static_cast<uint32_t>(indices.size());
        if (((node.rendererFlags >> RenderNode::kReflectionProbeUsageShift) & 3) == 0)
            continue;
        bool anchored = false;
        // An anchor found among the visible probes becomes the node's sole entry. If it isn't
        // there, the node falls back to the bounds test below.
        if (node.anchorProbeIndex != -1)
        {
            for (int32_t p = 0; p < data.probeCount; ++p)
                if (static_cast<int64_t>(data.probes[p].index) == node.anchorProbeIndex)
                {
                    indices.push_back(p);
                    anchored = true;
                    break;
                }
        }
        if (anchored)
            continue;
        for (int32_t p = 0; p < data.probeCount; ++p)
            if (IntersectAABBAABBInclusive(data.probes[p].bounds, node.reflectionProbeBounds))
                indices.push_back(p);
    }
}

// Joins the lists as NodeLightCompletion does, but these offsets carry no flag bit.
void NodeProbeCompletion(void* userData)
{
    NodeProbeJobData& data = *static_cast<NodeProbeJobData*>(userData);
    PerNodeProbeLists& out = *data.out;
    uint32_t total = 0;
    for (int32_t j = 0; j < data.rangeCount; ++j)
    {
        const BlockRange& range = data.ranges[j];
        for (uint64_t n = range.startIndex; n < range.startIndex + range.rangeSize; ++n)
            out.offsets[n] += total;
        dynamic_array<int32_t>& indices = *data.jobIndices[j];
        out.indices.insert(out.indices.end(), indices.begin(), indices.end());
        total += static_cast<uint32_t>(indices.size());
        VZ_DELETE(data.jobIndices[j], kMemTempJobAlloc);
    }
    out.offsets.back() = total;
    VZ_DELETE(&data, kMemTempJobAlloc);
}

// Nodes per job for about pairsPerJob tests each. 1000 nodes with 10 lights at 500 pairs want 20
// jobs, so 50 nodes each; 3 nodes with 1000 lights want 6 jobs, and the final maximum raises 3 / 6
// = 0 to one node.
int32_t PerJobCount(uint32_t nodes, uint64_t others, int32_t pairsPerJob)
{
    const uint64_t wanted = std::max<uint64_t>(1, (static_cast<uint64_t>(nodes) * others + pairsPerJob - 1) / pairsPerJob);
    return static_cast<int32_t>(std::max<uint64_t>(1, nodes / wanted));
}
} // namespace

void ScheduleNodeLightCulling(int32_t renderingPath, const RenderNodeQueue& queue, const VisibleLightSet& lights,
                              const NodeLightCullingHooks& hooks, PerNodeLightLists& out, JobFence& fence)
{
    const uint32_t nodes = queue.rendererNodeCount;
    out.entries.clear();
    out.offsets.clear();
    // One more than the nodes, all 0, so the early return below leaves valid empty lists and the
    // fence untouched.
    out.offsets.resize_with_value(nodes + 1, 0u);
    if (nodes == 0 || lights.records.size() == 0)
        return;
    NodeLightJobData* data = VZ_NEW(NodeLightJobData, kMemTempJobAlloc)();
    data->nodes = queue.GetNodes();
    data->lights = &lights;
    data->out = &out;
    data->needsBlock = nullptr;
    data->needsLights = nullptr;
    if (renderingPath == 2 || renderingPath == 3)
    {
        data->needsBlock = static_cast<uint8_t*>(VZ_MALLOC(kMemTempJobAlloc, nodes));
        // Worked out here on the calling thread, so the jobs just read bytes and never call the
        // hooks.
        for (uint32_t n = 0; n < nodes; ++n)
            data->needsBlock[n] = NodeNeedsLights(data->nodes[n], renderingPath, lights, hooks) ? 1 : 0;
        data->needsLights = data->needsBlock;
    }
    data->groups[0] = LightGroup{0, lights.directionalCount, kLightDirectional, false};
    data->groups[1] = LightGroup{lights.GetFirstSpot(), lights.spotCount, kLightSpot, false};
    data->groups[2] = LightGroup{lights.GetFirstPoint(), lights.pointCount, kLightPoint, false};
    data->groups[3] = LightGroup{lights.GetFirstOffScreenSpot(), lights.offScreenSpotCount, kLightSpot, true};
    data->groups[4] = LightGroup{lights.GetFirstOffScreenPoint(), lights.offScreenPointCount, kLightPoint, true};
    const int32_t perJob = PerJobCount(nodes, lights.records.size(), kNodeLightPairsPerJob);
    data->rangeCount = ConfigureBlockRanges(data->ranges, static_cast<int32_t>(nodes), perJob);
    for (int32_t j = 0; j < data->rangeCount; ++j)
    {
        data->jobEntries[j] = VZ_NEW(dynamic_array<PerNodeLightEntry>, kMemTempJobAlloc)(kMemTempJobAlloc);
        data->jobEntries[j]->reserve(5 * data->ranges[j].rangeSize);
    }
    // The completion deletes data, so it must not be used after this call.
    ScheduleJobForEach(fence, &NodeLightJob, data, data->rangeCount, &NodeLightCompletion);
}

void ScheduleNodeReflectionProbeCulling(const RenderNodeQueue& queue, const VisibleProbeData* probes,
                                        int32_t probeCount, PerNodeProbeLists& out, JobFence& fence)
{
    const uint32_t nodes = queue.rendererNodeCount;
    out.indices.clear();
    out.offsets.clear();
    out.offsets.resize_with_value(nodes + 1, 0u);
    if (nodes == 0 || probeCount <= 0 || probes == nullptr)
        return;
    NodeProbeJobData* data = VZ_NEW(NodeProbeJobData, kMemTempJobAlloc)();
    data->nodes = queue.GetNodes();
    data->probes = probes;
    data->probeCount = probeCount;
    data->out = &out;
    const int32_t perJob = PerJobCount(nodes, static_cast<uint64_t>(probeCount), kNodeProbePairsPerJob);
    data->rangeCount = ConfigureBlockRanges(data->ranges, static_cast<int32_t>(nodes), perJob);
    for (int32_t j = 0; j < data->rangeCount; ++j)
    {
        data->jobIndices[j] = VZ_NEW(dynamic_array<int32_t>, kMemTempJobAlloc)(kMemTempJobAlloc);
        // Room for two probes per node to start with; the array grows when nodes have more.
        data->jobIndices[j]->reserve(2 * data->ranges[j].rangeSize);
    }
    ScheduleJobForEach(fence, &NodeProbeJob, data, data->rangeCount, &NodeProbeCompletion);
}
