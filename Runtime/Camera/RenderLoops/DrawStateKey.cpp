/*
 * Builds a key of the state a draw needs and compares two keys, returning the first difference
 * found as the reason the draws cannot share state. The deferred comparison adds the stencil
 * reference, which the plain one ignores.
 */
#include "Runtime/Camera/RenderLoops/DrawStateKey.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderNode.h"

DrawStateKey MakeDrawStateKey(const SharedMaterialData* material, Shader* shader, ShaderFormPass* pass,
                              int32_t subShaderIndex, const RenderNode& node, uint32_t stencilReference)
{
    DrawStateKey key;
    key.material = material;
    key.shader = shader;
    key.pass = pass;
    key.flags = MakeDrawStateFlags(subShaderIndex, node);
    key.lightmapIndices = GetRenderNodeLightmapWord(node);
    key.stencilReference = stencilReference;
    return key;
}

int32_t CompareDrawStateKey(const DrawStateKey& a, const DrawStateKey& b)
{
    if (a.material != b.material)
        return kDrawStateMaterial;
    if (a.pass != b.pass)
        return kDrawStatePass;
    // Lightmaps are reported only when the flags agree; otherwise a flag difference takes
    // precedence.
    if (a.flags == b.flags)
        return a.lightmapIndices == b.lightmapIndices ? kDrawStateSame : kDrawStateLightmaps;
    const uint32_t changed = a.flags ^ b.flags;
    if ((changed & DrawStateKey::kOddNegativeScale) != 0)
        return kDrawStateOddNegativeScale;
    if ((changed & DrawStateKey::kReceivesShadows) != 0)
        return kDrawStateShadows;
    return kDrawStateOther;
}

int32_t CompareDeferredDrawKey(const DrawStateKey& a, const DrawStateKey& b)
{
    const int32_t reason = CompareDrawStateKey(a, b);
    if (reason != kDrawStateSame || a.stencilReference == b.stencilReference)
        return reason;
    // A difference in the low four bits gives the layer reason: 0x12 against 0x13 does, while 0x10
    // against 0x20 gives kDrawStateOther.
    return ((a.stencilReference ^ b.stencilReference) & 0xFu) != 0 ? kDrawStateLayerStencil : kDrawStateOther;
}
