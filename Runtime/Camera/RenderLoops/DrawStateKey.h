#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNode.h"

class Shader;
class ShaderFormPass;
class SharedMaterialData;

// The state one draw needs; consecutive draws with equal keys share one batch. The forward,
// G-buffer and pre-pass loops compare their draws through it.
struct DrawStateKey
{
    enum FlagBits : uint32_t
    {
        kSubShaderMask = 0x7FFF,
        kOddNegativeScale = 1u << 15,
        kLODFade = 1u << 16,
        // Set only by loops whose draws receive a shadow map; a change needs another variant.
        kReceivesShadows = 1u << 17,
    };
    const SharedMaterialData* material;
    Shader* shader;
    ShaderFormPass* pass;
    uint32_t flags;
    uint32_t lightmapIndices; // baked index low 16 bits, real-time index high 16 bits
    uint32_t stencilReference;
};

// Batch-break reasons the comparisons answer (0: the draw may join the pending batch).
enum DrawStateBreakReason : int32_t
{
    kDrawStateSame = 0,
    kDrawStateOther = 1,
    kDrawStateMaterial = 3,
    kDrawStatePass = 4,
    kDrawStateOddNegativeScale = 5,
    kDrawStateShadows = 6,
    kDrawStateLayerStencil = 8,
    kDrawStateLightmaps = 14,
};

// The flags word without the LOD fade bit: subshader index and the node's odd-negative-scale bit.
inline uint32_t MakeUnfadedDrawStateFlags(int32_t subShaderIndex, const RenderNode& node)
{
    const uint32_t kOddNegativeScaleTransformBit = 1u << 2;
    uint32_t flags = static_cast<uint32_t>(subShaderIndex) & DrawStateKey::kSubShaderMask;
    if ((node.transformType & kOddNegativeScaleTransformBit) != 0)
        flags |= DrawStateKey::kOddNegativeScale;
    return flags;
}

// The flags word: subshader index, the node's odd-negative-scale bit and LOD fade above 0. Inline:
// the loops make it for every draw.
inline uint32_t MakeDrawStateFlags(int32_t subShaderIndex, const RenderNode& node)
{
    uint32_t flags = MakeUnfadedDrawStateFlags(subShaderIndex, node);
    if (node.lodFade > 0.0f)
        flags |= DrawStateKey::kLODFade;
    return flags;
}
// The key of one pass of a node's material; flags and lightmap word come from the node.
DrawStateKey MakeDrawStateKey(const SharedMaterialData* material, Shader* shader, ShaderFormPass* pass,
                              int32_t subShaderIndex, const RenderNode& node, uint32_t stencilReference);
int32_t CompareDrawStateKey(const DrawStateKey& a, const DrawStateKey& b);
// CompareDrawStateKey, then the stencil reference: 8 when the layer bits differ, else 1.
int32_t CompareDeferredDrawKey(const DrawStateKey& a, const DrawStateKey& b);
