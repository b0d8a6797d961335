#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/ReflectionProbeState.h"
#include "Runtime/Camera/VisibleProbeData.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/DynamicArray.h"

struct ReflectionProbeSceneData;
class RendererSceneSnapshot;
struct RenderNode;

// What probe blending reads of one renderer.
struct RendererProbeBlendInput
{
    // 0 off, 1 blend probes, 2 blend probes and the skybox, 3 simple.
    int32_t usageMode;
    // A probe the renderer names by its manager index (-1: none), with its importance. It is used
    // alone while the camera lists it among the renderer's probes.
    int32_t explicitProbe;
    int32_t explicitImportance;
    AABB bounds;
};

// The volume of the two boxes' intersection, at least 0.00001; -1 when they do not intersect.
float CalculateProbeOverlapVolume(const AABB& rendererBounds, const AABB& probeBounds);

// The share of the first probe; importanceB -1 and volumeB 0 when there is only one.
float CalculateProbeBlendWeight(int32_t importanceA, const AABB& boundsA, int32_t importanceB, const AABB& boundsB,
                                const AABB& rendererBounds, int32_t mode, float volumeA, float volumeB);

// The renderer's two probes and the weight of the first, from the visible probes that indices name;
// the defaults fill the slots no probe takes.
void ComputeReflectionProbeBlend(const RendererProbeBlendData& defaults,
                                 const dynamic_array<VisibleProbeData>& visibleProbes,
                                 const RendererProbeBlendInput& renderer, const int32_t* indices, int32_t count,
                                 RendererProbeBlendData& out);

// The skybox's default reflection as the pair used when no probe reaches a renderer; the black cube
// where the snapshot holds no default block.
RendererProbeBlendData MakeDefaultReflectionProbePair(const ReflectionProbeSceneData& data);

// The probe pair of a node of the snapshot's main queue: from its per-node probe list when its
// reflection-probe usage asks for probes, else defaults (the snapshot's default pair, made once per
// queue). The probe fence must be synced.
void GetRendererReflectionProbes(const RendererSceneSnapshot& snapshot, const RendererProbeBlendData& defaults,
                                 const RenderNode& node, int32_t nodeIndex, RendererProbeBlendData& out);
