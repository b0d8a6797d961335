/*
 * Answers text-layout questions about text shader materials: how far glyph quads must be padded,
 * whether masking is on, and which scale ratios keep the effects within the distance range.
 * Everything that touches a property goes through s_IDs, which is filled once from the property
 * name table, so the entry points that read properties resolve the ids before they call Has or
 * Get. For a distance-field material, padding first rewrites the ratios in the material and then
 * measures face, outline, glow and underlay with them. Keywords are compared by name and need no
 * ids. The block at the end registers the managed class and its static methods.
 */
#include "Typeset/ShaderUtilities.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Shader.h"
#include "VuruzEngine/CoreModule/Vector4.h"

namespace
{
// Filled in listing order, while the enum in the header takes each position from the list entry
// itself. Entries must therefore stay sorted by position from 0 without gaps, or a token would
// resolve to another property's id.
const char* const kPropertyNames[kTYPShaderPropertyCount] = {
#define TYP_SHADER_PROPERTY(position, token, name) name,
#include "Typeset/ShaderPropertyList.inc"
};
// Follows the same ordering rule as the property names. The shader keywords tested below are taken
// from here.
const char* const kNames[kTYPShaderNameCount] = {
#define TYP_SHADER_NAME(position, token, name) name,
#include "Typeset/ShaderPropertyList.inc"
};

// The distance-field clamp of the scale ratios.
constexpr float kClamp = 1.0f;

// Indexed by property position. The values mean nothing until TYP_ShaderUtilities_InitPropertyIDs
// has run.
int32_t s_IDs[kTYPShaderPropertyCount];
bool s_Initialized = false;

// Uses the engine's own object test instead of a bare pointer comparison.
bool Alive(VuruzEngine_Material* material)
{
    return EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(material));
}

// Reads s_IDs directly and does not resolve it, so the caller must have done so. The same holds
// for Get.
bool Has(VuruzEngine_Material* material, int32_t position)
{
    return Material_HasProperty(material, s_IDs[position]);
}

float Get(VuruzEngine_Material* material, int32_t position)
{
    return Material_GetFloat(material, s_IDs[position]);
}

// A property the material lacks counts as 0.
float GetOrZero(VuruzEngine_Material* material, int32_t position)
{
    return Has(material, position) ? Get(material, position) : 0.0f;
}

// A null array holds nothing, and null entries are skipped.
bool ListHolds(ScriptingArray* keywords, const char* name)
{
    if (keywords == nullptr)
        return false;
    const int32_t count = scripting_array_length32(keywords);
    for (int32_t i = 0; i < count; ++i)
    {
        ScriptingString* keyword = *static_cast<ScriptingString**>(
            scripting_array_element_address(keywords, sizeof(ScriptingString*), static_cast<uintptr_t>(i)));
        if (keyword != nullptr && scripting_string_to_utf8(keyword) == name)
            return true;
    }
    return false;
}

