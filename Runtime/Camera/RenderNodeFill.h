#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNode.h"

class BaseRenderer;
class PageAllocatorCursor;
struct LightProbeContext;

// Probe services of the anchor manager and the lighting context above; a null entry gives the
// plain answer (no anchor, the renderer's bounds and no reflection probe, no probe lighting).
struct RenderNodeLightingHooks
{
    // The cached world position of the anchor transform; false when the id names no known anchor.
    bool (*getAnchorPosition)(int32_t anchorInstanceID, Vector3f& position);
    void (*getProbeBounds)(int32_t anchorInstanceID, const AABB& rendererBounds, AABB& bounds, int16_t& probeIndex,
                           int16_t& secondaryIndex);
    // Interpolates at position starting from the tetrahedron hint; returns the tetrahedron reached.
    int32_t (*interpolateLightProbes)(const LightProbeContext* context, const Vector3f& position, int32_t hint,
                                      LightProbeSample& sample);
    void (*getCustomProbeSample)(const LightProbeContext* context, LightProbeSample& sample);
};

void SetRenderNodeLightingHooks(const RenderNodeLightingHooks& hooks);
const RenderNodeLightingHooks& GetRenderNodeLightingHooks();

// The common part of every renderer's node: matrices, bounds and the renderer's render data, the
// layer and lodFade; the type-specific fields and the probe data cleared to their defaults.
void FillRenderNodeBasicData(const BaseRenderer& renderer, RenderNode& node, float lodFade);
// Count 0 or 1: the single sheet (or null); more: an array of count records in the cursor's pages.
// Raises each sheet's count. False when the pages are exhausted (the node then holds no sheet).
bool FillRenderNodeCustomProperties(const ShaderPropertySheet* const* sheets, int32_t count, PageAllocatorCursor& pages,
                                    RenderNode& node);
// materialCount and the material records in the cursor's pages.
bool FillRenderNodeMaterials(const BaseRenderer& renderer, PageAllocatorCursor& pages, RenderNode& node);
// Light-probe usage and bits 13-17 cleared; no proxy volume, no reflection probe.
void ResetRenderNodeProbeData(RenderNode& node);
// Reflection-probe bounds and indices, the proxy volume and the light probes by the node's usage
// mode (bits 15-17 of its flags). The hint is the tetrahedron search start, updated after sampling.
void FillRenderNodeLightingData(int32_t anchorInstanceID, int32_t& lightProbeHint, int32_t proxyVolumeIndex,
                                const LightProbeContext* lightProbeContext, RenderNode& node);
