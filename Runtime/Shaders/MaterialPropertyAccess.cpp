/*
 * Writes and reads the properties, texture transforms and keywords of a material. A setter updates
 * the saved entry where its kind has one, builds the material, writes the sheet in the shared data
 * and then marks the state hashes pending if render state or shadow casting depends on the name.
 * Getters build first too; most answer from the sheet, textures from the saved map. Keywords skip
 * the build: the set in the shared data is changed first and the stored text is rewritten from it.
 */
#include <algorithm>
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"

namespace
{
bool PassReadsName(ShaderFormPass& pass, FastPropertyName name)
{
    // The list holds name indices rather than FastPropertyName values, so the search compares
    // name.index.
    const GpuProgramParameters::NameList used = pass.m_UsedNames.Get();
    return std::find(used.begin(), used.end(), name.index) != used.end();
}

// Colors share the sheet's vector type, in the order r, g, b, a as x, y, z, w. GetColor reverses
// this mapping, so both must change together.
Vector4f ToVector(const ColorRGBAf& c)
{
    return Vector4f(c.r, c.g, c.b, c.a);
}
} // namespace

// Collecting the names is done once per form and kept in m_StateNames. The form's address is the
// only key: while the same form is passed, the list is taken as still right.
bool Material::IsStatePropertyOf(const ShaderFormShader& form, FastPropertyName name)
{
    if (m_StateNamesForm != &form)
    {
        CollectStatePropertyNames(form, m_StateNames);
        m_StateNamesForm = &form;
    }
    return std::find(m_StateNames.begin(), m_StateNames.end(), name) != m_StateNames.end();
}

// Property values matter to the state hashes only through the shadow caster pass and the render
// states. A float that just a color pass reads, for instance, leaves the flag as it was, so
// nothing has to be hashed again for it.
void Material::MarkHashesPendingIfStateProperty(FastPropertyName name)
{
    if (m_SharedMaterialData == nullptr || m_SharedMaterialData->m_ShaderObject == nullptr || !IsPropertiesBuilt())
        return;
    SharedMaterialData& data = SharedData();
    // The shader the reference resolves to now replaces the one held. When it resolves to null,
    // the held one stays in use, and the check above has made sure it is not null.
    if (Shader* shader = GetShader())
        data.m_ShaderObject = shader;
    Shader* shader = data.m_ShaderObject;
    ShaderFormPass* caster = shader->GetShadowCasterPass();
    const ShaderFormShader* form = shader->GetShaderFormShader();
    // One of the two conditions is enough. The caster is asked first, so the state names are not
    // collected when it already reads the name. The flag is only ever raised here, never lowered.
    if ((caster != nullptr && PassReadsName(*caster, name)) || (form != nullptr && IsStatePropertyOf(*form, name)))
        data.SetFlag(SharedMaterialData::kHashesPending, true);
}

// --- Setters: saved entry (when there is one), build, unshare, sheet, state hashes ---------------

void Material::SetFloat(FastPropertyName name, float value)
{
    // A name without a saved entry gets none here; its value then lives in the built sheet alone.
    // The color and texture setters keep to the same rule.
    VuruzPropertySheet::FloatMap::iterator saved = m_SavedProperties.m_Floats.find(name);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    EnsureBuilt();
    SharedData().GetPropertiesForUpdate().SetFloat(name, 0, value);
    MarkHashesPendingIfStateProperty(name);
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    VuruzPropertySheet::ColorMap::iterator saved = m_SavedProperties.m_Colors.find(name);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    EnsureBuilt();
    SharedData().GetPropertiesForUpdate().SetVector(name, ToVector(color), 0);
    MarkHashesPendingIfStateProperty(name);
}

// Vectors, matrices and arrays go to the built sheet alone; no saved map is consulted for them.
void Material::SetVector(FastPropertyName name, const Vector4f& value)
{
    EnsureBuilt();
    SharedData().GetPropertiesForUpdate().SetVector(name, value, 0);
    MarkHashesPendingIfStateProperty(name);
}

void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& value)
{
    EnsureBuilt();
    SharedData().GetPropertiesForUpdate().SetMatrix(name, value, 0);
    MarkHashesPendingIfStateProperty(name);
}

void Material::SetFloatArray(FastPropertyName name, const float* values, int count)
{
    EnsureBuilt();
    SharedData().GetPropertiesForUpdate().SetArrayProperty(name, kSheetFloat, values, count);
    MarkHashesPendingIfStateProperty(name);
}

