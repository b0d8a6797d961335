#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Math/Vector3.h"

struct BuiltinShaderSettings
{
    int32_t m_Shader = 0; // instance id
    int32_t m_Mode = 1;   // 0 disabled, 1 built-in, 2 custom
};

struct TierGraphicsSettings
{
    int32_t renderingPath = 0;
    int32_t hdrMode = 0;
    int32_t realtimeGICPUUsage = 0;
    bool useCascadedShadowMaps = false;
    bool prefer32BitShadowMaps = false;
    bool enableLPPV = false;
    bool useHDR = false;
};

struct PlatformShaderDefines
{
    int32_t shaderPlatform = 0;
    uint32_t defines[3] = {0, 0, 0};
};

// What the settings need of the shader and material layer above the cameras.
struct GraphicsSettingsHooks
{
    // False when the shader does not resolve; else the active subshader's pass count (-1 without a
    // subshader).
    bool (*getShaderPassCount)(int32_t shader, int32_t& passCount);
    // The shader of a live material, 0 when the material is gone.
    int32_t (*getMaterialShader)(int32_t material);
    void (*setMaterialShader)(int32_t material, int32_t shader);
    // A hidden, never-saved material of the shader.
    int32_t (*createMaterial)(int32_t shader);
    // Warms up a live shader variant collection (nothing when it already is).
    void (*warmUpCollection)(int32_t collection);
    // The active render pipeline's default material of a kind, 0 for none.
    int32_t (*getPipelineDefaultMaterial)(int32_t kind);
};
// Gives back the hooks it replaces, for whoever swaps its own in for a while.
GraphicsSettingsHooks SetGraphicsSettingsHooks(const GraphicsSettingsHooks& hooks);

enum BuiltinShaderSlot : int32_t
{
    kBuiltinShaderDeferred = 0,
    kBuiltinShaderDeferredReflections,
    kBuiltinShaderLegacyDeferred,
    kBuiltinShaderScreenSpaceShadows,
    kBuiltinShaderDepthNormals,
    kBuiltinShaderMotionVectors,
    kBuiltinShaderLightHalo,
    kBuiltinShaderLensFlare,
    kBuiltinShaderSlotCount
};

// The project's graphics configuration (slot 6 of "globalgamemanagers").
class GraphicsSettings : public GlobalGameManager
{
public:
    GraphicsSettings(MemLabelId label, ObjectCreationMode mode);
    ~GraphicsSettings() override;

    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Version 12.
    DECLARE_OBJECT_TRANSFER()
    static void InitializeClass();
    static void CleanupClass();

    // A slot outside 1 to 7 gives slot 0.
    const BuiltinShaderSettings& GetBuiltinShaderSettings(int32_t slot) const;
    BuiltinShaderSettings& GetBuiltinShaderSettingsForUpdate(int32_t slot);
    // Tier 0, 1 or 2; others give tier 0.
    const TierGraphicsSettings& GetTierSettings(int32_t tier) const;
    TierGraphicsSettings& GetTierSettingsForUpdate(int32_t tier);
    bool GetLightsUseLinearIntensity() const { return m_LightsUseLinearIntensity; }
    bool GetLightsUseColorTemperature() const { return m_LightsUseColorTemperature; }
    // Stores the flags; a change tells every light to recompute its final colour.
    void SetLightFlags(bool linearIntensity, bool colorTemperature);
    int32_t GetTransparencySortMode() const { return m_TransparencySortMode; }
    Vector3f GetTransparencySortAxis() const { return m_TransparencySortAxis; }
    const std::vector<PlatformShaderDefines>& GetShaderDefines() const { return m_ShaderDefines; }
    std::vector<PlatformShaderDefines>& GetShaderDefinesForUpdate() { return m_ShaderDefines; }
    int32_t GetCustomRenderPipeline() const { return m_CustomRenderPipeline; }
    // The instance ID of the material a new sprite renderer gets: 0 when asked for none, else the
    // active render pipeline's 2D material, else the stored default sprite material.
    int32_t GetSpritesDefaultMaterial(bool noDefault) const;
    void SetSpritesDefaultMaterial(int32_t instanceID) { m_SpritesDefaultMaterial = instanceID; }
    std::vector<int32_t>& GetAlwaysIncludedShaders() { return m_AlwaysIncludedShaders; }
    std::vector<int32_t>& GetPreloadedShaders() { return m_PreloadedShaders; }
    // Warms up, in order, every preloaded collection that resolves; graphics start-up runs it.
    void WarmUpPreloadedShaders() const;

private:
    void TellLights() const;

    BuiltinShaderSettings m_Builtin[kBuiltinShaderSlotCount];
    std::vector<int32_t> m_AlwaysIncludedShaders;
    std::vector<int32_t> m_PreloadedShaders;
    int32_t m_SpritesDefaultMaterial;
    int32_t m_CustomRenderPipeline;
    int32_t m_TransparencySortMode;
    Vector3f m_TransparencySortAxis;
    TierGraphicsSettings m_Tiers[3];
    std::vector<PlatformShaderDefines> m_ShaderDefines;
    bool m_LightsUseLinearIntensity;
    bool m_LightsUseColorTemperature;
};

// Installs the class's factory (players call it in place of a fieldless stand-in manager).
void RegisterGraphicsSettingsClass();

GraphicsSettings* GetGraphicsSettingsPtr();
// The settings' flag, false while there are no settings.
bool GetLightsUseLinearIntensity();
// Makes the caller's cache slot hold a material of the settings' shader, when that shader has at
// least requiredPasses passes; else logs "This custom render path shader needs to have at least %i
// passes." and leaves the slot as it was.
void GetOrCreateBuiltinShaderMaterial(const BuiltinShaderSettings& settings, int32_t& materialSlot,
                                      int32_t requiredPasses);
