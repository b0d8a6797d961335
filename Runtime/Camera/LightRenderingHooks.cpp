/*
 * Connects the graphics, render, lightmap and shared light settings to shaders, materials and
 * textures through tables of function pointers. A static registration installs the tables at start
 * and replaces them with empty ones at exit. The functions behind them take instance IDs and
 * resolve them on each call, so no object pointer is held between calls. Those that set global
 * shader state write to the default pass context.
 */
#include "Runtime/Camera/LightRenderingHooks.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ScriptableRenderPipeline.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// Hidden and never saved.
constexpr int32_t kBuiltinMaterialHideFlags = 61;

// Resolves an instance ID to an object of type T. The type is tested before the static_cast, so an
// ID that belongs to another kind of object gives null, as do 0 and an unknown ID.
template <class T> T* Find(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && object->Is<T>() ? static_cast<T*>(object) : nullptr;
}

// Tells two failures apart: false means there is no such shader, while true with a count of -1
// means the shader exists but has no usable active subshader.
bool GetShaderPassCount(int32_t shaderID, int32_t& passCount)
{
    Shader* shader = Find<Shader>(shaderID);
    if (shader == nullptr)
        return false;
    const ShaderFormShader* form = shader->GetShaderFormShader();
    const int subShader = shader->GetActiveSubShaderIndex();
    passCount = -1;
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    if (form != nullptr && subShader >= 0 && size_t(subShader) < form->m_SubShaders.size() &&
        form->m_SubShaders[size_t(subShader)] != nullptr)
        passCount = int32_t(form->m_SubShaders[size_t(subShader)]->m_Passes.size());
    return true;
}

int32_t GetMaterialShader(int32_t materialID)
{
    const Material* material = Find<Material>(materialID);
    return material != nullptr ? material->GetShaderPPtr().GetInstanceID() : 0;
}

void SetMaterialShader(int32_t materialID, int32_t shaderID)
{
    // An unknown material is ignored, but an unknown shader ID still reaches SetShader, as null.
    if (Material* material = Find<Material>(materialID))
        material->SetShader(Find<Shader>(shaderID));
}

int32_t CreateBuiltinMaterial(int32_t shaderID)
{
    // Returns the new material's instance ID, or 0 when none was created; the hide flags keep it
    // out of sight and out of saved data.
    Material* material = Material::CreateMaterial(Find<Shader>(shaderID), kBuiltinMaterialHideFlags);
    return material != nullptr ? material->GetInstanceID() : 0;
}

void SetGlobalTexture(const char* name, Texture* texture)
{
    TexturePropertyNames names{FastPropertyName(name)};
    GetDefaultPassContext().GetProperties().SetTexture(names, texture);
}

void SetGlobalVector(const char* name, const Vector4f& value)
{
    GetDefaultPassContext().GetProperties().SetVector(FastPropertyName(name), value, 0);
}

void SetGlobalFogKeyword(int32_t mode)
{
    static const char* const kFogKeywords[3] = {"FOG_LINEAR", "FOG_EXP", "FOG_EXP2"};
    ShaderKeywordSet& keywords = GetDefaultPassContext().keywords;
    // All three are switched off first so that at most one fog keyword is on afterwards. Mode 2
    // then enables kFogKeywords[1], "FOG_EXP"; a mode outside 1 to 3 leaves fog off.
    for (const char* name : kFogKeywords)
        keywords.Disable(ShaderKeywordRegistry::GetOrCreate(name, kShaderKeywordTypeBuiltin));
    if (mode >= 1 && mode <= 3)
        keywords.Enable(ShaderKeywordRegistry::GetOrCreate(kFogKeywords[mode - 1], kShaderKeywordTypeBuiltin));
}

// Gives the global light properties defined values for shaders that read them before a light has
// set its own. The light colour is zero, so these defaults describe an unlit state.
void SetGlobalLightDefaults()
{
    SetGlobalTexture("_LightTextureB0", GetAttenuationTexture());
    SetGlobalTexture("_LightTexture0", GetWhiteTexture());
    SetGlobalTexture("_ShadowMapTexture", GetWhiteTexture());
    GetDefaultPassContext().GetProperties().SetFloat(FastPropertyName("_LightAsQuad"), 0, 0.0f);
    SetGlobalVector("_LightPos", Vector4f(0, 0, 0, 1));
    SetGlobalVector("_LightDir", Vector4f(0, 0, 1, 0));
    SetGlobalVector("_LightColor", Vector4f(0, 0, 0, 0));
    SetGlobalVector("vuruz_Lightmap_HDR", Vector4f(0, 0, 0, 0));
    SetGlobalVector("vuruz_DynamicLightmap_HDR", Vector4f(0, 0, 0, 0));
}

