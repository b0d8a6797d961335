/*
 * Holds the parts of text regeneration, font fallback, mesh upload and material handling that work
 * on the text's own fields and reach a component only through callbacks. A request raises flags on
 * the text; the preparation step consumes them, parses if needed and resets the layout state
 * before the caller generates. Material count and mesh infos come from the text info of the last
 * layout, so the material lists follow that layout's size. The list functions go through a slot
 * table for each slot's material, while the two cached arrays stay on the text.
 */
#include "Typeset/TextComponentShared.h"
#include <cmath>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/FontAsset.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/ObjectChecks.h"
#include "Typeset/Settings.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

using namespace typeset_objects;

namespace
{
const char kNoDefaultFont[] = "No font asset could be found for this text; assign one or a default in the text settings.";
const char kNoGlyphTable[] = "The default font asset has no glyph table yet; it is used as it is.";
constexpr float kPerspectiveFilter = 0.875f;

// Reuses the cached array while its length matches, so repeated queries with an unchanged material
// count allocate nothing.
VuruzEngine_Material** SizedMaterialList(ScriptingArray** list, int32_t count)
{
    if (*list == nullptr)
        *list = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Material), sizeof(VuruzEngine_Material*),
                                    static_cast<uintptr_t>(count));
    else if (Len(*list) != count)
        ArrayResize(list, VO2ROD_CLASS(VuruzEngine_Material), count);
    // Taken last because the resize gets the address of the field and may put another array there;
    // an element pointer read earlier could belong to the old one.
    return vo2rod_collections::Elements<VuruzEngine_Material*>(*list);
}
} // namespace

void TYP_Text_PrepareRegeneration(Typeset_TYP_Text* text)
{
    // Must run before the resets below, which clear the truncation flag tested here.
    if (text->m_isInputParsingRequired || text->m_isTextTruncated)
        TYP_Text_ParseInputText(text);
    // Auto-sizing starts from the base size held within the limits: base 36 with limits 18 and 24
    // starts at 24, base 10 starts at 18. The upper limit is applied last, so it wins if the two
    // are crossed.
    if (text->m_enableAutoSizing)
        text->m_fontSize = std::fmin(std::fmax(text->m_fontSizeBase, text->m_fontSizeMin), text->m_fontSizeMax);
    text->m_maxFontSizeBound = text->m_fontSizeMax;
    text->m_minFontSizeBound = text->m_fontSizeMin;
    text->m_lineSpacingDelta = 0.0f;
    text->m_charWidthAdjDelta = 0.0f;
    text->m_isCharacterWrappingEnabled = false;
    text->m_isTextTruncated = false;
    // The request flags are consumed here, before the caller generates. A change flagged after
    // this point therefore stays set for the next pass, and ignoring the active state lasts for
    // one regeneration only.
    text->m_havePropertiesChanged = false;
    text->m_isLayoutDirty = false;
    text->m_ignoreActiveState = false;
}

// Generates nothing itself. Passing false leaves an earlier true request standing, since the flag
// is only ever raised here and is lowered by TYP_Text_PrepareRegeneration.
void TYP_Text_RequestMeshUpdate(Typeset_TYP_Text* text, bool ignoreActiveState)
{
    text->m_havePropertiesChanged = true;
    if (ignoreActiveState)
        text->m_ignoreActiveState = true;
}

bool TYP_Text_ComputeMarginSize(Typeset_TYP_Text* text, VuruzEngine_RectTransform* rect)
{
    if (rect == nullptr)
        return false;
    const VuruzEngine_Rect r = RectTransform_get_rect(rect);
    const VuruzEngine_Vector4 margin = text->m_margin;
    // x and z come off the width, y and w off the height: a rect 200 wide with x = 10 and z = 20
    // leaves 170. Nothing is clamped, so margins larger than the rect give a negative size.
    text->m_marginWidth = r.width - margin.x - margin.z;
    text->m_marginHeight = r.height - margin.y - margin.w;
    return true;
}

Typeset_TYP_FontAsset* TYP_Text_AssignDefaultFont(Typeset_TYP_Text* text, const void* context,
                                                 VuruzEngine_GameObject* owner)
{
    Typeset_TYP_FontAsset* font = TYP_Settings_get_defaultFontAsset();
    if (font == nullptr)
        font = TYP_FontAsset_get_defaultFontAsset();
    // Stored before the null test, so when both lookups fail the text's font is null as well as
    // the return value.
    text->m_font = font;
    if (font == nullptr)
    {
        ScriptingString* message =
            String_Concat2(scripting_string_new(kNoDefaultFont), EngineObject_get_name(AsObject(owner)));
        Debug_LogWarningWithContext(reinterpret_cast<ScriptingObject*>(message),
                                    reinterpret_cast<ScriptingObject*>(const_cast<void*>(context)));
        return nullptr;
    }
    // Only logs. The font is still assigned and returned, and its table is left for
    // TYP_Text_ReadFontDefinitionOnce to load.
    if (font->characterDictionary == nullptr)
        Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new(kNoGlyphTable)));
    return font;
}