void Material::SetVectorArray(FastPropertyName name, const Vector4f* values, int count)
{
    EnsureBuilt();
    SharedData().GetPropertiesForUpdate().SetArrayProperty(name, kSheetVector, values, count);
    MarkHashesPendingIfStateProperty(name);
}

void Material::SetMatrixArray(FastPropertyName name, const Matrix4x4f* values, int count)
{
    EnsureBuilt();
    SharedData().GetPropertiesForUpdate().SetArrayProperty(name, kSheetMatrix, values, count);
    MarkHashesPendingIfStateProperty(name);
}

namespace
{
// There is one slot: installing a hook replaces the previous one, and null turns the notification
// off.
void (*s_TextureChangedHook)(Material& material) = nullptr;
} // namespace

void SetMaterialTextureChangedHook(void (*hook)(Material& material))
{
    s_TextureChangedHook = hook;
}

// Unlike the other property setters, this one neither builds nor writes the sheet when the shader
// is null or has no form; the saved entry, if there is one, still takes the texture.
void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    VuruzPropertySheet::TexEnvMap::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = PPtr<Texture>(texture);
    Shader* shader = GetShader();
    if (shader != nullptr && shader->GetShaderFormShader() != nullptr)
    {
        EnsureBuilt();
        TexturePropertyNames names(name);
        SharedData().GetPropertiesForUpdate().SetTexture(names, texture);
    }
    MarkHashesPendingIfStateProperty(name);
    // Called last, so the hook finds the saved entry and the sheet already changed. It runs on
    // every call, even when the same texture is set again.
    if (s_TextureChangedHook != nullptr)
        s_TextureChangedHook(*this);
}

void Material::SetTextureScaleAndOffset(FastPropertyName name, const Vector2f& scale, const Vector2f& offset)
{
    VuruzPropertySheet::TexEnvMap::iterator saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        saved->second.m_Scale = scale;
        saved->second.m_Offset = offset;
    }
    EnsureBuilt();
    TexturePropertyNames names(name);
    // Scale and offset share one four-component value, so they are written together. A caller that
    // has only one half must read the other first, as the two setters below do.
    SharedData().GetPropertiesForUpdate().SetTextureScaleOffset(names, scale.x, scale.y, offset.x, offset.y);
    MarkHashesPendingIfStateProperty(name);
}

// Keeps the current scale: with (2, 2, 0.5, 0) stored, an offset of (0.25, 0) gives (2, 2, 0.25,
// 0). For a name found nowhere the read returns (1, 1, 0, 0), so the scale becomes 1.
void Material::SetTextureOffset(FastPropertyName name, const Vector2f& offset)
{
    const Vector4f current = GetTextureScaleAndOffset(name);
    SetTextureScaleAndOffset(name, Vector2f(current.x, current.y), offset);
}

void Material::SetTextureScale(FastPropertyName name, const Vector2f& scale)
{
    const Vector4f current = GetTextureScaleAndOffset(name);
    SetTextureScaleAndOffset(name, scale, Vector2f(current.z, current.w));
}

// --- Getters: build when needed; a missing property is reported only for a usable shader --------

float Material::GetFloat(FastPropertyName name)
{
    // A read can therefore trigger a build. The shared data is still tested for null afterwards,
    // and its absence ends the same way as a missing property: a report and 0.
    EnsureBuilt();
    if (m_SharedMaterialData != nullptr)
    {
        const ShaderPropertySheet& sheet = m_SharedMaterialData->GetProperties();
        const int index = sheet.FindPropertyIndex(name, kSheetFloat);
        if (index >= 0)
            return sheet.GetFloat(index);
    }
    ReportMissingProperty("Material doesn't have a float or range property '%s'", name);
    return 0.0f;
}

// Finds values written by SetVector as well, since both setters store a vector. A missing property
// gives transparent black.
ColorRGBAf Material::GetColor(FastPropertyName name)
{
    EnsureBuilt();
    if (m_SharedMaterialData != nullptr)
    {
        const ShaderPropertySheet& sheet = m_SharedMaterialData->GetProperties();
        const int index = sheet.FindPropertyIndex(name, kSheetVector);
        if (index >= 0)
        {
            const Vector4f v = sheet.GetVector(index);
            return ColorRGBAf(v.x, v.y, v.z, v.w);
        }
    }
    ReportMissingProperty("Material doesn't have a color property '%s'", name);
    return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
}

