/*
 * Holds a scene's fog, ambient, reflection, halo and sun settings and pushes them to the renderer.
 * TransferFields loads them and upgrades older data as its last step; loading or a change of
 * active scene then leads to ApplySettings. That method derives the rendering ambient probe and
 * the indirect specular colour, writes the fog values and calls hooks installed by other layers,
 * skipping those left null. Colour space conversion happens on the way out, not in the stored
 * colour fields. Class setup and cleanup also create and destroy the light managers.
 */
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneLightCulling.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbeProxyVolumeManager.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/CubemapSphericalHarmonics.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Math/ColorTransfer.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
constexpr int32_t kActiveColorSpaceLinear = 1;
RenderSettingsHooks s_Hooks = {};
DefaultReflectionReceiver s_DefaultReflectionReceiver = nullptr;

// The initialiser does the work: it installs the class hooks during static initialisation, without
// a call from elsewhere.
const bool s_RenderSettingsHooksSet = SetNativeClassHooks(
    TypeRecords::RenderSettings,
    NativeClassHooks{&NativeObjectFactory<RenderSettings>, static_cast<int32_t>(sizeof(RenderSettings)),
                     &RenderSettings::InitializeClass, nullptr, &RenderSettings::CleanupClass});

// Presents an instance ID to the transfer as a typed reference. It holds a pointer, so a read
// lands directly in the settings field. The type name comes from a function because a string
// literal cannot be a template argument.
template <const char* (*TypeName)()> struct StoredReference
{
    int32_t* instanceID;
    static const char* GetTypeString() { return TypeName(); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(*instanceID, transfer);
    }
};
const char* MaterialName() { return "PPtr<Material>"; }
const char* Texture2DName() { return "PPtr<Texture2D>"; }
const char* CubemapName() { return "PPtr<Cubemap>"; }
const char* LightName() { return "PPtr<Light>"; }

// The 27 floats are 9 coefficients for each of 3 colour channels. Their names, including the
// padding space in "sh[ 0]", identify the values in stored data, so changing one would break the
// match with existing data.
struct StoredProbe
{
    SphericalHarmonicsL2* probe;
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[27] = {
            "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
            "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        float* values = probe->GetPtr();
        for (int i = 0; i < 27; ++i)
            transfer.Transfer(values[i], kNames[i]);
    }
};

// Converts just when the active colour space is linear. Alpha passes through, as it is not a
// colour amount.
ColorRGBAf ForColorSpace(const ColorRGBAf& c)
{
    if (GetActiveColorSpace() != kActiveColorSpaceLinear)
        return c;
    return ColorRGBAf(LightGammaToLinear(c.r), LightGammaToLinear(c.g), LightGammaToLinear(c.b), c.a);
}

Vector4f ToVector(const ColorRGBAf& c)
{
    return Vector4f(c.r, c.g, c.b, c.a);
}

Vector4f Splat(float v)
{
    return Vector4f(v, v, v, v);
}

// Ignores the active colour space, unlike ForColorSpace, because the ambient probe is built from
// linear values in both cases.
ColorRGBAf ToLinear(const ColorRGBAf& c)
{
    return ColorRGBAf(LightGammaToLinear(c.r), LightGammaToLinear(c.g), LightGammaToLinear(c.b), c.a);
}

// A nonzero ID can still fail to find an object; callers then take the same fallback as for 0.
bool Resolves(int32_t instanceID)
{
    return instanceID != 0 && InstanceIDToObject(instanceID) != nullptr;
}

// Clamps first, since converting a float outside the byte range is undefined, and then rounds to
// nearest: 0.5 becomes 127.5 + 0.5, stored as 128.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f);
}