// The face and outline extent U, and the underlay sides when the underlay is on; shared by both
// padding forms.
struct PaddingTerms
{
    // Measured in ratio-scaled shader units; the callers multiply by the gradient scale. A
    // negative face dilation can make it negative, which the callers floor at 0.
    float extent = 0.0f;
    bool underlay = false;
    // Entries 0 and 2 are the two X directions, 1 and 3 the two Y directions. All stay 0 while the
    // underlay is off.
    float sides[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Reads the ratios stored in the material, so TYP_ShaderUtilities_UpdateScaleRatios has to run
// first or stale ratios would scale the result.
PaddingTerms MeasureTerms(VuruzEngine_Material* material, ScriptingArray* keywords)
{
    PaddingTerms terms;
    const float ratioA = GetOrZero(material, kTYPShaderID_ScaleRatioA);
    const float dilate = GetOrZero(material, kTYPShaderID_FaceDilate) * ratioA;
    const float softness = GetOrZero(material, kTYPShaderID_OutlineSoftness) * ratioA;
    const float outline = GetOrZero(material, kTYPShaderID_OutlineWidth) * ratioA;
    float glowOffset = 0.0f;
    float glowOuter = 0.0f;
    // The glow counts only if the shader has the property and the keyword is on; otherwise both
    // glow terms stay 0.
    if (Has(material, kTYPShaderID_GlowOffset) && ListHolds(keywords, kNames[kTYPShaderName_KeywordGlow]))
    {
        const float ratioB = GetOrZero(material, kTYPShaderID_ScaleRatioB);
        glowOffset = Get(material, kTYPShaderID_GlowOffset) * ratioB;
        glowOuter = GetOrZero(material, kTYPShaderID_GlowOuter) * ratioB;
    }
    // Outline and glow overlap instead of stacking, so the larger reach wins. With dilate 0.1,
    // outline 0.2, softness 0, glow offset 0.1 and glow outer 0.3, the extent is max(0.3, 0.5) =
    // 0.5.
    terms.extent = std::max(dilate + outline + softness, dilate + glowOffset + glowOuter);
    if (Has(material, kTYPShaderID_UnderlaySoftness) && ListHolds(keywords, kNames[kTYPShaderName_KeywordUnderlay]))
    {
        const float ratioC = GetOrZero(material, kTYPShaderID_ScaleRatioC);
        const float offsetX = GetOrZero(material, kTYPShaderID_UnderlayOffsetX) * ratioC;
        const float offsetY = GetOrZero(material, kTYPShaderID_UnderlayOffsetY) * ratioC;
        const float underlayDilate = GetOrZero(material, kTYPShaderID_UnderlayDilate) * ratioC;
        const float underlaySoftness = Get(material, kTYPShaderID_UnderlaySoftness) * ratioC;
        const float reach = dilate + underlayDilate + underlaySoftness;
        terms.underlay = true;
        // The offset shifts the underlay, shrinking one side and growing the opposite one: a reach
        // of 0.3 with an X offset of 0.1 gives 0.2 here and 0.4 in entry 2.
        terms.sides[0] = reach - offsetX;
        terms.sides[1] = reach - offsetY;
        terms.sides[2] = reach + offsetX;
        terms.sides[3] = reach + offsetY;
    }
    return terms;
}

// Ignores the material and returns a zero vector.
VuruzEngine_Vector4 GetFontExtent(VuruzEngine_Material*)
{
    return VuruzEngine_Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}
} // namespace

void TYP_ShaderUtilities_InitPropertyIDs()
{
    // Later calls return here, so calling this at the head of every entry point costs one test.
    if (s_Initialized)
        return;
    s_Initialized = true;
    for (int32_t i = 0; i < kTYPShaderPropertyCount; ++i)
        s_IDs[i] = Shader_PropertyToID(scripting_string_new(kPropertyNames[i]));
}

bool TYP_ShaderUtilities_IsInitialized()
{
    return s_Initialized;
}

// The position is used as an index without a range check; it must lie from 0 to
// kTYPShaderPropertyCount - 1.
int32_t TYP_ShaderUtilities_ID(int32_t position)
{
    TYP_ShaderUtilities_InitPropertyIDs();
    return s_IDs[position];
}

const char* TYP_ShaderUtilities_PropertyName(int32_t position)
{
    return kPropertyNames[position];
}

const char* TYP_ShaderUtilities_Name(int32_t position)
{
    return kNames[position];
}

bool TYP_ShaderUtilities_HasKeyword(VuruzEngine_Material* material, int32_t namePosition)
{
    return ListHolds(Material_get_shaderKeywords(material), kNames[namePosition]);
}

// Needs a live material that has the gradient, face, outline and weight properties, since those
// are read without a Has test. Ratios B and C are written only when the glow or underlay
// properties exist. The gradient scale is a divisor and must not be 0.
void TYP_ShaderUtilities_UpdateScaleRatios(VuruzEngine_Material* material)
{
    TYP_ShaderUtilities_InitPropertyIDs();
    // With this keyword set the ratios are written as 1, which leaves the effect values unscaled.
    const bool off = TYP_ShaderUtilities_HasKeyword(material, kTYPShaderName_KeywordRatios);
    const float gradient = Get(material, kTYPShaderID_GradientScale);
    const float dilate = Get(material, kTYPShaderID_FaceDilate);
    const float outline = Get(material, kTYPShaderID_OutlineWidth);
    const float softness = Get(material, kTYPShaderID_OutlineSoftness);
    // The heavier of the two weights is used, so one set of ratios serves both normal and bold
    // text.
    const float weight = std::max(Get(material, kTYPShaderID_WeightNormal), Get(material, kTYPShaderID_WeightBold)) / 4.0f;
    const float range = dilate + weight;
    const float faceReach = std::max(1.0f, softness + outline + range);
    // The reach is at least 1, so small effects do not raise the ratio. With gradient 10 and a
    // reach of 1 the ratio is 9 / 10 = 0.9; a reach of 1.5 lowers it to 9 / 15 = 0.6.
    const float ratioA = off ? 1.0f : (gradient - kClamp) / (gradient * faceReach);
    Material_SetFloat(material, s_IDs[kTYPShaderID_ScaleRatioA], ratioA);
    // What the face and outline leave of the distance range for the glow and the underlay.
    const float rest = std::max(0.0f, gradient - kClamp - range * (gradient - kClamp));
    if (Has(material, kTYPShaderID_GlowOffset))
    {
        const float reach =
            std::max(1.0f, Get(material, kTYPShaderID_GlowOffset) + Get(material, kTYPShaderID_GlowOuter));
        // With gradient 10 and range 0.5, rest is 9 - 4.5 = 4.5, so a glow reach of 1 gives 0.45.
        // Once range reaches 1, rest is 0 and the glow is scaled away.
        Material_SetFloat(material, s_IDs[kTYPShaderID_ScaleRatioB], off ? 1.0f : rest / (gradient * reach));
    }
    if (Has(material, kTYPShaderID_UnderlayOffsetX))
    {
        // The larger absolute offset decides, since the underlay may move either way: offsets of
        // -0.5 and 0.2 count as 0.5.
        const float offset = std::max(std::fabs(Get(material, kTYPShaderID_UnderlayOffsetX)),
                                      std::fabs(Get(material, kTYPShaderID_UnderlayOffsetY)));
        const float reach = std::max(1.0f, offset + Get(material, kTYPShaderID_UnderlayDilate) +
                                               Get(material, kTYPShaderID_UnderlaySoftness));
        Material_SetFloat(material, s_IDs[kTYPShaderID_ScaleRatioC], off ? 1.0f : rest / (gradient * reach));
    }
}

// The unnamed flag has no effect here; the ratios already take the larger weight. A material that
// fails the Alive test gives 0, without even the extra padding.
float TYP_ShaderUtilities_GetPadding(VuruzEngine_Material* material, bool enableExtraPadding, bool)
{
    TYP_ShaderUtilities_InitPropertyIDs();
    if (!Alive(material))
        return 0.0f;
    const float extra = enableExtraPadding ? 4.0f : 0.0f;
    // No gradient scale means no distance field: the padding comes from the material's own
    // property, cut to a whole number, and the ratios are left alone. A value of 2.7 with extra
    // padding gives 4 + 2 = 6.
    if (!Has(material, kTYPShaderID_GradientScale))
    {
        float padding = extra;
        if (Has(material, kTYPShaderID_Padding))
            padding += static_cast<float>(static_cast<int32_t>(Get(material, kTYPShaderID_Padding)));
        return padding;
    }
    TYP_ShaderUtilities_UpdateScaleRatios(material);
    const PaddingTerms terms = MeasureTerms(material, Material_get_shaderKeywords(material));
    const float gradient = Get(material, kTYPShaderID_GradientScale);
    float widest = 0.0f;
    for (float side : terms.sides)
    {
        // The cap of 1 limits padding to one gradient scale plus the final 0.5. With gradient 10
        // and extent 0.18 the result is 1.8 + 0.5 = 2.3; with extra padding the sum 4.18 is capped
        // to 1 and the result is 10.5.
        const float capped = std::min(std::max(std::max(side, 0.0f), terms.extent) + extra, 1.0f);
        widest = std::max(widest, capped * gradient);
    }
    return widest + 0.5f;
}

float TYP_ShaderUtilities_GetPadding(ScriptingArray* materials, bool enableExtraPadding, bool)
{
    TYP_ShaderUtilities_InitPropertyIDs();
    if (materials == nullptr || scripting_array_length32(materials) == 0)
        return 0.0f;
    auto at = [materials](int32_t i)
    {
        return *static_cast<VuruzEngine_Material**>(
            scripting_array_element_address(materials, sizeof(VuruzEngine_Material*), static_cast<uintptr_t>(i)));
    };
    const float extra = enableExtraPadding ? 4.0f : 0.0f;
    VuruzEngine_Material* first = at(0);
    // The first material decides for the whole array. Its padding property is tested before any
    // ratio is updated, and its fraction is kept, unlike in the single-material form.
    if (Has(first, kTYPShaderID_Padding))
        return extra + Get(first, kTYPShaderID_Padding);
    // Carried from one material to the next, so a side keeps the widest reach met so far, up to 1.
    float sides[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const int32_t count = scripting_array_length32(materials);
    for (int32_t i = 0; i < count; ++i)
    {
        VuruzEngine_Material* material = at(i);
        TYP_ShaderUtilities_UpdateScaleRatios(material);
        const PaddingTerms terms = MeasureTerms(material, Material_get_shaderKeywords(material));
        for (int side = 0; side < 4; ++side)
        {
            if (terms.underlay)
                sides[side] = std::max(sides[side], terms.sides[side]);
            sides[side] = std::min(std::max(sides[side], terms.extent) + extra, 1.0f);
        }
    }
    // The first material's gradient scale converts the sides for the whole array: a widest side of
    // 0.3 at gradient 10 gives 3 + 0.25 = 3.25.
    const float gradient = Get(first, kTYPShaderID_GradientScale);
    float widest = 0.0f;
    for (float side : sides)
        widest = std::max(widest, side * gradient);
    return widest + 0.25f;
}

bool TYP_ShaderUtilities_IsMaskingEnabled(VuruzEngine_Material* material)
{
    TYP_ShaderUtilities_InitPropertyIDs();
    // Without the clip rectangle property the mask keywords are not consulted.
    if (!Alive(material) || !Has(material, kTYPShaderID_ClipRect))
        return false;
    ScriptingArray* keywords = Material_get_shaderKeywords(material);
    return ListHolds(keywords, kNames[kTYPShaderName_KeywordMaskSoft]) ||
           ListHolds(keywords, kNames[kTYPShaderName_KeywordMaskHard]) ||
           ListHolds(keywords, kNames[kTYPShaderName_KeywordMaskTex]);
}

void TYP_ShaderUtilities_ResetForTests()
{
    // Clearing the flag makes the next entry point resolve the table again.
    s_Initialized = false;
    std::memset(s_IDs, 0, sizeof(s_IDs));
}

namespace
{
// Holds just the object header, because the class has no instance fields; its state lives in the
// file-level variables.
struct Typeset_TYP_ShaderUtilities
{
    ScriptingObject header;
};

// Gives this overload a name of its own, so the method table can refer to it without ambiguity.
float GetPaddingOfMaterial(VuruzEngine_Material* material, bool extra, bool bold)
{
    return TYP_ShaderUtilities_GetPadding(material, extra, bold);
}

float GetPaddingOfMaterials(ScriptingArray* materials, bool extra, bool bold)
{
    return TYP_ShaderUtilities_GetPadding(materials, extra, bold);
}
} // namespace

// Abstract and sealed together are how .NET marks a static class, which matches the static
// attribute on the methods.
VO2ROD_CLASS_BEGIN(Typeset_TYP_ShaderUtilities, VUZ_TYPESET_IMAGE, "Typeset", "TYP_ShaderUtilities",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("InitPropertyIDs", TYP_ShaderUtilities_InitPropertyIDs, "System.Void", "", shared);
    VO2ROD_METHOD("UpdateScaleRatios", TYP_ShaderUtilities_UpdateScaleRatios, "System.Void", "VuruzEngine.Material",
                  shared);
    // Both overloads share one managed name and are told apart by their parameter lists, so each
    // list must match its wrapper.
    VO2ROD_METHOD("GetPadding", GetPaddingOfMaterial, "System.Single",
                  "VuruzEngine.Material,System.Boolean,System.Boolean", shared);
    VO2ROD_METHOD("GetPadding", GetPaddingOfMaterials, "System.Single",
                  "VuruzEngine.Material[],System.Boolean,System.Boolean", shared);
    VO2ROD_METHOD("IsMaskingEnabled", TYP_ShaderUtilities_IsMaskingEnabled, "System.Boolean", "VuruzEngine.Material",
                  shared);
    VO2ROD_METHOD("GetFontExtent", GetFontExtent, "VuruzEngine.Vector4", "VuruzEngine.Material", shared);
VO2ROD_CLASS_END()
