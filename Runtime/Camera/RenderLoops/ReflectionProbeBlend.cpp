/*
 * Picks up to two reflection probes for a renderer and works out how much the first one counts.
 * GetRendererReflectionProbes turns a node and its slice of the snapshot's probe lists into an
 * input for ComputeReflectionProbeBlend, which ranks the candidates, copies them over the default
 * pair, weighs them and stretches box-projected boxes. Whatever fails a check on the way leaves
 * the defaults in place, so the output is filled on each path.
 */
#include "Runtime/Camera/RenderLoops/ReflectionProbeBlend.h"
#include <algorithm>
#include "Runtime/Camera/PerNodeLightCulling.h"
#include "Runtime/Camera/ReflectionProbeSceneData.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Graphics/GeneratedTextures.h"

namespace
{
// Serves both as the floor for volumes, which keeps them above zero for divisions and sign tests,
// and as the limit for the squared volume difference in CandidateOrder.
const float kMinVolume = 0.00001f;
const int32_t kModeBlendProbesAndSkybox = 2;
const int32_t kModeSimple = 3;

// The record pointer refers into the visible probe array, so a candidate is valid only while that
// array stays unchanged.
struct Candidate
{
    AABB bounds;
    const ReflectionProbeRecord* record;
    float volume;
    int32_t importance;
};

Vector3f Min(const AABB& box)
{
    return box.center - box.extent;
}

Vector3f Max(const AABB& box)
{
    return box.center + box.extent;
}

// Higher importance first, then the clearly larger overlap, then the nearer box centre.
struct CandidateOrder
{
    Vector3f rendererCenter;
    bool operator()(const Candidate& a, const Candidate& b) const
    {
        if (a.importance != b.importance)
            return a.importance > b.importance;
        // The difference is squared to drop its sign, so volumes must differ by more than about
        // 0.0032 to decide. Overlaps of 2.000 and 2.001 count as equal and the distance to the
        // renderer's centre settles the order.
        const float dv = a.volume - b.volume;
        if (dv * dv > kMinVolume)
            return a.volume > b.volume;
        return SqrMagnitude(a.bounds.center - rendererCenter) < SqrMagnitude(b.bounds.center - rendererCenter);
    }
};

void FillSlot(const Candidate& candidate, RendererProbeBlendData::Probe& slot)
{
    const ReflectionProbeRecord& record = *candidate.record;
    slot.center = candidate.bounds.center;
    slot.extents = candidate.bounds.extent;
    slot.textureID = record.textureID;
    slot.hdrDecodeValues = record.hdrDecodeValues;
    const Vector3f position = record.localToWorld.GetPosition();
    // The w component is the box projection flag, which ComputeReflectionProbeBlend reads back to
    // decide whether to stretch the box.
    slot.position = Vector4f(position.x, position.y, position.z, record.boxProjection != 0 ? 1.0f : 0.0f);
}

// A box-projected probe's box is stretched over the renderer so that the projection never
// samples from behind it.
void StretchOverRenderer(RendererProbeBlendData::Probe& slot, const AABB& renderer)
{
    // Takes the union of both boxes, then turns it back into centre and extents. A probe spanning
    // -2 to 2 in x with a renderer spanning 1 to 3 gives -2 to 3, so centre 0.5 and extent 2.5.
    Vector3f low = slot.center - slot.extents, high = slot.center + slot.extents;
    const Vector3f corners[2] = {Min(renderer), Max(renderer)};
    for (const Vector3f& corner : corners)
    {
        low = Vector3f(std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z));
        high = Vector3f(std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z));
    }
    slot.center = (low + high) * 0.5f;
    slot.extents = (high - low) * 0.5f;
}
} // namespace

float CalculateProbeOverlapVolume(const AABB& rendererBounds, const AABB& probeBounds)
{
    const Vector3f aMin = Min(rendererBounds), aMax = Max(rendererBounds);
    const Vector3f bMin = Min(probeBounds), bMax = Max(probeBounds);
    // The comparisons are strict, so boxes that merely touch still count as intersecting. Their
    // zero volume is raised to the floor below, which lets the probe pass the caller's test for a
    // positive volume.
    if (aMin.x > bMax.x || bMin.x > aMax.x || aMin.y > bMax.y || bMin.y > aMax.y || aMin.z > bMax.z || bMin.z > aMax.z)
        return -1.0f;
    const float w = std::min(aMax.x, bMax.x) - std::max(aMin.x, bMin.x);
    const float h = std::min(aMax.y, bMax.y) - std::max(aMin.y, bMin.y);
    const float d = std::min(aMax.z, bMax.z) - std::max(aMin.z, bMin.z);
    return std::max(w * h * d, kMinVolume);
}