// Six single-colour 2x2 faces projected as a cube map: the trilight gradient as spherical harmonics.
void ProjectTrilight(const ColorRGBAf& sky, const ColorRGBAf& equator, const ColorRGBAf& ground,
                     SphericalHarmonicsL2& probe)
{
    // Faces 2 and 3 look up and down, so they take the sky and ground colours, and the equator
    // colour fills the four sides. The faces are added to the probe, so the caller has to zero it
    // beforehand.
    const ColorRGBAf* faces[6] = {&equator, &equator, &sky, &ground, &equator, &equator};
    for (int face = 0; face < 6; ++face)
    {
        const ColorRGBAf& c = *faces[face];
        uint8_t pixels[16];
        for (int texel = 0; texel < 4; ++texel)
        {
            // ARGB32 wants alpha as the first byte. Components above 1 are cut to 255 here,
            // whereas the directional light path in UpdateAmbientProbe keeps them.
            pixels[texel * 4 + 0] = ToByte(c.a);
            pixels[texel * 4 + 1] = ToByte(c.r);
            pixels[texel * 4 + 2] = ToByte(c.g);
            pixels[texel * 4 + 3] = ToByte(c.b);
        }
        const ImageReference image(2, 2, 8, kTexFormatARGB32, pixels);
        Vector3f right, up, forward;
        GetCubeFaceBasis(face, right, up, forward);
        AddCubemapFaceToSphericalHarmonics(probe, image, face, right, up, -forward);
    }
}

// The scene arguments are ignored and the settings come from the manager context, so the context
// must already hold the new scene's settings when this runs.
void ApplyActiveRenderSettingsCallback(RuntimeScene*, RuntimeScene*)
{
    ApplyActiveRenderSettings();
}
} // namespace

// Returns the old table so that a caller can put it back later.
RenderSettingsHooks SetRenderSettingsHooks(const RenderSettingsHooks& hooks)
{
    const RenderSettingsHooks previous = s_Hooks;
    s_Hooks = hooks;
    return previous;
}

void SetDefaultReflectionReceiver(DefaultReflectionReceiver receiver)
{
    s_DefaultReflectionReceiver = receiver;
}

// Picks the nearest power of two, with ties going up, and clamps it to 16 to 2048. For 90 the
// distances are 26 down to 64 and 38 up to 128, so it gives 64; for 96 both are 32, so it gives
// 128. Zero and negative sizes end up at 16.
int32_t RoundReflectionResolution(int32_t resolution)
{
    int32_t rounded = 0;
    if (resolution > 0)
    {
        // 64 bits wide because doubling 2^30 would overflow a 32-bit int when the resolution is
        // near the int limit.
        int64_t lower = 1;
        while (lower * 2 <= resolution)
            lower *= 2;
        const int64_t upper = lower * 2;
        rounded = static_cast<int32_t>(std::min<int64_t>(resolution - lower < upper - resolution ? lower : upper, 1 << 30));
    }
    return std::min(2048, std::max(16, rounded));
}

// The zeros are just a known starting state; the working defaults come from ResetFields.
RenderSettings::RenderSettings(MemLabelId label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_Fog(false), m_FogColor(0, 0, 0, 0), m_FogMode(0), m_FogDensity(0),
      m_LinearFogStart(0), m_LinearFogEnd(0), m_AmbientSkyColor(0, 0, 0, 0), m_AmbientEquatorColor(0, 0, 0, 0),
      m_AmbientGroundColor(0, 0, 0, 0), m_AmbientIntensity(0), m_AmbientMode(0), m_SubtractiveShadowColor(0, 0, 0, 0),
      m_SkyboxMaterial(0), m_HaloStrength(0), m_FlareStrength(0), m_FlareFadeSpeed(0), m_HaloTexture(0),
      m_SpotCookie(0), m_DefaultReflectionMode(0), m_DefaultReflectionResolution(0), m_ReflectionBounces(0),
      m_ReflectionIntensity(0), m_CustomReflection(0), m_GeneratedSkyboxReflection(0), m_Sun(0),
      m_IndirectSpecularColor(0, 0, 0, 0), m_UseRadianceAmbientProbe(false)
{
    std::memset(m_AmbientProbe.GetPtr(), 0, sizeof(float) * 27);
}

RenderSettings::~RenderSettings() = default;

const Vuruz::Type* RenderSettings::GetType() const
{
    return &TypeRecords::RenderSettings;
}

const Vuruz::Type* RenderSettings::GetStaticType()
{
    return &TypeRecords::RenderSettings;
}

void RenderSettings::InitializeClass()
{
    // Lets data stored as m_Ambient be found as m_AmbientLight, which is the name
    // ConvertOldVersions asks for in the oldest data.
    RegisterFieldRenameForDerived("RenderSettings", "m_Ambient", "m_AmbientLight");
    RegisterFieldRenameForDerived("RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity");
    CreateLightManager();
    CreateLightProbeProxyVolumeManager();
    GetGlobalCallbacks().activeSceneChanged.Register(&ApplyActiveRenderSettingsCallback);
}

void RenderSettings::CleanupClass()
{
    // Cleanup mirrors InitializeClass in reverse. With the callback gone first, a scene change
    // cannot apply settings while the managers are being destroyed.
    GetGlobalCallbacks().activeSceneChanged.Unregister(&ApplyActiveRenderSettingsCallback);
    DestroyLightProbeProxyVolumeManager();
    DestroyLightManager();
}

// The skybox material, the sun, the generated reflection and the stored ambient probe are not
// touched and keep their values.
void RenderSettings::ResetFields()
{
    LevelGameManager::ResetFields();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = 3;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientSkyColor = ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f);
    m_AmbientEquatorColor = ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f);
    m_AmbientGroundColor = ColorRGBAf(0.047f, 0.043f, 0.035f, 1.0f);
    m_AmbientIntensity = 1.0f;
    m_AmbientMode = 0;
    m_SubtractiveShadowColor = ColorRGBAf(0.42f, 0.478f, 0.627f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture = 0;
    m_SpotCookie = 0; // the built-in "Soft.psd" is put in by ApplySettings' texture layer
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_ReflectionIntensity = 1.0f;
    m_CustomReflection = 0;
    m_IndirectSpecularColor = ColorRGBAf(0, 0, 0, 1);
    m_UseRadianceAmbientProbe = false;
}

