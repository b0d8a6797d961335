#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/CoreString.h"

class ShaderFormPass;
class ShaderObjectInterface;
class ShaderPropertySheet;

// Rendering paths a pass serves: vertex-lit, lightmapped vertex-lit, forward, legacy deferred,
// deferred, motion vectors.
enum
{
    kShaderRenderPathCount = 6
};

class ShaderFormSubShader
{
public:
    ShaderFormSubShader() = default;
    ~ShaderFormSubShader();
    ShaderFormSubShader(const ShaderFormSubShader&) = delete;
    ShaderFormSubShader& operator=(const ShaderFormSubShader&) = delete;

    // A copy sharing the passes (each gains a reference), marked as taken from a fallback.
    ShaderFormSubShader* CopyForFallback() const;
    void RebuildPassIndexByLightMode();
    // Index of the first pass with this light mode, or -1.
    int GetPassIndexForLightMode(ShaderTagID lightMode) const;

    std::vector<ShaderFormPass*> m_Passes;
    std::vector<int16_t> m_PassIndexByLightMode;
    ShaderTagMap m_Tags;
    int32_t m_LOD = 0;
    int32_t m_PathMask = 0;
    bool m_HasForwardAddPass = false;
    bool m_ForwardAddShadows = false;
    bool m_ClassicLighting = false;
    bool m_CastsShadows = true;
    int32_t m_ShadowCasterPass = -1;
    int32_t m_RenderQueue = -1;
    bool m_TakenFromFallback = false;
};

class ShaderFormShader
{
public:
    ShaderFormShader() = default;
    ~ShaderFormShader();
    ShaderFormShader(const ShaderFormShader&) = delete;
    ShaderFormShader& operator=(const ShaderFormShader&) = delete;

    // The per-shader decisions: subshader information, active subshader, per-path subshaders, queue,
    // projector and batching options. shader names the object for messages (null: "Unknown").
    void ComputeSubShaderChoices(const ShaderObjectInterface* shader);
    // From the active subshader, or else the first that has the tag; 0 when none has it.
    ShaderTagID GetTagValue(ShaderTagID tag, bool activeSubShaderOnly) const;
    int32_t GetSubShaderRenderQueue(int index) const;
    // The support check: moves the subshaders the device cannot run (any more) to the removed list,
    // kept until the form dies. True when any moved; the choices are then stale.
    bool RemoveUnsupportedSubShaders(const char* shaderName);

    core::string m_Name;
    core::string m_CustomEditorName;
    core::string m_FallbackName;
    std::vector<std::pair<core::string, core::string>> m_Dependencies;
    ShaderPropertySheet* m_DefaultProperties = nullptr;
    std::vector<ShaderFormSubShader*> m_SubShaders;
    std::vector<ShaderFormSubShader*> m_RemovedSubShaders;
    int32_t m_PathSubShader[kShaderRenderPathCount] = {-1, -1, -1, -1, -1, -1};
    int32_t m_ActiveSubShader = 0;
    int32_t m_RenderQueue = 2000;
    // -1: the process-wide maximum applies.
    int32_t m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    int32_t m_DisableBatching = 0;
    bool m_ClassicLighting = false;
};

// The runtime form of a stored shader, or null (with the console error) when no subshader can run.
// The owner runs ComputeSubShaderChoices on it next.
ShaderFormShader* CreateShaderFormShader(const SerializedShader& serialized, const ShaderObjectInterface* shader);

// A queue tag text ("Geometry+1") as a render queue; false for names that are not queues.
bool ParseRenderQueue(const char* text, int32_t& queue);

// The process-wide maximum subshader LOD: 2147483647 from the first shader or graphics start-up on.
int32_t GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLOD(int32_t lod);
void ResetGlobalMaximumShaderLOD();