void TYP_Text_ReadFontDefinitionOnce(Typeset_TYP_FontAsset* font)
{
    // A null dictionary is the mark for "not read yet"; there is no separate flag, so later calls
    // do nothing once the read has filled it.
    if (font->characterDictionary == nullptr)
        TYP_FontAsset_ReadFontDefinition(font);
}

bool TYP_Text_MaterialUsesAtlas(VuruzEngine_Material* material, Typeset_TYP_FontAsset* font)
{
    if (IsNull(material))
        return false;
    VuruzEngine_Texture* texture = Material_GetTexture(material, TYP_ShaderUtilities_ID(kTYPShaderID_MainTex));
    // Compares object ids instead of pointers, and only after the texture is known to be live.
    return !IsNull(texture) && IdOf(texture) == IdOf(font->atlas);
}

int32_t TYP_Text_MaterialCount(Typeset_TYP_Text* text)
{
    return text->m_textInfo != nullptr ? text->m_textInfo->materialCount : 0;
}

Typeset_TYP_MeshInfo* TYP_Text_MeshInfoAt(Typeset_TYP_Text* text, int32_t i)
{
    Typeset_TYP_TextInfo* info = text->m_textInfo;
    // The limit is the length of the mesh info array, not the material count, so an index past the
    // last layout's materials still answers if the array is longer. Only the upper end is tested:
    // i must not be negative.
    if (info == nullptr || info->meshInfo == nullptr || i >= Len(info->meshInfo))
        return nullptr;
    return &TYP_TextInfo_Meshes(info)[i];
}

void TYP_Text_SetMaskKeywords(VuruzEngine_Material* material, int32_t on)
{
    const int32_t keywords[] = {kTYPShaderName_KeywordMaskSoft, kTYPShaderName_KeywordMaskHard,
                                kTYPShaderName_KeywordMaskTex};
    // Walks all three keywords so that whichever was on before is switched off. A value of on that
    // matches none of them leaves the material with all three disabled.
    for (int32_t keyword : keywords)
    {
        if (keyword == on)
            Material_EnableKeyword(material, scripting_string_new(TYP_ShaderUtilities_Name(keyword)));
        else
            Material_DisableKeyword(material, scripting_string_new(TYP_ShaderUtilities_Name(keyword)));
    }
}

void TYP_Text_WriteMeshChannels(VuruzEngine_Mesh* mesh, Typeset_TYP_MeshInfo* info, int32_t flags)
{
    if (flags & 0x01)
        Mesh_set_vertices(mesh, info->vertices);
    if (flags & 0x02)
        Mesh_set_uv(mesh, info->uvs);
    if (flags & 0x04)
        Mesh_set_uv2(mesh, info->uvs2);
    if (flags & 0x10)
        Mesh_set_colors32(mesh, info->colors);
    // Runs whatever the flags are, even for 0, and after the vertices so that the bounds are set
    // on the mesh last.
    TYP_MeshInfo_SetDrawnBounds(info, mesh);
}

VuruzEngine_Bounds TYP_Text_CompoundBounds(VuruzEngine_Bounds primary,
                                           bool (*childBounds)(void* owner, int32_t index, VuruzEngine_Bounds* out),
                                           void* owner)
{
    // Works with corners because minimum and maximum merge directly, then turns back to centre and
    // extent. A primary with centre (0, 0) and extent (2, 1) plus a child with centre (3, 0) and
    // extent (1, 1) gives corners (-2, -1) and (4, 1), so centre (1, 0) and extent (3, 1).
    VuruzEngine_Vector3 lo{primary.m_Center.x - primary.m_Extent.x, primary.m_Center.y - primary.m_Extent.y, 0.0f};
    VuruzEngine_Vector3 hi{primary.m_Center.x + primary.m_Extent.x, primary.m_Center.y + primary.m_Extent.y, 0.0f};
    VuruzEngine_Bounds b{};
    // Index 0 is the primary, already counted. The first false ends the walk, so children behind a
    // gap in the numbering are not included.
    for (int32_t i = 1; childBounds(owner, i, &b); ++i)
    {
        lo.x = std::fmin(lo.x, b.m_Center.x - b.m_Extent.x);
        lo.y = std::fmin(lo.y, b.m_Center.y - b.m_Extent.y);
        hi.x = std::fmax(hi.x, b.m_Center.x + b.m_Extent.x);
        hi.y = std::fmax(hi.y, b.m_Center.y + b.m_Extent.y);
    }
    VuruzEngine_Bounds result{};
    // Depth is flat: z keeps the primary's centre with no extent, and the children's z is ignored.
    result.m_Center = VuruzEngine_Vector3{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, primary.m_Center.z};
    result.m_Extent = VuruzEngine_Vector3{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, 0.0f};
    return result;
}