void RenderSettings::CheckConsistency()
{
    LevelGameManager::CheckConsistency();
    m_FogDensity = std::min(1.0f, std::max(0.0f, m_FogDensity));
    m_HaloStrength = std::min(1.0f, std::max(0.0f, m_HaloStrength));
    m_DefaultReflectionResolution = RoundReflectionResolution(m_DefaultReflectionResolution);
    // Keeps the end at least 0.01 past the start, which gives the division in ApplyFog a usable
    // divisor. A start of 300 with an end of 100 becomes an end of 300.01.
    if (m_LinearFogEnd < m_LinearFogStart + 0.01f)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    m_ReflectionBounces = std::min(5, std::max(1, m_ReflectionBounces));
}

void RenderSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    // Settings that are not the active manager stay quiet, since applying them would overwrite the
    // active scene's values. They get their turn through the scene change callback.
    if (mode == 0 && GetManagerFromContext(ManagerContext::kRenderSettings) == this)
        ApplySettings();
}

void RenderSettings::ApplySettings()
{
    if (s_Hooks.setGlobalLightDefaults != nullptr)
        s_Hooks.setGlobalLightDefaults();
    // The result is stored in the field, so a cookie that does not resolve is replaced by the
    // default one, or by 0 when no hook can supply it.
    if (!Resolves(m_SpotCookie))
        m_SpotCookie = s_Hooks.findDefaultSpotCookie != nullptr ? s_Hooks.findDefaultSpotCookie() : 0;
    UpdateAmbientProbe();
    // With a device, ApplyFog writes the values and sets the keyword. Without one the keyword is
    // still kept current by the same rule: fog turned off, or a mode outside 1 to 3, gives 0.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        ApplyFog(device->GetBuiltinValuesForUpdate());
    else if (s_Hooks.setGlobalFogKeyword != nullptr)
        s_Hooks.setGlobalFogKeyword(m_Fog && m_FogMode >= 1 && m_FogMode <= 3 ? m_FogMode : 0);
    if (s_Hooks.setHaloFalloff != nullptr)
        s_Hooks.setHaloFalloff(Resolves(m_HaloTexture) ? m_HaloTexture : 0);
    // Lens flares have no manager in this build.
    if (s_DefaultReflectionReceiver != nullptr)
        s_DefaultReflectionReceiver(GetDefaultReflectionTexture(), m_ReflectionIntensity);
    RefreshLightHalos();
    UpdateIndirectSpecularColor();
}

