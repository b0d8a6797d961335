/*
 * Chooses the probe occlusion vector for the node about to be drawn and writes it only when
 * needed. SetForNode takes it from the probe mode, the node's property sheet or its light probe
 * sample, then hands it to Set, which compares it with m_Last and writes through the batcher. The
 * batcher is held by reference, so it must outlive this object.
 */
#include "Runtime/Camera/RenderLoops/ProbeOcclusionState.h"
#include <cmath>
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
const int32_t kProbeModeCustom = 5;
const float kOcclusionThreshold = 1e-5f;
} // namespace

ProbeOcclusionState::ProbeOcclusionState(DrawBatcher& batcher) : m_Batcher(batcher), m_Last(0.0f, 0.0f, 0.0f, 0.0f)
{
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    builtins.vectors[kShaderVecProbesOcclusion] = m_Last;
    builtins.dirty = true;
}

void ProbeOcclusionState::Set(const Vector4f& occlusion)
{
    // A vector carried per instance is stored with neither a Flush nor the threshold test.
    if (m_Batcher.CarriesPerInstance(1u << kInstancingBuiltinProbesOcclusion))
    {
        m_Last = occlusion;
        DeviceBuiltinValues& builtins = m_Batcher.GetBuiltins();
        builtins.vectors[kShaderVecProbesOcclusion] = occlusion;
        builtins.dirty = true;
        return;
    }
    const float dx = occlusion.x - m_Last.x;
    const float dy = occlusion.y - m_Last.y;
    const float dz = occlusion.z - m_Last.z;
    const float dw = occlusion.w - m_Last.w;
    // The distance is measured from the last stored value, so small drifts add up until they pass
    // the threshold. From the initial zeros to (1, 1, 1, 1) it is 2, which writes.
    if (std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw) <= kOcclusionThreshold)
        return;
    m_Batcher.Flush();
    m_Batcher.WriteVector(kShaderVecProbesOcclusion, occlusion);
    m_Last = occlusion;
}

void ProbeOcclusionState::SetForNode(const LightProbeContext& lighting, bool occlusionWanted, int32_t probeMode,
                                     const RenderNode& node, const ShaderPropertySheet* properties)
{
    if (probeMode < 2 || !occlusionWanted)
    {
        Set(Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
        return;
    }
    // A custom node with no sheet, or with a sheet that lacks the vector, falls through to its
    // light probe sample.
    if (probeMode == kProbeModeCustom && properties != nullptr)
    {
        const int index = properties->FindPropertyIndex(FastPropertyName("vuruz_ProbesOcclusion"), kSheetVector);
        if (index >= 0)
        {
            Set(properties->GetVector(index));
            return;
        }
    }
    Set(lighting.GetProbesOcclusion(node.lightProbeSample));
}
