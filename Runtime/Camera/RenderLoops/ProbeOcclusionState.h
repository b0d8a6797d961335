#pragma once
#include <cstdint>
#include "Runtime/Math/Vector4.h"

class DrawBatcher;
class ShaderPropertySheet;
struct LightProbeContext;
struct RenderNode;

// The probe occlusion of the draws of one loop job ("vuruz_ProbesOcclusion"), rewritten only when it
// moves by more than 1e-5.
class ProbeOcclusionState
{
public:
    // Starts as (0, 0, 0, 0) in the device block.
    explicit ProbeOcclusionState(DrawBatcher& batcher);
    ProbeOcclusionState(const ProbeOcclusionState&) = delete;
    ProbeOcclusionState& operator=(const ProbeOcclusionState&) = delete;

    void Set(const Vector4f& occlusion);
    // probeMode as the loops number it (0 lightmapped, 1 no probes, 3 lightmapped with probes,
    // 4 probes, 5 custom): nodes without probes, or when no occlusion is wanted, draw unoccluded.
    void SetForNode(const LightProbeContext& lighting, bool occlusionWanted, int32_t probeMode, const RenderNode& node,
                    const ShaderPropertySheet* properties);

private:
    DrawBatcher& m_Batcher;
    Vector4f m_Last;
};
