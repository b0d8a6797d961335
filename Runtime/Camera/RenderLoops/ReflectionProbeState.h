#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class DrawBatcher;

// The two reflection probes a node blends between, as culling computes them per node.
struct RendererProbeBlendData
{
    struct Probe
    {
        Vector3f center;
        Vector3f extents;
        uint32_t textureID;
        Vector4f hdrDecodeValues;
        Vector4f position;
    };
    Probe probes[2];
    float blendWeight;
};

// The reflection-probe values of the draws of one loop job ("vuruz_SpecCube0", "vuruz_SpecCube1" and
// their HDR, box and position vectors), written only when the node's pair differs from the last.
class ReflectionProbeState
{
public:
    explicit ReflectionProbeState(DrawBatcher& batcher);
    ReflectionProbeState(const ReflectionProbeState&) = delete;
    ReflectionProbeState& operator=(const ReflectionProbeState&) = delete;

    void Set(const RendererProbeBlendData& record);

private:
    DrawBatcher& m_Batcher;
    RendererProbeBlendData m_Last;
    bool m_Fresh;
};
