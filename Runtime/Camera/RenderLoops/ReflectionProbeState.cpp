/*
 * Writes a node's reflection probe pair to the device's built-in values and to the batcher's
 * property sheet, skipping the work when the pair equals the last one written. Set compares first,
 * then flushes, writes both slots and remembers the record. The batcher is shared by reference and
 * must outlive this object.
 */
#include "Runtime/Camera/RenderLoops/ReflectionProbeState.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"

namespace
{
const int32_t kTextureDimensionCube = 4;

bool SameProbe(const RendererProbeBlendData::Probe& a, const RendererProbeBlendData::Probe& b)
{
    return a.center == b.center && a.extents == b.extents && a.textureID == b.textureID &&
           a.hdrDecodeValues == b.hdrDecodeValues && a.position == b.position;
}

struct ProbeSlots
{
    BuiltinShaderVector hdr;
    BuiltinShaderVector boxMax;
    BuiltinShaderVector boxMin;
    BuiltinShaderVector position;
    BuiltinShaderTexture texture;
};
// Indexed by probe slot, so the order must match RendererProbeBlendData::probes.
const ProbeSlots kSlots[2] = {
    {kShaderVecSpecCube0HDR, kShaderVecSpecCube0BoxMax, kShaderVecSpecCube0BoxMin, kShaderVecSpecCube0ProbePosition,
     kShaderTexSpecCube0},
    {kShaderVecSpecCube1HDR, kShaderVecSpecCube1BoxMax, kShaderVecSpecCube1BoxMin, kShaderVecSpecCube1ProbePosition,
     kShaderTexSpecCube1},
};
} // namespace

ReflectionProbeState::ReflectionProbeState(DrawBatcher& batcher) : m_Batcher(batcher), m_Last(), m_Fresh(true) {}

void ReflectionProbeState::Set(const RendererProbeBlendData& record)
{
    // m_Last starts zeroed, not as something written, so m_Fresh forces the first call through
    // even if its record is all zeros.
    if (!m_Fresh && SameProbe(record.probes[0], m_Last.probes[0]) && SameProbe(record.probes[1], m_Last.probes[1]) &&
        record.blendWeight == m_Last.blendWeight)
        return;
    // Must come before the writes, so that draws the batcher still holds go out with the previous
    // pair.
    m_Batcher.Flush();
    DeviceBuiltinValues& builtins = m_Batcher.GetBuiltins();
    for (int k = 0; k < 2; ++k)
    {
        const RendererProbeBlendData::Probe& probe = record.probes[k];
        const Vector3f high = probe.center + probe.extents;
        const Vector3f low = probe.center - probe.extents;
        // The first probe's box minimum carries the blend weight.
        m_Batcher.WriteVector(kSlots[k].hdr, probe.hdrDecodeValues);
        m_Batcher.WriteVector(kSlots[k].boxMax, Vector4f(high.x, high.y, high.z, 1.0f));
        // Centre 1 and extent 2 on an axis give a maximum of 3 and a minimum of -1. The second
        // probe's w is a constant 1, as one weight describes the pair.
        m_Batcher.WriteVector(kSlots[k].boxMin, Vector4f(low.x, low.y, low.z, k == 0 ? record.blendWeight : 1.0f));
        m_Batcher.WriteVector(kSlots[k].position, probe.position);
        // The texture goes to both the built-in block and the sheet, and the two must name the
        // same texture.
        builtins.textures[kSlots[k].texture].textureID = probe.textureID;
        builtins.textures[kSlots[k].texture].dimension = kTextureDimensionCube;
        m_Batcher.GetSheet().SetTextureID(FastPropertyName(BuiltinShaderNames::GetTextureName(kSlots[k].texture)),
                                          probe.textureID, kTextureDimensionCube, 0);
    }
    builtins.dirty = true;
    m_Last = record;
    m_Fresh = false;
}