float CalculateProbeBlendWeight(int32_t importanceA, const AABB& boundsA, int32_t importanceB, const AABB& boundsB,
                                const AABB& rendererBounds, int32_t mode, float volumeA, float volumeB)
{
    const Vector3f& e = rendererBounds.extent;
    // Extents are half sizes, hence the factor 8: extents (1, 1, 2) give a volume of 16. The floor
    // keeps a flat renderer from causing a division by zero.
    const float rendererVolume = std::max(8.0f * e.x * e.y * e.z, kMinVolume);
    if (volumeB > 0.0f)
    {
        // A more important first probe gets the part of the renderer it overlaps, and the second
        // gets the rest. An overlap of 2 in a renderer of volume 8 gives 0.25.
        if (importanceB < importanceA)
            return volumeA / rendererVolume;
        if (importanceB == importanceA)
        {
            if (IsAABBContained(boundsA, boundsB))
                return volumeA / rendererVolume;
            // With equal importance and neither containment test true, the overlaps share the
            // weight in proportion: volumes 3 and 1 give 0.75.
            if (!IsAABBContained(boundsB, boundsA))
                return volumeA / (volumeA + volumeB);
            // Here the second probe's overlap sets its own share and the first takes the
            // remainder: volume 2 of 8 leaves 0.75.
            return 1.0f - volumeB / rendererVolume;
        }
        // Sorting puts the more important probe first, so a less important first one only comes
        // from a caller's own order.
        return volumeA / rendererVolume;
    }
    // With a single probe, the part of the renderer it does not cover goes to the second slot,
    // which still holds the default reflection. In the other modes a lone probe takes the full
    // weight.
    if (mode == kModeBlendProbesAndSkybox)
        return std::min(std::max(volumeA / rendererVolume, 0.0f), 1.0f);
    return 1.0f;
}

void ComputeReflectionProbeBlend(const RendererProbeBlendData& defaults,
                                 const dynamic_array<VisibleProbeData>& visibleProbes,
                                 const RendererProbeBlendInput& renderer, const int32_t* indices, int32_t count,
                                 RendererProbeBlendData& out)
{
    // Copied first so that early returns, and slots no candidate fills, keep the default
    // reflection.
    out = defaults;
    if (indices == nullptr || count <= 0)
        return;
    const int32_t probeCount = static_cast<int32_t>(visibleProbes.size());
    Candidate candidates[2];
    int32_t candidateCount = 0;
    int32_t mode = renderer.usageMode;
    if (renderer.explicitProbe >= 0)
    {
        for (int32_t i = 0; i < count && candidateCount == 0; ++i)
        {
            const int32_t p = indices[i];
            // The cast is reached only for an explicitProbe of zero or more, so -1 cannot turn
            // into a huge unsigned index and match.
            if (p >= 0 && p < probeCount && visibleProbes[p].index == static_cast<uint64_t>(renderer.explicitProbe))
            {
                // The volume of 1 has no effect on the result, because switching to simple mode
                // skips the weight calculation.
                candidates[0] = Candidate{visibleProbes[p].bounds, &visibleProbes[p].probe, 1.0f,
                                          renderer.explicitImportance};
                candidateCount = 1;
                mode = kModeSimple;
            }
        }
    }
    // A named probe the camera culled away leaves the renderer to the probes its bounds reach.
    if (candidateCount == 0)
    {
        // Only the two best are kept: insertion into a two-entry list by the candidate order.
        const CandidateOrder order{renderer.bounds.center};
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t p = indices[i];
            if (p < 0 || p >= probeCount)
                continue;
            const VisibleProbeData& probe = visibleProbes[p];
            const float volume = CalculateProbeOverlapVolume(renderer.bounds, probe.bounds);
            if (volume <= 0.0f)
                continue;
            const Candidate candidate{probe.bounds, &probe.probe, volume, probe.probe.importance};
            if (candidateCount < 2)
                candidates[candidateCount++] = candidate;
            else if (order(candidate, candidates[1]))
                candidates[1] = candidate;
            // Restores the order after each insertion, so slot 1 is the one to beat. With equal
            // importance, volumes 1, 3, 2 go to (3, 1) after the second probe and to (3, 2) after
            // the third.
            if (candidateCount == 2 && order(candidates[1], candidates[0]))
                std::swap(candidates[0], candidates[1]);
        }
    }
    if (candidateCount == 0)
        return;
    for (int32_t k = 0; k < candidateCount; ++k)
        FillSlot(candidates[k], out.probes[k]);
    // Simple mode may still have filled the second slot, but the full weight goes to the first.
    if (mode == kModeSimple)
        out.blendWeight = 1.0f;
    else
    {
        const bool two = candidateCount == 2;
        // A missing second probe is passed with volume 0, which sends the calculation to its
        // single-probe branch before its importance or bounds are looked at.
        out.blendWeight = CalculateProbeBlendWeight(
            candidates[0].importance, candidates[0].bounds, two ? candidates[1].importance : -1,
            two ? candidates[1].bounds : AABB(Vector3f(0, 0, 0), Vector3f(-1, -1, -1)), renderer.bounds, mode,
            candidates[0].volume, two ? candidates[1].volume : 0.0f);
    }
    // Runs after the weight is computed, so the weight uses the unstretched boxes. Defaults from
    // MakeDefaultReflectionProbePair have w 0 and are left alone.
    for (RendererProbeBlendData::Probe& slot : out.probes)
        if (slot.position.w > 0.0f)
            StretchOverRenderer(slot, renderer.bounds);
}

