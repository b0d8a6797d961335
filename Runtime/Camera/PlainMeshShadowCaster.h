#pragma once
#include <cstdint>

class Shader;
class ShaderPropertySheet;

// The shader's parsed form, as far as the shadow-caster test reads it: the entries of its first table.
struct ShaderFormEntry
{
    uint32_t flags;
};

struct ShaderFormShader
{
    const ShaderFormEntry* firstTable;
};

// A renderer's custom properties for one of its materials.
struct PerMaterialCustomProperties
{
    const ShaderPropertySheet* sheet;
    uint64_t reserved;
};
static_assert(sizeof(PerMaterialCustomProperties) == 16, "per-material entries are 16 bytes");

using RenderNodeDrawCallback = void (*)(const void* context);

// What the shadow-caster test reads of a renderer's render node.
struct RenderNode
{
    uint32_t rendererFlags; // renderer type in bits 0-5, a 3-bit field in bits 15-17
    uint16_t firstMaterialIndex;
    bool hasPerMaterialCustomProperties;
    union
    {
        const ShaderPropertySheet* customProperties;
        const PerMaterialCustomProperties* perMaterialCustomProperties;
    };
    RenderNodeDrawCallback drawCallback;
};

// Renderers and shaders live above this library; they install these at start-up. With a null entry
// no node counts as a plain mesh caster.
struct ShadowCasterHooks
{
    // The draw callback that mesh renderers give their nodes.
    RenderNodeDrawCallback standardMeshRendererDrawCallback;
    const ShaderFormShader* (*getShaderFormShader)(const Shader& shader);
};

void SetShadowCasterHooks(const ShadowCasterHooks& hooks);
const ShadowCasterHooks& GetShadowCasterHooks();

bool IsPlainMeshShadowCaster(const RenderNode& node, const Shader& shader, int shaderEntryIndex, int materialIndex);
