#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

struct DeviceBuiltinValues;
class Light;

// What the render settings push into the shader and texture layers above the cameras.
struct RenderSettingsHooks
{
    // Removes the three fog keywords from the global set, then adds the one of mode 1, 2 or 3.
    void (*setGlobalFogKeyword)(int32_t mode);
    // The global light textures and values a draw without a light sees.
    void (*setGlobalLightDefaults)();
    // The built-in "Soft.psd" texture, 0 when the resources have none.
    int32_t (*findDefaultSpotCookie)();
    // "_HaloFalloff" := the texture, or the built-in halo texture when it is 0.
    void (*setHaloFalloff)(int32_t texture);
};
// Gives back the hooks it replaces, for whoever swaps its own in for a while.
RenderSettingsHooks SetRenderSettingsHooks(const RenderSettingsHooks& hooks);

// Where ApplySettings hands the default reflection (cubemap instance ID, intensity): the
// reflection-probe manager, which installs itself while it exists. Null: nobody listens.
typedef void (*DefaultReflectionReceiver)(int32_t cubemap, float intensity);
void SetDefaultReflectionReceiver(DefaultReflectionReceiver receiver);

// The scene's fog, ambient, halo, flare, default reflection and sun settings (slot 21).
class RenderSettings : public LevelGameManager
{
public:
    RenderSettings(MemLabelId label, ObjectCreationMode mode);
    ~RenderSettings() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Version 9.
    DECLARE_OBJECT_TRANSFER()
    static void InitializeClass();
    static void CleanupClass();

    // Pushes every setting into the global shader state, the device's built-ins and the lights' halos.
    void ApplySettings();
    // Rebuilds the linear ambient probe the light-probe context reads.
    void UpdateAmbientProbe();
    const SphericalHarmonicsL2& GetRenderingAmbientProbe() const { return m_RenderingAmbientProbe; }
    ColorRGBAf GetIndirectSpecularColor() const { return m_IndirectSpecularColor; }
    // Fog values into the device's built-ins and the global fog keyword.
    void ApplyFog(DeviceBuiltinValues& builtins) const;
    // The ambient and shadow colours into the device's built-ins.
    void SetupAmbient(DeviceBuiltinValues& builtins) const;
    // Stores the flag and re-applies fog only, on the device's built-ins.
    void SetUseFog(bool fog);
    // Refreshes the halo of every listed light.
    void RefreshLightHalos() const;

    // The light "m_Sun" names when it resolves; else the light manager's brightest directional light
    // (the main-light rule); null without one. Lights belong to every loaded scene here.
    Light* GetSun() const;
    void SetSun(int32_t light) { m_Sun = light; }
    float GetHaloStrength() const { return m_HaloStrength; }
    ColorRGBAf GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    ColorRGBAf GetLightModelAmbient() const;
    int32_t GetDefaultReflectionResolution() const { return m_DefaultReflectionResolution; }
    void SetDefaultReflectionResolution(int32_t resolution) { m_DefaultReflectionResolution = resolution; }
    bool GetUseFog() const { return m_Fog; }
    void SetFogMode(int32_t mode) { m_FogMode = mode; }
    void SetLinearFog(float start, float end)
    {
        m_LinearFogStart = start;
        m_LinearFogEnd = end;
    }
    void SetFogDensity(float density) { m_FogDensity = density; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    int32_t GetAmbientMode() const { return m_AmbientMode; }
    void SetAmbientMode(int32_t mode) { m_AmbientMode = mode; }
    void SetAmbientColors(const ColorRGBAf& sky, const ColorRGBAf& equator, const ColorRGBAf& ground)
    {
        m_AmbientSkyColor = sky;
        m_AmbientEquatorColor = equator;
        m_AmbientGroundColor = ground;
    }
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    void SetAmbientIntensity(float intensity) { m_AmbientIntensity = intensity; }
    void SetUseRadianceAmbientProbe(bool use) { m_UseRadianceAmbientProbe = use; }
    const SphericalHarmonicsL2& GetAmbientProbe() const { return m_AmbientProbe; }
    void SetAmbientProbe(const SphericalHarmonicsL2& probe) { m_AmbientProbe = probe; }
    int32_t GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    void SetSkyboxMaterial(int32_t material) { m_SkyboxMaterial = material; }
    int32_t GetSpotCookie() const { return m_SpotCookie; }
    void SetSpotCookie(int32_t texture) { m_SpotCookie = texture; }
    int32_t GetHaloTexture() const { return m_HaloTexture; }
    void SetHaloTexture(int32_t texture) { m_HaloTexture = texture; }
    void SetReflectionIntensity(float intensity) { m_ReflectionIntensity = intensity; }
    ColorRGBAf GetAmbientEquatorColor() const { return m_AmbientEquatorColor; }
    ColorRGBAf GetAmbientGroundColor() const { return m_AmbientGroundColor; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }
    int32_t GetReflectionBounces() const { return m_ReflectionBounces; }
    void SetReflectionBounces(int32_t bounces) { m_ReflectionBounces = bounces; }
    // The generated skybox reflection in mode 0, else the custom cubemap.
    int32_t GetDefaultReflectionTexture() const
    {
        return m_DefaultReflectionMode == 0 ? m_GeneratedSkyboxReflection : m_CustomReflection;
    }
    void SetDefaultReflectionMode(int32_t mode) { m_DefaultReflectionMode = mode; }
    void SetCustomReflection(int32_t cubemap) { m_CustomReflection = cubemap; }

private:
    template <class TransferFunction> void ConvertOldVersions(TransferFunction& transfer);
    void UpdateIndirectSpecularColor();

    bool m_Fog;
    ColorRGBAf m_FogColor;
    int32_t m_FogMode;
    float m_FogDensity;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    ColorRGBAf m_AmbientSkyColor;
    ColorRGBAf m_AmbientEquatorColor;
    ColorRGBAf m_AmbientGroundColor;
    float m_AmbientIntensity;
    int32_t m_AmbientMode;
    ColorRGBAf m_SubtractiveShadowColor;
    int32_t m_SkyboxMaterial;
    float m_HaloStrength;
    float m_FlareStrength;
    float m_FlareFadeSpeed;
    int32_t m_HaloTexture;
    int32_t m_SpotCookie;
    int32_t m_DefaultReflectionMode;
    int32_t m_DefaultReflectionResolution;
    int32_t m_ReflectionBounces;
    float m_ReflectionIntensity;
    int32_t m_CustomReflection;
    SphericalHarmonicsL2 m_AmbientProbe;
    int32_t m_GeneratedSkyboxReflection;
    int32_t m_Sun;
    ColorRGBAf m_IndirectSpecularColor;
    bool m_UseRadianceAmbientProbe;
    // Not stored: built from the fields above by UpdateAmbientProbe, in linear space.
    SphericalHarmonicsL2 m_RenderingAmbientProbe;
};

// Null when the current context has none.
RenderSettings* GetRenderSettingsPtr();
// ApplySettings of the current context's settings, when there are any (the active scene changed).
void ApplyActiveRenderSettings();
// Nearest power of two (halfway takes the larger; 0 and below give 0), then clamped to 16..2048.
int32_t RoundReflectionResolution(int32_t resolution);