// Answers from the saved map and resolves the stored instance ID on each call instead of keeping a
// pointer. Only a name without an entry is reported; an entry whose texture does not resolve
// returns the resolver's result without a report.
Texture* Material::GetTexture(FastPropertyName name)
{
    EnsureBuilt();
    VuruzPropertySheet::TexEnvMap::const_iterator saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        return PPtrResolveTyped<Texture>(saved->second.m_Texture.GetInstanceID(), false);
    ReportMissingProperty("Material doesn't have a texture property '%s'", name);
    return nullptr;
}

Vector4f Material::GetTextureScaleAndOffset(FastPropertyName name)
{
    EnsureBuilt();
    if (m_SharedMaterialData != nullptr)
    {
        const ShaderPropertySheet& sheet = m_SharedMaterialData->GetProperties();
        // This offset is the position of the texture entry within the sheet, not a texture offset;
        // negative means not found. The entry in turn holds the index of its scale and offset
        // vector.
        const int offset = sheet.FindTexture(name);
        if (offset >= 0)
            return sheet.GetTextureScaleOffset(sheet.GetTextureEntry(offset).scaleOffsetIndex);
    }
    // The sheet has priority; the saved entry answers only when the sheet is absent or lacks the
    // texture. The last resort, scale 1 and offset 0, leaves coordinates unchanged.
    VuruzPropertySheet::TexEnvMap::const_iterator saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        return Vector4f(saved->second.m_Scale.x, saved->second.m_Scale.y, saved->second.m_Offset.x,
                        saved->second.m_Offset.y);
    ReportMissingProperty("Material doesn't have a texture property '%s'", name);
    return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
}

// Asks by name only, without a type, and reports nothing when the property is missing, so it suits
// a test before a getter.
bool Material::HasProperty(FastPropertyName name)
{
    EnsureBuilt();
    return m_SharedMaterialData != nullptr && m_SharedMaterialData->GetProperties().HasProperty(name);
}

// --- Keywords: the text and the set stay equal ----------------------------------------------------

void Material::RewriteKeywordText()
{
    // The text is derived from the set, so the set must be changed before this call. The callers
    // obtain SharedData() first, which is why the pointer is used unchecked.
    KeywordSetToString(m_SharedMaterialData->m_Keywords, m_ShaderKeywords);
    m_SharedMaterialData->SetFlag(SharedMaterialData::kHashesPending, true);
}

void Material::EnableKeyword(const core::string& name)
{
    SharedMaterialData& data = SharedData();
    const int index = GetShaderKeywordIndex(name.c_str());
    // Enabling a keyword that is already on changes neither text nor hashes, so repeated calls
    // cause no new hashing. DisableKeyword mirrors this.
    if (data.m_Keywords.IsEnabled(index))
        return;
    data.m_Keywords.Enable(index);
    RewriteKeywordText();
}

void Material::DisableKeyword(const core::string& name)
{
    SharedMaterialData& data = SharedData();
    const int index = GetShaderKeywordIndex(name.c_str());
    if (!data.m_Keywords.IsEnabled(index))
        return;
    data.m_Keywords.Disable(index);
    RewriteKeywordText();
}

// Looks at the current data without building; a material without shared data has no keyword
// enabled.
bool Material::IsKeywordEnabled(const core::string& name)
{
    const int index = GetShaderKeywordIndex(name.c_str());
    return m_SharedMaterialData != nullptr && m_SharedMaterialData->m_Keywords.IsEnabled(index);
}

void Material::SetShaderKeywords(const ShaderKeywordSet& keywords)
{
    SharedMaterialData& data = SharedData();
    if (data.m_Keywords == keywords)
        return;
    data.m_Keywords = keywords;
    RewriteKeywordText();
}

// Replaces the whole set rather than adding to it: with A and B enabled, passing only B turns A
// off. Going through a set lets SetShaderKeywords skip a list that changes nothing.
void Material::SetShaderKeywordNames(const std::vector<core::string>& names)
{
    core::string text;
    KeywordNamesToString(names, text);
    ShaderKeywordSet keywords;
    KeywordSetFromString(text, keywords);
    SetShaderKeywords(keywords);
}

// Taken from the set, not from the stored text; empty when there is no shared data.
std::vector<core::string> Material::GetShaderKeywordNames() const
{
    std::vector<core::string> names;
    if (m_SharedMaterialData != nullptr)
        KeywordSetToNames(m_SharedMaterialData->m_Keywords, names);
    return names;
}