// Rebuilds m_RenderingAmbientProbe and leaves m_AmbientProbe, the stored source, unchanged. Mode 0
// scales the stored probe when the skybox resolves and otherwise falls back to the flat sky colour
// that mode 3 uses. Mode 4 copies the stored probe unscaled. The remaining modes build a gradient
// from the three colours.
void RenderSettings::UpdateAmbientProbe()
{
    SphericalHarmonicsL2& probe = m_RenderingAmbientProbe;
    if (m_AmbientMode == 0 && Resolves(m_SkyboxMaterial))
    {
        probe.SetZero();
        // The intensity is held as a gamma value, so it becomes linear before it serves as a
        // weight. The other branches do not use it.
        probe.AddWeighted(m_AmbientProbe, LightGammaToLinear(m_AmbientIntensity));
        return;
    }
    if (m_AmbientMode == 4)
    {
        probe = m_AmbientProbe;
        return;
    }
    const ColorRGBAf sky = ToLinear(m_AmbientSkyColor);
    const ColorRGBAf equator = ToLinear(m_AmbientEquatorColor);
    const ColorRGBAf ground = ToLinear(m_AmbientGroundColor);
    probe.SetZero();
    if (m_AmbientMode == 3 || m_AmbientMode == 0)
        probe.AddAmbient(sky);
    else if (!m_UseRadianceAmbientProbe)
        ProjectTrilight(sky, equator, ground, probe);
    else
    {
        // The equator colour is the base from every direction, and the two lights add the
        // difference above and below. With red at 0.5 for sky, 0.2 for equator and 0.1 for ground,
        // they carry 0.3 and -0.1, and the negative one darkens the underside. Three equal colours
        // leave a flat probe.
        probe.AddAmbient(equator);
        probe.AddDirectionalLight(Vector3f(0, 1, 0), ColorRGBAf(sky.r - equator.r, sky.g - equator.g,
                                                                sky.b - equator.b, sky.a - equator.a));
        probe.AddDirectionalLight(Vector3f(0, -1, 0), ColorRGBAf(ground.r - equator.r, ground.g - equator.g,
                                                                 ground.b - equator.b, ground.a - equator.a));
    }
}

void RenderSettings::UpdateIndirectSpecularColor()
{
    if (!Resolves(m_SkyboxMaterial))
    {
        m_IndirectSpecularColor = ColorRGBAf(0, 0, 0, 1);
        return;
    }
    float rgb[3];
    for (int c = 0; c < 3; ++c)
    {
        // Coefficient 0 is the constant term of the channel, so this takes the overall level of
        // the sky and no direction. It reads the stored probe, so the ambient intensity has no
        // part in it.
        rgb[c] = m_AmbientProbe.GetCoefficient(c, 0) * m_ReflectionIntensity;
        if (GetActiveColorSpace() != kActiveColorSpaceLinear)
            rgb[c] = LightLinearToGamma(rgb[c]);
    }
    m_IndirectSpecularColor = ColorRGBAf(rgb[0], rgb[1], rgb[2], m_ReflectionIntensity);
}

void RenderSettings::ApplyFog(DeviceBuiltinValues& builtins) const
{
    const int32_t mode = m_Fog ? m_FogMode : 0;
    if (mode != 0)
    {
        builtins.GetVector(kShaderVecFogStart) = Splat(m_LinearFogStart);
        builtins.GetVector(kShaderVecFogEnd) = Splat(m_LinearFogEnd);
        builtins.GetVector(kShaderVecFogDensity) = Splat(m_FogDensity);
        float z = 0.0f, w = 0.0f;
        if (mode == 1)
        {
            const float d = m_LinearFogEnd - m_LinearFogStart;
            if (std::fabs(d) > 0.0001f)
            {
                // The pair gives a factor of z * distance + w that is 1 at the start and 0 at the
                // end. For 0 and 300, z is -1/300 and w is 1, so a distance of 150 gives 0.5.
                z = -1.0f / d;
                w = m_LinearFogEnd / d;
            }
        }
        builtins.GetVector(kShaderVecFogParams) = Vector4f(m_FogDensity * 1.2011224f, m_FogDensity * 1.442695f, z, w);
    }
    else
    {
        // The values are written with fog off too, so that those of earlier settings do not
        // linger.
        builtins.GetVector(kShaderVecFogStart) = Splat(10000.0f);
        builtins.GetVector(kShaderVecFogEnd) = Splat(20000.0f);
        builtins.GetVector(kShaderVecFogDensity) = Splat(0.0f);
        builtins.GetVector(kShaderVecFogParams) = Splat(0.0f);
    }
    builtins.GetVector(kShaderVecFogColor) = ToVector(ForColorSpace(m_FogColor));
    builtins.dirty = true;
    // A mode outside 1 to 3 selects 0, the same as fog turned off, although its values were
    // written above.
    if (s_Hooks.setGlobalFogKeyword != nullptr)
        s_Hooks.setGlobalFogKeyword(mode >= 1 && mode <= 3 ? mode : 0);
}

