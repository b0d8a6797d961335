/*
 * Tells whether a node is a plain mesh shadow caster by ruling out the other cases one after
 * another, with the shader lookup and the expected draw callback taken from hooks held in one
 * static.
 */
#include "Runtime/Camera/PlainMeshShadowCaster.h"

namespace
{
ShadowCasterHooks s_Hooks = {};

constexpr uint32_t kRendererTypeMask = 0x3F;
constexpr int kFlagFieldShift = 15;
constexpr uint32_t kFlagFieldMask = 0x7;
constexpr uint32_t kExcludedFlagFieldValue = 4;
} // namespace

void SetShadowCasterHooks(const ShadowCasterHooks& hooks)
{
    s_Hooks = hooks;
}

const ShadowCasterHooks& GetShadowCasterHooks()
{
    return s_Hooks;
}

bool IsPlainMeshShadowCaster(const RenderNode& node, const Shader& shader, int shaderEntryIndex, int materialIndex)
{
    if (s_Hooks.getShaderFormShader == nullptr || s_Hooks.standardMeshRendererDrawCallback == nullptr)
        return false;
    const ShaderFormShader* form = s_Hooks.getShaderFormShader(shader);
    // The entry index isn't checked here, so it must be valid for the first table.
    if (form == nullptr || form->firstTable[shaderEntryIndex].flags != 0)
        return false;

    // Array elements count from the node's first sub-mesh: material 5 in a node that starts at 3
    // reads element 2. Without the array, one sheet stands for every material.
    const ShaderPropertySheet* sheet =
        node.HasPropertySheetArray()
            ? node.perMaterialPropertySheets[materialIndex - node.staticBatchFirstSubMesh].sheet
            : node.propertySheets;
    if (sheet != nullptr)
        return false;

    if (((node.rendererFlags >> kFlagFieldShift) & kFlagFieldMask) == kExcludedFlagFieldValue)
        return false;
    const uint32_t rendererType = node.rendererFlags & kRendererTypeMask;
    // Only the two renderer types that draw a plain mesh through the standard callback.
    if (rendererType != 1 && rendererType != 12)
        return false;
    return node.drawNode == s_Hooks.standardMeshRendererDrawCallback;
}