int32_t GetPipelineDefaultMaterial(int32_t kind)
{
    const Object* material = GetRenderPipelineDefaultMaterial(kind);
    return material != nullptr ? material->GetInstanceID() : 0;
}

int32_t FindDefaultSpotCookie()
{
    return GetBuiltinResourceTable().GetResourceInstanceID(Texture2D::GetStaticType(), "Soft.psd");
}

void SetHaloFalloff(int32_t textureID)
{
    Texture* texture = Find<Texture>(textureID);
    // An ID that finds no texture falls back to the generated halo texture, so the property is not
    // given null for a missing asset.
    SetGlobalTexture("_HaloFalloff", texture != nullptr ? texture : GetHaloTexture());
}

// Returns 0 for a missing texture and does not substitute the black one; that ID has a separate
// hook.
uint32_t LightmapTextureID(int32_t instanceID)
{
    const Texture* texture = Find<Texture>(instanceID);
    return texture != nullptr ? texture->GetTextureID() : 0;
}

uint32_t BlackTextureID()
{
    return GetBlackTextureID().m_ID;
}

bool LightmapDecodeMode(int32_t instanceID, int32_t& usageMode, int32_t& colorSpace)
{
    const Texture* texture = Find<Texture>(instanceID);
    // On false both outputs keep what the caller put in them.
    if (texture == nullptr)
        return false;
    usageMode = texture->GetUsageMode();
    colorSpace = texture->GetColorSpace();
    return true;
}

// Fills the binding from the cookie texture. Without a texture it returns false and leaves out
// untouched, so the caller must check the result before using it.
bool ResolveLightCookie(int32_t instanceID, LightCookieBinding& out)
{
    const Texture* texture = Find<Texture>(instanceID);
    if (texture == nullptr)
        return false;
    out.textureID = texture->GetTextureID();
    out.dimension = texture->GetDimension();
    out.width = texture->GetDataWidth();
    out.height = texture->GetDataHeight();
    return true;
}

void InstallOnStart(void*)
{
    InstallLightRenderingHooks();
}

void UninstallOnExit(void*)
{
    // Empty tables overwrite the installed ones, so the settings no longer hold pointers to the
    // functions above after exit.
    SetGraphicsSettingsHooks(GraphicsSettingsHooks{});
    SetRenderSettingsHooks(RenderSettingsHooks{});
    SetLightmapSettingsHooks(LightmapSettingsHooks{});
    SetSharedLightStateHooks(SharedLightStateHooks{});
}

// Constructing this object registers the pair; the two wrappers exist to match the callback
// signature with its unused void pointer.
StaticInitRegistration s_Install(&InstallOnStart, &UninstallOnExit);
} // namespace

void InstallLightRenderingHooks()
{
    // Each table starts from {} so that a member not assigned below is not left indeterminate. A
    // setter receives a whole table, so a new hook must be assigned before the matching Set call.
    GraphicsSettingsHooks graphics = {};
    graphics.getShaderPassCount = &GetShaderPassCount;
    graphics.getMaterialShader = &GetMaterialShader;
    graphics.setMaterialShader = &SetMaterialShader;
    graphics.createMaterial = &CreateBuiltinMaterial;
    graphics.getPipelineDefaultMaterial = &GetPipelineDefaultMaterial;
    SetGraphicsSettingsHooks(graphics);
    RenderSettingsHooks render = {};
    render.setGlobalFogKeyword = &SetGlobalFogKeyword;
    render.setGlobalLightDefaults = &SetGlobalLightDefaults;
    render.findDefaultSpotCookie = &FindDefaultSpotCookie;
    render.setHaloFalloff = &SetHaloFalloff;
    SetRenderSettingsHooks(render);
    LightmapSettingsHooks lightmaps = {};
    lightmaps.getTextureID = &LightmapTextureID;
    lightmaps.getBlackTextureID = &BlackTextureID;
    lightmaps.getTextureDecodeMode = &LightmapDecodeMode;
    SetLightmapSettingsHooks(lightmaps);
    SharedLightStateHooks light = {};
    light.resolveCookie = &ResolveLightCookie;
    SetSharedLightStateHooks(light);
}
