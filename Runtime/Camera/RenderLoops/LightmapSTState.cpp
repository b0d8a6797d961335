/*
 * Tracks the lightmap scale/offset pairs and the legacy lightmap matrix of a loop's draws, and
 * writes them only on a change. The inline SetForNode filters out runs of nodes without lightmaps
 * and passes the rest to SetForNodeChanged, which either updates the block for instancing or
 * flushes and writes. The matrix has its own last value and fresh flag, and a change to it always
 * flushes.
 */
#include "Runtime/Camera/RenderLoops/LightmapSTState.h"
#include <cstring>
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"

namespace
{
const Vector4f kNoScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);

} // namespace

LightmapSTState::LightmapSTState(DrawBatcher& batcher)
    : m_Batcher(batcher), m_Static(kNoScaleOffset), m_Realtime(kNoScaleOffset), m_Stream(nullptr), m_Fresh(true),
      m_WithoutPairs(false), m_Matrix(Matrix4x4f::identity), m_MatrixFresh(true)
{
    // Only the block is set here. The fresh flags stay true, so the first node and the first
    // matrix are written through the batcher even if they equal these defaults.
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    builtins.vectors[kShaderVecLightmapST] = kNoScaleOffset;
    builtins.vectors[kShaderVecDynamicLightmapST] = kNoScaleOffset;
    builtins.dirty = true;
}

void LightmapSTState::SetForNodeChanged(const RenderNode& node)
{
    const bool own = HasOwnPair(node);
    // Recorded before the early return below, since SetForNode and KeepsPairsForLightmapWord
    // decide from it whether the next node can be skipped.
    m_WithoutPairs = !own;
    const Vector4f staticPair = own ? Vector4f(node.lightmapScaleOffset[0], node.lightmapScaleOffset[1],
                                               node.lightmapScaleOffset[2], node.lightmapScaleOffset[3])
                                    : kNoScaleOffset;
    // One valid index is enough for both pairs: a node with only a realtime lightmap still
    // supplies its static pair as well.
    const Vector4f realtimePair =
        own ? Vector4f(node.realtimeLightmapScaleOffset[0], node.realtimeLightmapScaleOffset[1],
                       node.realtimeLightmapScaleOffset[2], node.realtimeLightmapScaleOffset[3])
            : kNoScaleOffset;
    const void* stream = nullptr;
    if (!m_Fresh && staticPair == m_Static && realtimePair == m_Realtime && stream == m_Stream)
        return;
    const uint32_t carried = (1u << kInstancingBuiltinLightmapST) | (1u << kInstancingBuiltinDynamicLightmapST);
    if (m_Batcher.CarriesPerInstance(carried) && stream == m_Stream)
    {
        // Each instance carries its own pairs: the run goes on.
        DeviceBuiltinValues& builtins = m_Batcher.GetBuiltins();
        builtins.vectors[kShaderVecLightmapST] = staticPair;
        builtins.vectors[kShaderVecDynamicLightmapST] = realtimePair;
        builtins.dirty = true;
    }
    else
    {
        // Queued draws use the old pairs, so they must go out before the new ones are written.
        m_Batcher.Flush();
        m_Batcher.WriteVector(kShaderVecLightmapST, staticPair);
        m_Batcher.WriteVector(kShaderVecDynamicLightmapST, realtimePair);
    }
    m_Static = staticPair;
    m_Realtime = realtimePair;
    m_Stream = stream;
    m_Fresh = false;
}

void LightmapSTState::SetLightmapMatrix(const RenderNode& node)
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    // Only the baked index counts here; a node with just a realtime lightmap gets the identity.
    if (node.lightmapIndex < kNoLightmapIndex && node.staticBatchSubMeshCount == 0)
    {
        // A scale/offset of (0.5, 0.25, 0.1, 0.2) maps u to 0.5u + 0.1 and v to 0.25v + 0.2.
        matrix.Get(0, 0) = node.lightmapScaleOffset[0];
        matrix.Get(1, 1) = node.lightmapScaleOffset[1];
        matrix.Get(0, 3) = node.lightmapScaleOffset[2];
        matrix.Get(1, 3) = node.lightmapScaleOffset[3];
    }
    // Compares bytes, so 0.0 and -0.0 count as different, which costs an extra flush but never
    // skips a real change.
    if (!m_MatrixFresh && std::memcmp(matrix.m_Data, m_Matrix.m_Data, sizeof(matrix.m_Data)) == 0)
        return;
    m_Batcher.Flush();
    m_Batcher.WriteMatrix(kShaderMatLightmapMatrix, matrix);
    m_Matrix = matrix;
    m_MatrixFresh = false;
}