void TYP_Text_SetColorProperty(VuruzEngine_Material* material, int32_t position, VuruzEngine_Color32 color)
{
    // Maps bytes to the 0 to 1 range: 255 becomes 1.0 and 51 becomes 0.2.
    const VuruzEngine_Color value{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    Material_SetColor(material, TYP_ShaderUtilities_ID(position), value);
}

// Writes to the shared material itself, so other texts drawing with that same material get the
// value too.
void TYP_Text_SetPerspectiveCorrection(Typeset_TYP_Text* text)
{
    if (IsNull(text->m_fontSharedMaterial))
        return;
    Material_SetFloat(text->m_fontSharedMaterial, TYP_ShaderUtilities_ID(kTYPShaderID_PerspectiveFilter),
                      text->m_isOrthographic ? 0.0f : kPerspectiveFilter);
}

void TYP_Text_UpdateEnvMapMatrix(Typeset_TYP_Text* text, VuruzEngine_Matrix4x4* matrix)
{
    VuruzEngine_Material* material = text->m_fontSharedMaterial;
    const int32_t envMap = TYP_ShaderUtilities_ID(kTYPShaderID_EnvMap);
    // The order matters: the material must be live before it is queried, and the property must
    // exist before its texture is fetched. Leaving here keeps the caller's matrix as it was.
    if (IsNull(material) || !Material_HasProperty(material, envMap) || IsNull(Material_GetTexture(material, envMap)))
        return;
    // x, y and z are used as Euler angles and w is ignored. With no translation and unit scale the
    // matrix is a pure rotation; angles of zero give the identity.
    const VuruzEngine_Vector4 rotation =
        Material_GetVector(material, TYP_ShaderUtilities_ID(kTYPShaderID_EnvMatrixRotation));
    *matrix = Matrix4x4_TRS(VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}, Quaternion_Euler(rotation.x, rotation.y, rotation.z),
                            VuruzEngine_Vector3{1.0f, 1.0f, 1.0f});
    Material_SetMatrix(material, TYP_ShaderUtilities_ID(kTYPShaderID_EnvMatrix), *matrix);
}

ScriptingArray* TYP_Text_GetSharedMaterials(Typeset_TYP_Text* text, const TYP_MaterialSlots& slots)
{
    const int32_t count = TYP_Text_MaterialCount(text);
    VuruzEngine_Material** list = SizedMaterialList(&text->m_fontSharedMaterials, count);
    for (int32_t i = 0; i < count; ++i)
        list[i] = slots.sharedMaterial(slots.owner, i);
    return text->m_fontSharedMaterials;
}

ScriptingArray* TYP_Text_GetMaterials(Typeset_TYP_Text* text, const TYP_MaterialSlots& slots)
{
    const int32_t count = TYP_Text_MaterialCount(text);
    VuruzEngine_Material** list = SizedMaterialList(&text->m_fontMaterials, count);
    for (int32_t i = 0; i < count; ++i)
        list[i] = slots.materialInstance(slots.owner, i);
    // Both fields now refer to one array, so refilling either list in place shows through the
    // other until one of them is replaced.
    text->m_fontSharedMaterials = text->m_fontMaterials;
    return text->m_fontMaterials;
}

void TYP_Text_SetSharedMaterials(Typeset_TYP_Text* text, const TYP_MaterialSlots& slots, ScriptingArray* materials)
{
    const int32_t count = TYP_Text_MaterialCount(text);
    VuruzEngine_Material** list = SizedMaterialList(&text->m_fontSharedMaterials, count);
    VuruzEngine_Material** given = vo2rod_collections::Elements<VuruzEngine_Material*>(materials);
    const int32_t mainTex = TYP_ShaderUtilities_ID(kTYPShaderID_MainTex);
    // Stops at the shorter of the two lengths: with 3 slots and 2 given materials, slot 2 is
    // untouched, and surplus given materials are ignored.
    for (int32_t i = 0; i < count && i < Len(materials); ++i)
    {
        if (IsNull(given[i]))
            continue;
        VuruzEngine_Texture* texture = Material_GetTexture(given[i], mainTex);
        VuruzEngine_Material* current = slots.sharedMaterial(slots.owner, i);
        // Checks the given texture and the current material before comparing ids, so an empty
        // slot, which answers null, is skipped.
        if (IsNull(texture) || IsNull(current) || IdOf(texture) != IdOf(Material_GetTexture(current, mainTex)))
            continue;
        // Slot 0 is exempt from this test; a sub-mesh that no longer draws its default material
        // keeps the one it has.
        if (i > 0 && !slots.usesDefaultMaterial(slots.owner, i))
            continue;
        // The list entry and the slot change together, only after every test has passed. Skipped
        // slots keep their previous list entry.
        list[i] = given[i];
        slots.setSharedMaterial(slots.owner, i, given[i]);
    }
}