ColorRGBAf RenderSettings::GetLightModelAmbient() const
{
    const ColorRGBAf c = ForColorSpace(m_AmbientSkyColor);
    // Halved after the conversion, because halving first would give another result in linear
    // space. The default sky red of 0.212 gives 0.106 when no conversion applies.
    return ColorRGBAf(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f);
}

void RenderSettings::SetupAmbient(DeviceBuiltinValues& builtins) const
{
    builtins.GetVector(kShaderVecGLStateLightmodelAmbient) = ToVector(GetLightModelAmbient());
    builtins.GetVector(kShaderVecAmbientSky) = ToVector(ForColorSpace(m_AmbientSkyColor));
    builtins.GetVector(kShaderVecAmbientEquator) = ToVector(ForColorSpace(m_AmbientEquatorColor));
    builtins.GetVector(kShaderVecAmbientGround) = ToVector(ForColorSpace(m_AmbientGroundColor));
    // Passed on without ForColorSpace because UpdateIndirectSpecularColor has already put it in
    // the active colour space; converting again would darken it.
    builtins.GetVector(kShaderVecIndirectSpecColor) = ToVector(m_IndirectSpecularColor);
    builtins.GetVector(kShaderVecShadowColor) = ToVector(ForColorSpace(m_SubtractiveShadowColor));
    builtins.dirty = true;
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    // Pushes the change at once instead of leaving it to the next ApplySettings. Without a device,
    // just the field changes.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        ApplyFog(device->GetBuiltinValuesForUpdate());
}

Light* RenderSettings::GetSun() const
{
    Object* named = m_Sun != 0 ? InstanceIDToObject(m_Sun) : nullptr;
    // The stored ID may name an object of another type, so the type is tested before the cast. A
    // missing or unsuitable object leads to the brightest directional light instead.
    if (named != nullptr && named->Is<Light>())
        return static_cast<Light*>(named);
    return FindBrightestDirectionalLight(false, ~uint64_t(0));
}

void RenderSettings::RefreshLightHalos() const
{
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
        return;
    // The next light is read from the current one after SetupHalo returns, so SetupHalo must not
    // unlink the light from the list.
    for (Light* light = manager->GetFirstLight(); light != nullptr; light = LightManager::GetNextLight(*light))
        light->SetupHalo();
}

