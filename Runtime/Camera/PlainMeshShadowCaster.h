#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNode.h"

class Shader;

// The shader's parsed form, as far as the shadow-caster test reads it: the entries of its first table.
struct ShaderFormEntry
{
    uint32_t flags;
};

struct ShaderFormShader
{
    const ShaderFormEntry* firstTable;
};

// Renderers and shaders live above this library; they install these at start-up. With a null entry
// no node counts as a plain mesh caster.
struct ShadowCasterHooks
{
    // The draw callback that mesh renderers give their nodes.
    RenderNodeDrawFunction standardMeshRendererDrawCallback;
    const ShaderFormShader* (*getShaderFormShader)(const Shader& shader);
};

void SetShadowCasterHooks(const ShadowCasterHooks& hooks);
const ShadowCasterHooks& GetShadowCasterHooks();

bool IsPlainMeshShadowCaster(const RenderNode& node, const Shader& shader, int shaderEntryIndex, int materialIndex);
