#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

struct DeviceBuiltinValues;

// What the render settings push into the shader layer above the cameras.
struct RenderSettingsHooks
{
    // Removes the three fog keywords from the global set, then adds the one of mode 1, 2 or 3.
    void (*setGlobalFogKeyword)(int32_t mode);
};
void SetRenderSettingsHooks(const RenderSettingsHooks& hooks);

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

    // Fog values into the device's built-ins and the global fog keyword.
    void ApplyFog(DeviceBuiltinValues& builtins) const;
    // The ambient and shadow colours into the device's built-ins.
    void SetupAmbient(DeviceBuiltinValues& builtins) const;
    // Stores the flag and re-applies fog only, on the device's built-ins.
    void SetUseFog(bool fog);
    // Refreshes the halo of every listed light.
    void RefreshLightHalos() const;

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
    ColorRGBAf GetAmbientEquatorColor() const { return m_AmbientEquatorColor; }
    ColorRGBAf GetAmbientGroundColor() const { return m_AmbientGroundColor; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }

private:
    template <class TransferFunction> void ConvertOldVersions(TransferFunction& transfer);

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
};

// Null when the current context has none.
RenderSettings* GetRenderSettingsPtr();
// Nearest power of two (halfway takes the larger; 0 and below give 0), then clamped to 16..2048.
int32_t RoundReflectionResolution(int32_t resolution);