// Leaves w at 0 in both slots, so a default probe is never treated as box-projected, and gives the
// first slot full weight.
RendererProbeBlendData MakeDefaultReflectionProbePair(const ReflectionProbeSceneData& data)
{
    RendererProbeBlendData pair = {};
    for (int k = 0; k < 2; ++k)
    {
        const ReflectionProbeDefaultRecord& record = data.defaults[k];
        pair.probes[k].center = record.center;
        pair.probes[k].extents = record.extents;
        pair.probes[k].textureID = record.textureID;
        pair.probes[k].hdrDecodeValues = record.hdrDecodeValues;
        // Without a probe manager there is no default block: the draws sample the black cube.
        if (record.textureID == 0)
            pair.probes[k].textureID = GetBlackCubeTextureID().m_ID;
        pair.probes[k].position = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    }
    pair.blendWeight = 1.0f;
    return pair;
}

void GetRendererReflectionProbes(const RendererSceneSnapshot& snapshot, const RendererProbeBlendData& defaults,
                                 const RenderNode& node, int32_t nodeIndex, RendererProbeBlendData& out)
{
    RendererProbeBlendInput input;
    input.usageMode = static_cast<int32_t>((node.rendererFlags >> RenderNode::kReflectionProbeUsageShift) & 3u);
    // A probe on the renderer's anchor object is named outright.
    input.explicitProbe = node.anchorProbeIndex;
    input.explicitImportance = node.anchorProbeImportance;
    input.bounds = node.worldAABB;
    const dynamic_array<uint32_t>& offsets = snapshot.nodeProbes.offsets;
    // Node i owns the indices from offsets[i] up to offsets[i + 1], so the array needs one entry
    // beyond the node. Offsets 0, 2, 5 give node 1 the indices 2 to 4.
    if (input.usageMode == 0 || nodeIndex < 0 || static_cast<size_t>(nodeIndex) + 1 >= offsets.size())
    {
        out = defaults;
        return;
    }
    const uint32_t begin = offsets[nodeIndex], end = offsets[nodeIndex + 1];
    // An empty range means that no probe was listed for the node. A range running past the index
    // array is refused before a pointer into it is formed.
    if (end <= begin || end > snapshot.nodeProbes.indices.size())
    {
        out = defaults;
        return;
    }
    ComputeReflectionProbeBlend(defaults, snapshot.probes, input, snapshot.nodeProbes.indices.data() + begin,
                                static_cast<int32_t>(end - begin), out);
}