// Upgrades older data step by step, oldest first; for other transfer types the body compiles to
// nothing. The steps add up: version 1 data passes through all of them, version 7 data through the
// last two. Their order matters, since later steps work on values that earlier ones wrote.
template <class TransferFunction> void RenderSettings::ConvertOldVersions(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        if (transfer.IsVersionAtMost(1))
        {
            // One ambient colour becomes three equal ones in mode 3, the flat mode. When the field
            // is absent, the colours and the mode stay as read.
            ColorRGBAf ambient = m_AmbientSkyColor;
            transfer.Transfer(ambient, "m_AmbientLight");
            if (transfer.DidReadLastField())
            {
                m_AmbientSkyColor = m_AmbientEquatorColor = m_AmbientGroundColor = ambient;
                m_AmbientMode = 3;
            }
        }
        // UpdateAmbientProbe takes the flat colour from the sky field, while data up to version 4
        // has it in the equator field.
        if (transfer.IsVersionAtMost(4) && m_AmbientMode == 3)
            m_AmbientSkyColor = m_AmbientEquatorColor;
        if (transfer.IsVersionAtMost(5))
        {
            // The intensity in this data is linear, while UpdateAmbientProbe expects a gamma
            // value. The test uses the colour space active during the load. The reflection
            // intensity below is converted regardless of mode and colour space.
            if (m_AmbientMode != 1 && GetActiveColorSpace() == kActiveColorSpaceLinear)
                m_AmbientIntensity = LightLinearToGamma(m_AmbientIntensity);
            m_ReflectionIntensity = LightLinearToGamma(m_ReflectionIntensity);
        }
        if (transfer.IsVersionAtMost(6))
        {
            // The flat and gradient modes do not multiply by the intensity, so it is folded into
            // the colours here: 0.5 turns a red of 0.4 into 0.2. This must follow the step above,
            // because it uses the converted intensity.
            ColorRGBAf* colors[3] = {&m_AmbientSkyColor, &m_AmbientEquatorColor, &m_AmbientGroundColor};
            for (ColorRGBAf* c : colors)
                *c = ColorRGBAf(c->r * m_AmbientIntensity, c->g * m_AmbientIntensity, c->b * m_AmbientIntensity,
                                c->a * m_AmbientIntensity);
        }
        if (transfer.IsVersionAtMost(7))
        {
            // The colour has another name in this data. The copy replaces the field just when that
            // name was found.
            ColorRGBAf mixed = m_SubtractiveShadowColor;
            transfer.Transfer(mixed, "m_MixedShadowColor");
            if (transfer.DidReadLastField())
                m_SubtractiveShadowColor = mixed;
        }
        // Keeps older data on the cube face projection, so its gradient does not change its look.
        if (transfer.IsVersionAtMost(8))
            m_UseRadianceAmbientProbe = false;
    }
}

template <class TransferFunction> void RenderSettings::TransferFields(TransferFunction& transfer)
{
    LevelGameManager::TransferFields(transfer);
    // The names and sequence of the calls below define the stored layout. Raise the version
    // together with a new step in ConvertOldVersions when a field changes its meaning.
    // m_RenderingAmbientProbe is left out because ApplySettings derives it again.
    transfer.SetVersion(9);
    transfer.Transfer(m_Fog, "m_Fog");
    // Pads after the single bool so that the colour starts aligned; without it, what follows would
    // sit at other offsets in binary data.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor");
    transfer.Transfer(m_FogMode, "m_FogMode");
    transfer.Transfer(m_FogDensity, "m_FogDensity");
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart");
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd");
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    transfer.Transfer(m_SubtractiveShadowColor, "m_SubtractiveShadowColor");
    StoredReference<&MaterialName> skybox{&m_SkyboxMaterial};
    transfer.Transfer(skybox, "m_SkyboxMaterial");
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    StoredReference<&Texture2DName> halo{&m_HaloTexture};
    transfer.Transfer(halo, "m_HaloTexture");
    StoredReference<&Texture2DName> cookie{&m_SpotCookie};
    transfer.Transfer(cookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    StoredReference<&CubemapName> custom{&m_CustomReflection};
    transfer.Transfer(custom, "m_CustomReflection");
    StoredProbe probe{&m_AmbientProbe};
    transfer.Transfer(probe, "m_AmbientProbe");
    StoredReference<&CubemapName> generated{&m_GeneratedSkyboxReflection};
    transfer.Transfer(generated, "m_GeneratedSkyboxReflection");
    StoredReference<&LightName> sun{&m_Sun};
    transfer.Transfer(sun, "m_Sun");
    transfer.Transfer(m_IndirectSpecularColor, "m_IndirectSpecularColor");
    transfer.Transfer(m_UseRadianceAmbientProbe, "m_UseRadianceAmbientProbe");
    // Has to come last, since the conversion adjusts fields that the calls above have read.
    ConvertOldVersions(transfer);
}
IMPLEMENT_OBJECT_TRANSFER(RenderSettings)

RenderSettings* GetRenderSettingsPtr()
{
    // The cast is not checked at run time, so this context slot must hold a RenderSettings or
    // null.
    return static_cast<RenderSettings*>(GetManagerFromContext(ManagerContext::kRenderSettings));
}

void ApplyActiveRenderSettings()
{
    // With no settings in the context, a scene change applies nothing and the earlier values stay
    // in force.
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->ApplySettings();
}
