#include "Typeset/TextLayout.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Typeset/EventManager.h"
#include "Typeset/KerningPairKey.h"
#include "Typeset/KerningPairRecord.h"
#include "Typeset/MaterialReferenceStack.h"
#include "Typeset/RichTextTags.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/TextLayoutPass.h"
#include "Typeset/TextLayoutSnapshots.h"
#include "Typeset/TextVertices.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

// What a plain glyph's steps take from its element and the values its run shares, all but the pen
// and the line: the same at each of its places while those values hold.
// Aligned to 128 bytes: a glyph's measures are then found from its code with one shift.
struct alignas(128) TextLayoutPlainGlyph
{
    const Typeset_TYP_TextElement* element; // null until measured
    float scale, left, raise, height, width, ascender, descender, capHeight, reach, advance, wordAdvance;
    VuruzEngine_Vector2 uvBL, uvTL, uvTR, uvBR; // the quad's texture frame, corner by corner
};

// A glyph's texture frame into its record's vertices: the measures hold it corner by corner, two
// corners a load.
inline void PutGlyphUvs(Typeset_TYP_CharacterInfo& r, const TextLayoutPlainGlyph& m)
{
#if defined(__SSE2__)
    static_assert(offsetof(TextLayoutPlainGlyph, uvTL) == offsetof(TextLayoutPlainGlyph, uvBL) + 8 &&
                      offsetof(TextLayoutPlainGlyph, uvTR) == offsetof(TextLayoutPlainGlyph, uvBL) + 16 &&
                      offsetof(TextLayoutPlainGlyph, uvBR) == offsetof(TextLayoutPlainGlyph, uvBL) + 24,
                  "the texture frame corner by corner");
    const __m128 left = _mm_loadu_ps(&m.uvBL.x), right = _mm_loadu_ps(&m.uvTR.x);
    _mm_storel_pi(reinterpret_cast<__m64*>(&r.vertex_BL.uv), left);
    _mm_storeh_pi(reinterpret_cast<__m64*>(&r.vertex_TL.uv), left);
    _mm_storel_pi(reinterpret_cast<__m64*>(&r.vertex_TR.uv), right);
    _mm_storeh_pi(reinterpret_cast<__m64*>(&r.vertex_BR.uv), right);
#else
    r.vertex_BL.uv = m.uvBL;
    r.vertex_TL.uv = m.uvTL;
    r.vertex_TR.uv = m.uvTR;
    r.vertex_BR.uv = m.uvBR;
#endif
}

// The measures of the printable ASCII glyphs (by code - 0x20) under the font and shared values they
// were taken with; other values clear them.
struct TextLayoutPlainGlyphs
{
    const Typeset_TYP_FontAsset* font;
    float shared[13];
    TextLayoutPlainGlyph glyphs[0x7F - 0x20];
};

namespace
{
typedef Typeset_TYP_Text Text;

VuruzEngine_Mesh* SubMeshMesh(Text* self, int32_t index)
{
    return UI_VIRTUAL(VuruzEngine_Mesh* (*)(Text*, int32_t), self, VO2ROD_CLASS(Typeset_TYP_Text), "GetSubMeshMesh",
                      1)(self, index);
}

bool IsNull(const void* object)
{
    return EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(const_cast<void*>(object)), nullptr);
}

void Upload(Typeset_TYP_MeshInfo* info, VuruzEngine_Mesh* mesh)
{
    Mesh_set_vertices(mesh, info->vertices);
    Mesh_set_uv(mesh, info->uvs);
    Mesh_set_uv2(mesh, info->uvs2);
    Mesh_set_colors32(mesh, info->colors);
    TYP_MeshInfo_SetDrawnBounds(info, mesh);
}

// The base bodies of the pass's slots.
void SetOverflowMasking(Text*, bool) {}
float NoSubMeshPadding(Text*, int32_t) { return 0.0f; }
VuruzEngine_Mesh* NoSubMeshMesh(Text*, int32_t) { return nullptr; }
float TransformScaleY(Text* self)
{
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
    return Transform_get_lossyScale(transform).y;
}
} // namespace

namespace
{
constexpr float kUnset = -32767.0f;

VuruzEngine_Object* AsObject(const void* object)
{
    return reinterpret_cast<VuruzEngine_Object*>(const_cast<void*>(object));
}

float Projection(const Text* self)
{
    return self->m_isOrthographic ? 1.0f : 0.1f;
}

float PaddingOf(TextLayoutRun& run, int32_t materialIndex)
{
    Text* self = run.self;
    if (materialIndex == 0)
        return self->m_padding;
    return UI_VIRTUAL(float (*)(Text*, int32_t), self, VO2ROD_CLASS(Typeset_TYP_Text), "GetSubMeshPadding", 1)(
        self, materialIndex);
}

void StopSpriteAnimations(Text* self)
{
    ScriptingObject* animator = self->m_spriteAnimator;
    if (animator == nullptr || IsNull(animator))
        return;
    ScriptingMethodPtr stop = scripting_class_get_method_from_name(scripting_object_get_class(animator), "StopAllAnimations", 0);
    if (stop != nullptr && stop->nativeFunction != nullptr)
        reinterpret_cast<void (*)(ScriptingObject*)>(stop->nativeFunction)(animator);
}

void WarnWithoutFont(Text* self)
{
    const std::string message = "Can't lay out text object " +
                                std::to_string(EngineObject_GetInstanceID(AsObject(self))) +
                                ": it has no font asset, or its font has no glyphs.";
    Debug_LogWarning(reinterpret_cast<ScriptingObject*>(scripting_string_new(message.c_str())));
}

template <typename T> void ResetStack(Typeset_TagStack<T>* stack, T value)
{
    TagStackOps<T>::SetDefault(stack, value);
}

// The layout state as every run starts it.
void ResetState(TextLayoutRun& run)
{
    Text* self = run.self;
    const Typeset_TYP_Text_StaticFields* statics = TYP_Text_Statics();
    const Typeset_TYP_FaceMetrics* face = self->m_font->faceInfo;

    self->m_currentFontAsset = self->m_font;
    self->m_currentMaterial = self->m_fontSharedMaterial;
    self->m_currentMaterialIndex = 0;
    Typeset_MaterialReference first{};
    first.index = 0;
    first.fontAsset = self->m_currentFontAsset;
    first.material = self->m_currentMaterial;
    first.isDefaultMaterial = self->m_currentMaterial != nullptr && self->m_font->base.material != nullptr &&
                              EngineObject_GetInstanceID(AsObject(self->m_currentMaterial)) ==
                                  EngineObject_GetInstanceID(AsObject(self->m_font->base.material));
    first.padding = self->m_padding;
    ResetStack(&self->m_materialReferenceStack, first);
    self->m_currentSpriteAsset = self->m_spriteAsset;
    StopSpriteAnimations(self);

    run.baseScale = self->m_fontSize / face->pointSize * face->scale * Projection(self);
    self->m_fontScale = run.baseScale;
    self->m_fontScaleMultiplier = 1.0f;
    self->m_currentFontSize = self->m_fontSize;
    ResetStack(&self->m_sizeStack, self->m_fontSize);

    self->m_style = self->m_fontStyle;
    self->m_fontWeightInternal = (self->m_style & kFontStyleBold) != 0 ? 700 : self->m_fontWeight;
    ResetStack(&self->m_weightStack, self->m_fontWeightInternal);
    TYP_FontStyleStack_Clear(&self->m_styleCounters);

    self->m_lineJustificationCurrent = self->m_alignment;
    ResetStack(&self->m_justificationStack, self->m_lineJustificationCurrent);

    self->m_baselineOffset = 0.0f;
    TagStackOps<float>::Clear(&self->m_baselineOffsetStack);

    self->m_fontColor32 = Color32_op_Implicit_FromColor(self->m_color);
    self->m_markupColor = self->m_fontColor32;
    self->m_underlineColor = self->m_fontColor32;
    self->m_strikethroughColor = self->m_fontColor32;
    ResetStack(&self->m_markupColorStack, self->m_fontColor32);
    ResetStack(&self->m_underlineColorStack, self->m_fontColor32);
    ResetStack(&self->m_strikethroughColorStack, self->m_fontColor32);
    ResetStack(&self->m_highlightColorStack, self->m_fontColor32);
    self->m_gradientPreset = nullptr;
    ResetStack<ScriptingObject*>(&self->m_gradientStack, nullptr);
    TagStackOps<int32_t>::Clear(&self->m_actionStack);
    self->m_isTransformMatrixSet = false;

    self->m_lineOffset = 0.0f;
    self->m_lineHeight = kUnset;
    self->m_tagCharacterSpacing = 0.0f;
    self->m_tagMonoSpacing = 0.0f;
    self->m_penPosition = 0.0f;
    self->m_tagLineIndent = 0.0f;
    self->m_tagIndent = 0.0f;
    ResetStack(&self->m_indentStack, 0.0f);
    self->m_noParse = false;

    self->m_characterCount = 0;
    self->m_firstCharacterOfLine = 0;
    self->m_firstVisibleCharacterOfLine = 0;
    self->m_lastCharacterOfLine = 0;
    self->m_lastVisibleCharacterOfLine = 0;
    self->m_maxLineAscender = statics->k_LargeNegativeFloat;
    self->m_maxLineDescender = statics->k_LargePositiveFloat;
    self->m_lineNumber = 0;
    self->m_lineVisibleCharacterCount = 0;
    self->m_firstOverflowCharacterIndex = -1;
    self->m_pageNumber = 0;

    const int32_t pages = vo2rod_collections::Capacity<Typeset_TYP_PageInfo>(run.info->pageInfo);
    run.pageToDisplay = std::max(0, std::min(self->m_pageToDisplay - 1, pages - 1));

    self->m_marginLeft = 0.0f;
    self->m_marginRight = 0.0f;
    self->m_width = -1.0f;
    run.width = self->m_marginWidth + 0.0001f - self->m_marginLeft - self->m_marginRight;
    run.height = self->m_marginHeight + 0.0001f;

    self->m_meshExtents.min = statics->k_LargePositiveVector2;
    self->m_meshExtents.max = statics->k_LargeNegativeVector2;
    TYP_TextInfo_ClearLineInfo(run.info);
    self->m_maxCapHeight = 0.0f;
    self->m_maxAscender = 0.0f;
    self->m_maxDescender = 0.0f;
    self->m_isNewPage = false;
    self->m_isNonBreakingSpace = false;

    TYP_Text_SaveWordWrappingState(self, &self->m_SavedWordWrapState, -1, -1);
    TYP_Text_SaveWordWrappingState(self, &self->m_SavedLineState, -1, -1);
    self->m_autoSizeIterationCount += 1;

    run.wrappingIndex = 0;
    run.lastPageOverflow = 0;
    run.ellipsisIndex = 0;
    run.firstWord = true;
    run.startOfNewLine = true;
    run.ignoreNonBreaking = false;
    run.lastBreakingCharacter = false;
    run.pageAscender = 0.0f;
    run.maxVisibleDescender = 0.0f;
    run.maxVisibleDescenderSet = false;
    run.smallCaps = 1.0f;
    run.boldAdvance = 1.0f;
    run.elementScale = 0.0f;
    run.padding = 0.0f;
    run.stylePadding = 0.0f;
    run.lineGap = face->lineHeight - (face->ascender - face->descender);
}

bool IsWhiteSpace(int32_t code)
{
    return LayoutIsWhiteSpace(code);
}

// Upper, lower and small caps, on the code as one UTF-16 unit.
void ApplyCase(TextLayoutRun& run)
{
    Text* self = run.self;
    run.smallCaps = 1.0f;
    const uint16_t unit = static_cast<uint16_t>(run.code);
    if ((self->m_style & kFontStyleUpperCase) != 0)
    {
        if (Char_IsLower(unit))
            run.code = Char_ToUpper(unit);
    }
    else if ((self->m_style & kFontStyleLowerCase) != 0)
    {
        if (Char_IsUpper(unit))
            run.code = Char_ToLower(unit);
    }
    else if (((self->m_fontStyle | self->m_style) & kFontStyleSmallCaps) != 0 && Char_IsLower(unit))
    {
        run.smallCaps = 0.8f;
        run.code = Char_ToUpper(unit);
    }
}

// The sprite or glyph of the element and its scale; false skips an element without one.
bool ResolveElement(TextLayoutRun& run, Typeset_TYP_CharacterInfo& record, int32_t previousMaterialIndex)
{
    Text* self = run.self;
    if (self->m_textElementType == kTextElementSprite)
    {
        self->m_currentSpriteAsset = record.spriteAsset;
        self->m_spriteIndex = record.spriteIndex;
        Typeset_TYP_SpriteAsset* sheet = self->m_currentSpriteAsset;
        if (sheet == nullptr || sheet->spriteInfoList == nullptr || self->m_spriteIndex < 0 ||
            self->m_spriteIndex >= List_get_Count(sheet->spriteInfoList))
            return false;
        Typeset_TYP_Sprite* sprite = List_get_Item(sheet->spriteInfoList, self->m_spriteIndex);
        if (sprite == nullptr)
            return false;
        if (run.code == '<')
            run.code = 0xE000 + self->m_spriteIndex;
        else
            self->m_spriteColor = TYP_Text_Statics()->s_colorWhite;
        const Typeset_TYP_FaceMetrics* face = self->m_font->faceInfo;
        const float spriteScale = self->m_currentFontSize / face->pointSize * face->scale * Projection(self);
        run.elementScale = face->ascender / sprite->base.height * sprite->base.scale * spriteScale;
        self->m_cached_TextElement = &sprite->base;
        record.elementType = kTextElementSprite;
        record.scale = spriteScale;
        record.spriteAsset = self->m_currentSpriteAsset;
        record.fontAsset = self->m_currentFontAsset;
        record.materialReferenceIndex = self->m_currentMaterialIndex;
        self->m_currentMaterialIndex = previousMaterialIndex;
        run.padding = 0.0f;
        return true;
    }
    self->m_cached_TextElement = record.textElement;
    if (self->m_cached_TextElement == nullptr || record.fontAsset == nullptr)
        return false;
    self->m_currentFontAsset = record.fontAsset;
    self->m_currentMaterial = record.material;
    self->m_currentMaterialIndex = record.materialReferenceIndex;
    const Typeset_TYP_FaceMetrics* face = CurrentFace(run);
    self->m_fontScale = self->m_currentFontSize * run.smallCaps / face->pointSize * face->scale * Projection(self);
    run.elementScale = self->m_fontScale * self->m_fontScaleMultiplier * self->m_cached_TextElement->scale;
    record.elementType = kTextElementCharacter;
    record.scale = run.elementScale;
    run.padding = PaddingOf(run, self->m_currentMaterialIndex);
    return true;
}

bool FindPair(Typeset_TYP_FontAsset* font, int32_t first, int32_t second, Typeset_KerningPairRecord** pair)
{
    TYP_KerningDictionary* pairs = font->kerningDictionary;
    if (pairs == nullptr)
        return false;
    const Typeset_KerningPairKey key = KerningPairKey_Make(static_cast<uint32_t>(first), static_cast<uint32_t>(second));
    return Dictionary_TryGetValue(pairs, key.key, pair) && *pair != nullptr;
}

// The pair with the next element first, then the pair with the previous one added to it.
void Kerning(TextLayoutRun& run)
{
    Text* self = run.self;
    run.adjustment = Typeset_GlyphAdjustment{};
    if (!self->m_enableKerning)
        return;
    Typeset_KerningPairRecord* pair = nullptr;
    const int32_t count = self->m_characterCount;
    if (count < self->m_totalCharacterCount - 1 &&
        FindPair(self->m_currentFontAsset, run.code, RecordAt(run, count + 1).character, &pair))
        run.adjustment = pair->m_FirstGlyphAdjustments;
    if (count >= 1 && FindPair(self->m_currentFontAsset, RecordAt(run, count - 1).character, run.code, &pair))
        run.adjustment = GlyphAdjustment_op_Addition(run.adjustment, pair->m_SecondGlyphAdjustments);
}

float Compression(const Text* self)
{
    return 1.0f - self->m_charWidthAdjDelta;
}

void PreAdvance(TextLayoutRun& run)
{
    Text* self = run.self;
    const Typeset_TYP_TextElement* element = self->m_cached_TextElement;
    if (self->m_isRightToLeftText)
    {
        self->m_penPosition -= ((element->xAdvance * run.boldAdvance + self->m_characterSpacing + self->m_wordSpacing +
                                 self->m_currentFontAsset->normalSpacingOffset) *
                                    run.elementScale +
                                self->m_tagCharacterSpacing) *
                               Compression(self);
        if (IsWhiteSpace(run.code) || run.code == 0x200B)
            self->m_penPosition -= self->m_wordSpacing * run.elementScale;
    }
    run.monoAdvance = 0.0f;
    if (self->m_tagMonoSpacing != 0.0f)
    {
        run.monoAdvance = (self->m_tagMonoSpacing / 2.0f - (element->width / 2.0f + element->xOffset) * run.elementScale) *
                          Compression(self);
        self->m_penPosition += run.monoAdvance;
    }
}

void StylePadding(TextLayoutRun& run)
{
    Text* self = run.self;
    const Typeset_TYP_FontAsset* font = self->m_currentFontAsset;
    const bool bold = self->m_textElementType == kTextElementCharacter && !run.alternateTypeface &&
                      ((self->m_style | self->m_fontStyle) & kFontStyleBold) != 0;
    VuruzEngine_Material* material = self->m_currentMaterial;
    run.stylePadding = 0.0f;
    if (material != run.styleMaterial || material == nullptr)
    {
        run.styleMaterial = material;
        run.styleHasGradient = material != nullptr && !IsNull(material) &&
                               Material_HasProperty(material, TYP_ShaderUtilities_ID(kTYPShaderID_GradientScale));
        if (run.styleHasGradient)
        {
            run.gradientScale = Material_GetFloat(material, TYP_ShaderUtilities_ID(kTYPShaderID_GradientScale));
            run.scaleRatioA = Material_GetFloat(material, TYP_ShaderUtilities_ID(kTYPShaderID_ScaleRatioA));
        }
    }
    if (run.styleHasGradient)
    {
        const float gradientScale = run.gradientScale;
        run.stylePadding = (bold ? font->boldStyle : font->normalStyle) / 4.0f * gradientScale * run.scaleRatioA;
        if (gradientScale < run.padding + run.stylePadding)
            run.padding = gradientScale - run.stylePadding;
    }
    run.boldAdvance = bold ? 1.0f + font->boldSpacing * 0.01f : 1.0f;
}

void PlaceCorners(TextLayoutRun& run, Typeset_TYP_CharacterInfo& record)
{
    Text* self = run.self;
    const Typeset_TYP_TextElement* e = self->m_cached_TextElement;
    const Typeset_TYP_FaceMetrics* face = CurrentFace(run);
    const float s = run.elementScale, c = Compression(self);
    const float pad = run.padding, style = run.stylePadding;
    const float faceBaseline = face->baseline * self->m_fontScale * self->m_fontScaleMultiplier * face->scale;

    VuruzEngine_Vector3 tl{self->m_penPosition + (e->xOffset - pad - style + run.adjustment.xPlacement) * s * c,
                           faceBaseline + (e->yOffset + pad + run.adjustment.yPlacement) * s - self->m_lineOffset +
                               self->m_baselineOffset,
                           0.0f};
    VuruzEngine_Vector3 bl{tl.x, tl.y - (e->height + pad * 2.0f) * s, 0.0f};
    VuruzEngine_Vector3 tr{bl.x + (e->width + pad * 2.0f + style * 2.0f) * s * c, tl.y, 0.0f};
    VuruzEngine_Vector3 br{tr.x, bl.y, 0.0f};

    if (self->m_textElementType == kTextElementCharacter && !run.alternateTypeface &&
        ((self->m_style | self->m_fontStyle) & kFontStyleItalic) != 0)
    {
        const float slant = self->m_currentFontAsset->italicStyle * 0.01f;
        const float top = slant * ((e->yOffset + pad + style) * s);
        const float bottom = slant * ((e->yOffset - e->height - pad - style) * s);
        tl.x += top;
        tr.x += top;
        bl.x += bottom;
        br.x += bottom;
    }
    if (self->m_isTransformMatrixSet)
    {
        const VuruzEngine_Vector3 p{(tr.x + bl.x) / 2.0f, (tr.y + bl.y) / 2.0f, 0.0f};
        auto about = [&](VuruzEngine_Vector3 v) {
            VuruzEngine_Vector3 m = Matrix4x4_MultiplyPoint3x4(&self->m_transformMatrix,
                                                               VuruzEngine_Vector3{v.x - p.x, v.y - p.y, v.z - p.z});
            return VuruzEngine_Vector3{m.x + p.x, m.y + p.y, m.z + p.z};
        };
        tl = about(tl);
        bl = about(bl);
        tr = about(tr);
        br = about(br);
    }
    record.topLeft = tl;
    record.bottomLeft = bl;
    record.topRight = tr;
    record.bottomRight = br;
    record.origin = self->m_penPosition;
    record.baseLine = faceBaseline - self->m_lineOffset + self->m_baselineOffset;
    record.aspectRatio = (tr.x - bl.x) / (tl.y - bl.y);
}

void Metrics(TextLayoutRun& run, Typeset_TYP_CharacterInfo& record)
{
    Text* self = run.self;
    const Typeset_TYP_FaceMetrics* face = CurrentFace(run);
    const bool glyph = self->m_textElementType == kTextElementCharacter;
    const float scale = glyph ? run.elementScale / run.smallCaps : record.scale;
    float ascender = face->ascender * scale + self->m_baselineOffset;
    record.ascender = ascender - self->m_lineOffset;
    self->m_maxLineAscender = std::max(self->m_maxLineAscender, ascender);
    float descender = face->descender * scale + self->m_baselineOffset;
    record.descender = descender - self->m_lineOffset;
    // Below the first baseline: what the vertical fit and the pages measure.
    run.elementDescender = record.descender;
    self->m_maxLineDescender = std::min(self->m_maxLineDescender, descender);
    if ((self->m_style & (kFontStyleSuperscript | kFontStyleSubscript)) != 0)
    {
        const float baseAscender = (ascender - self->m_baselineOffset) / face->subSize;
        ascender = self->m_maxLineAscender;
        self->m_maxLineAscender = std::max(self->m_maxLineAscender, baseAscender);
        const float baseDescender = (descender - self->m_baselineOffset) / face->subSize;
        descender = self->m_maxLineDescender;
        self->m_maxLineDescender = std::min(self->m_maxLineDescender, baseDescender);
    }
    if (self->m_lineNumber == 0 || self->m_isNewPage)
    {
        self->m_maxAscender = std::max(self->m_maxAscender, ascender);
        self->m_maxCapHeight = std::max(self->m_maxCapHeight, face->capHeight * run.elementScale / run.smallCaps);
    }
    if (self->m_lineOffset == 0.0f)
        run.pageAscender = std::max(run.pageAscender, ascender);
    run.elementAscender = ascender;
    record.isVisible = false;
}

bool LaidOutButNotDrawn(int32_t code)
{
    return code == 9 || (code >= 0xA0 && (code == 0xA0 || code == 0x2007));
}

// Measures a visible element against the line, then saves its quad.
LayoutFlow Visibility(TextLayoutRun& run, Typeset_TYP_CharacterInfo& placed)
{
    Text* self = run.self;
    const int32_t code = run.code;
    if (LaidOutButNotDrawn(code) || (!IsWhiteSpace(code) && code != 0x200B) ||
        self->m_textElementType == kTextElementSprite)
    {
        placed.isVisible = true;
        const float available = self->m_marginWidth + 0.0001f - self->m_marginLeft - self->m_marginRight;
        run.width = self->m_width != -1.0f ? std::min(available, self->m_width) : available;
        LineAt(run, self->m_lineNumber).marginLeft = self->m_marginLeft;
        const LayoutFlow overflow = TextLayout_HorizontalOverflow(run);
        if (overflow != LayoutFlow::Proceed)
            return overflow;
        Typeset_TYP_CharacterInfo& record = RecordAt(run, self->m_characterCount);
        if (LaidOutButNotDrawn(code))
        {
            record.isVisible = false;
            self->m_lastVisibleCharacterOfLine = self->m_characterCount;
            LineAt(run, self->m_lineNumber).spaceCount += 1;
            run.info->spaceCount += 1;
            if (code == 0xA0)
                LineAt(run, self->m_lineNumber).controlCharacterCount += 1;
        }
        else
        {
            const VuruzEngine_Color32 color = self->m_overrideColorTags ? self->m_fontColor32 : self->m_markupColor;
            if (self->m_textElementType == kTextElementCharacter)
                TYP_Text_SaveGlyphVertexInfo(self, run.padding, run.stylePadding, color);
            else
                TYP_Text_SaveSpriteVertexInfo(self, color);
        }
        if (record.isVisible && code != 0xAD)
        {
            if (run.startOfNewLine)
            {
                run.startOfNewLine = false;
                self->m_firstVisibleCharacterOfLine = self->m_characterCount;
            }
            self->m_lineVisibleCharacterCount += 1;
            self->m_lastVisibleCharacterOfLine = self->m_characterCount;
        }
    }
    else if ((code == 10 || Char_IsSeparator(static_cast<uint16_t>(code))) && code != 0xAD && code != 0x200B &&
             code != 0x2060)
    {
        LineAt(run, self->m_lineNumber).spaceCount += 1;
        run.info->spaceCount += 1;
    }
    return LayoutFlow::Proceed;
}

void Advance(TextLayoutRun& run, Typeset_TYP_CharacterInfo& record)
{
    Text* self = run.self;
    const Typeset_TYP_TextElement* e = self->m_cached_TextElement;
    const int32_t code = run.code;
    const float s = run.elementScale;
    const float spacing = self->m_characterSpacing + self->m_currentFontAsset->normalSpacingOffset;
    const bool space = IsWhiteSpace(code) || code == 0x200B;
    if (code == 9)
    {
        const float step = CurrentFace(run)->tabWidth * s;
        const float stop = std::ceil(self->m_penPosition / step) * step;
        self->m_penPosition = stop > self->m_penPosition ? stop : self->m_penPosition + step;
    }
    else if (self->m_tagMonoSpacing != 0.0f)
    {
        self->m_penPosition +=
            (self->m_tagMonoSpacing - run.monoAdvance + spacing * s + self->m_tagCharacterSpacing) * Compression(self);
        if (space)
            self->m_penPosition += self->m_wordSpacing * s;
    }
    else if (!self->m_isRightToLeftText)
    {
        const float stretch = self->m_isTransformMatrixSet ? self->m_transformMatrix.e00 : 1.0f;
        self->m_penPosition +=
            ((e->xAdvance * stretch * run.boldAdvance + spacing + run.adjustment.xAdvance) * s +
             self->m_tagCharacterSpacing) *
            Compression(self);
        if (space)
            self->m_penPosition += self->m_wordSpacing * s;
    }
    else
    {
        self->m_penPosition -= run.adjustment.xAdvance * s;
    }
    record.xAdvance = self->m_penPosition;
    if (code == 13)
        self->m_penPosition = self->m_tagIndent;
}

void WidenMeshExtents(TextLayoutRun& run, const Typeset_TYP_CharacterInfo& record)
{
    Text* self = run.self;
    if (!record.isVisible)
        return;
    Typeset_Extents& extents = self->m_meshExtents;
    extents.min.x = std::min(extents.min.x, record.bottomLeft.x);
    extents.min.y = std::min(extents.min.y, record.bottomLeft.y);
    extents.max.x = std::max(extents.max.x, record.topRight.x);
    extents.max.y = std::max(extents.max.y, record.topRight.y);
}

// Whether no feature that changes a glyph's steps is on: case changes, small caps, bold, italic,
// super- and subscript, right-to-left, monospacing, a transform, pages. Tags and restores change
// these, so the run asks again after each.
// What the element's record takes from the text's state as the element is placed.
inline void FillRecordStyle(const TextLayoutRun& run, Typeset_TYP_CharacterInfo& record)
{
    const Text* self = run.self;
    record.character = static_cast<uint16_t>(run.code);
    record.pointSize = self->m_currentFontSize;
    record.color = self->m_markupColor;
    record.underlineColor = self->m_underlineColor;
    record.strikethroughColor = self->m_strikethroughColor;
    record.highlightColor = self->m_highlightColor;
    record.style = self->m_style;
    record.index = run.i;
}

// A printable ASCII code other than '<': the codes the plain steps take.
inline bool IsPlainCode(int32_t code)
{
    return code >= 0x20 && code < 0x7F && code != '<';
}

bool PlainFeatures(const Text* self)
{
    const int32_t styles = kFontStyleBold | kFontStyleItalic | kFontStyleLowerCase | kFontStyleUpperCase |
                           kFontStyleSmallCaps | kFontStyleSuperscript | kFontStyleSubscript;
    return ((self->m_style | self->m_fontStyle) & styles) == 0 && !self->m_isRightToLeftText &&
           self->m_tagMonoSpacing == 0.0f && !self->m_isTransformMatrixSet && self->m_overflowMode != kOverflowPages;
}

// Small caps are off in the plain steps (1): the font scale is the same for every glyph of a face and
// size, and the run keeps the last one.
float PlainFontScale(TextLayoutRun& run, const Typeset_TYP_FaceMetrics* face)
{
    const float size = run.self->m_currentFontSize;
    if (face != run.plainFace || size != run.plainSize)
    {
        run.plainFace = face;
        run.plainSize = size;
        run.plainFontScale = size * 1.0f / face->pointSize * face->scale * Projection(run.self);
    }
    return run.plainFontScale;
}

// A printable ASCII glyph other than '<', or a space, under plain features, whose material's style
// properties the run holds: the steps of PlaceElement without the tests that cannot pass. False,
// before any change, sends the element through the full steps.
bool PlacePlainGlyph(TextLayoutRun& run, LayoutFlow& flow)
{
    Text* self = run.self;
    const int32_t count = self->m_characterCount;
    if (count >= self->m_totalCharacterCount || count < self->m_firstVisibleCharacter)
        return false;
    Typeset_TYP_CharacterInfo& record = RecordAt(run, count);
    if (record.elementType != kTextElementCharacter || record.textElement == nullptr || record.fontAsset == nullptr ||
        record.material != run.styleMaterial || record.material == nullptr)
        return false;
    const int32_t code = run.code;
    self->m_textElementType = kTextElementCharacter;
    run.alternateTypeface = record.isUsingAlternateTypeface;
    run.smallCaps = 1.0f;

    Typeset_TYP_TextElement* e = record.textElement;
    Typeset_TYP_FontAsset* font = record.fontAsset;
    self->m_cached_TextElement = e;
    self->m_currentFontAsset = font;
    self->m_currentMaterial = record.material;
    self->m_currentMaterialIndex = record.materialReferenceIndex;
    const Typeset_TYP_FaceMetrics* face = font->faceInfo;
    const float fontScale = PlainFontScale(run, face);
    self->m_fontScale = fontScale;
    const float multiplier = self->m_fontScaleMultiplier;
    const float s = fontScale * multiplier * e->scale;
    run.elementScale = s;
    record.elementType = kTextElementCharacter;
    record.scale = s;
    run.padding = self->m_currentMaterialIndex == 0 ? self->m_padding : PaddingOf(run, self->m_currentMaterialIndex);

    FillRecordStyle(run, record);
    run.unzeroedScale = s;
    if (self->m_enableKerning)
        Kerning(run);
    else
        run.adjustment = Typeset_GlyphAdjustment{};
    run.monoAdvance = 0.0f;

    // The style padding of a regular glyph with the material's properties at hand.
    run.stylePadding = 0.0f;
    if (run.styleHasGradient)
    {
        const float gradientScale = run.gradientScale;
        run.stylePadding = font->normalStyle / 4.0f * gradientScale * run.scaleRatioA;
        if (gradientScale < run.padding + run.stylePadding)
            run.padding = gradientScale - run.stylePadding;
    }
    run.boldAdvance = 1.0f;
    const float pad = run.padding, style = run.stylePadding;
    const Typeset_GlyphAdjustment adjustment = run.adjustment;

    // The corners, as PlaceCorners places them without italic or a transform.
    const float pen = self->m_penPosition;
    const float c = Compression(self);
    const float lineOffset = self->m_lineOffset, baselineOffset = self->m_baselineOffset;
    const float faceBaseline = face->baseline * fontScale * multiplier * face->scale;
    const float left = pen + (e->xOffset - pad - style + adjustment.xPlacement) * s * c;
    const float top =
        faceBaseline + (e->yOffset + pad + adjustment.yPlacement) * s - lineOffset + baselineOffset;
    const float bottom = top - (e->height + pad * 2.0f) * s;
    const float right = left + (e->width + pad * 2.0f + style * 2.0f) * s * c;
    record.topLeft = VuruzEngine_Vector3{left, top, 0.0f};
    record.bottomLeft = VuruzEngine_Vector3{left, bottom, 0.0f};
    record.topRight = VuruzEngine_Vector3{right, top, 0.0f};
    record.bottomRight = VuruzEngine_Vector3{right, bottom, 0.0f};
    record.origin = pen;
    record.baseLine = faceBaseline - lineOffset + baselineOffset;
    record.aspectRatio = (right - left) / (top - bottom);

    // The metrics, as Metrics finds them without super- or subscript.
    const float metricScale = s / run.smallCaps;
    const float ascender = face->ascender * metricScale + baselineOffset;
    record.ascender = ascender - lineOffset;
    self->m_maxLineAscender = std::max(self->m_maxLineAscender, ascender);
    const float descender = face->descender * metricScale + baselineOffset;
    record.descender = descender - lineOffset;
    run.elementDescender = record.descender;
    self->m_maxLineDescender = std::min(self->m_maxLineDescender, descender);
    if (self->m_lineNumber == 0 || self->m_isNewPage)
    {
        self->m_maxAscender = std::max(self->m_maxAscender, ascender);
        self->m_maxCapHeight = std::max(self->m_maxCapHeight, face->capHeight * s / run.smallCaps);
    }
    if (lineOffset == 0.0f)
        run.pageAscender = std::max(run.pageAscender, ascender);
    run.elementAscender = ascender;

    const bool space = code == 0x20;
    if (space)
    {
        // Not drawn and not measured against the line; a separator the line counts.
        record.isVisible = false;
        LineAt(run, self->m_lineNumber).spaceCount += 1;
        run.info->spaceCount += 1;
    }
    else
    {
        // Visible and drawn: measured against the line, then its quad saved.
        record.isVisible = true;
        const float available = self->m_marginWidth + 0.0001f - self->m_marginLeft - self->m_marginRight;
        const float width = self->m_width != -1.0f ? std::min(available, self->m_width) : available;
        run.width = width;
        LineAt(run, self->m_lineNumber).marginLeft = self->m_marginLeft;
        // TextLayout_HorizontalOverflow left to right, with the pen and scales at hand.
        const float lineWidth = std::fabs(pen) + e->xAdvance * c * s;
        if (lineWidth > width * ((self->m_lineJustificationCurrent & (0x8 | 0x10)) != 0 ? 1.05f : 1.0f))
        {
            flow = TextLayout_LineOverflowed(run);
            if (flow != LayoutFlow::Proceed)
                return true;
        }
        Typeset_TYP_CharacterInfo& placed = RecordAt(run, self->m_characterCount);
        const VuruzEngine_Color32 color = self->m_overrideColorTags ? self->m_fontColor32 : self->m_markupColor;
        TYP_Text_SaveGlyphVertexInfo(self, run.padding, run.stylePadding, color);
        if (placed.isVisible)
        {
            if (run.startOfNewLine)
            {
                run.startOfNewLine = false;
                self->m_firstVisibleCharacterOfLine = self->m_characterCount;
            }
            self->m_lineVisibleCharacterCount += 1;
            self->m_lastVisibleCharacterOfLine = self->m_characterCount;
        }
    }

    if (TextLayout_InlineAscenderDelta(self) != 0.0f)
        TextLayout_AdjustInlineAscender(run);
    record.lineNumber = self->m_lineNumber;
    record.pageNumber = self->m_pageNumber;
    LineAt(run, self->m_lineNumber).alignment = self->m_lineJustificationCurrent;
    if (self->m_maxAscender - run.elementDescender > run.height)
    {
        flow = TextLayout_VerticalOverflow(run);
        if (flow != LayoutFlow::Proceed)
            return true;
    }

    // The advance, as Advance moves the pen left to right without monospacing or a transform.
    const float spacing = self->m_characterSpacing + self->m_currentFontAsset->normalSpacingOffset;
    self->m_penPosition += ((e->xAdvance * 1.0f * run.boldAdvance + spacing + adjustment.xAdvance) * s +
                            self->m_tagCharacterSpacing) *
                           c;
    if (space)
        self->m_penPosition += self->m_wordSpacing * s;
    record.xAdvance = self->m_penPosition;
    if (self->m_characterCount == self->m_totalCharacterCount - 1)
    {
        flow = TextLayout_EndOfLine(run);
        if (flow != LayoutFlow::Proceed)
            return true;
    }
    WidenMeshExtents(run, record);
    TextLayout_BreakOpportunity(run);
    self->m_characterCount += 1;
    flow = LayoutFlow::Proceed;
    return true;
}

// The corners lie side by side, and so do the origin and the three heights: five stores of four
// floats, where the fields one by one take twelve.
static_assert(offsetof(Typeset_TYP_CharacterInfo, bottomLeft) == offsetof(Typeset_TYP_CharacterInfo, topLeft) + 12 &&
                  offsetof(Typeset_TYP_CharacterInfo, topRight) == offsetof(Typeset_TYP_CharacterInfo, topLeft) + 24 &&
                  offsetof(Typeset_TYP_CharacterInfo, bottomRight) == offsetof(Typeset_TYP_CharacterInfo, topLeft) + 36 &&
                  offsetof(Typeset_TYP_CharacterInfo, origin) == offsetof(Typeset_TYP_CharacterInfo, topLeft) + 48 &&
                  offsetof(Typeset_TYP_CharacterInfo, ascender) == offsetof(Typeset_TYP_CharacterInfo, origin) + 4 &&
                  offsetof(Typeset_TYP_CharacterInfo, baseLine) == offsetof(Typeset_TYP_CharacterInfo, origin) + 8 &&
                  offsetof(Typeset_TYP_CharacterInfo, descender) == offsetof(Typeset_TYP_CharacterInfo, origin) + 12,
              "corners and places side by side");

inline void PutCornersAndPlaces(Typeset_TYP_CharacterInfo& r, float left, float top, float right, float bottom,
                                float origin, float ascender, float baseLine, float descender)
{
#if defined(__SSE2__)
    // A corner a store, whose fourth lane the next store writes over.
    float* const at = &r.topLeft.x;
    _mm_storeu_ps(at, _mm_setr_ps(left, top, 0.0f, 0.0f));
    _mm_storeu_ps(at + 3, _mm_setr_ps(left, bottom, 0.0f, 0.0f));
    _mm_storeu_ps(at + 6, _mm_setr_ps(right, top, 0.0f, 0.0f));
    _mm_storeu_ps(at + 9, _mm_setr_ps(right, bottom, 0.0f, 0.0f));
    _mm_storeu_ps(at + 12, _mm_setr_ps(origin, ascender, baseLine, descender));
#else
    r.topLeft = VuruzEngine_Vector3{left, top, 0.0f};
    r.bottomLeft = VuruzEngine_Vector3{left, bottom, 0.0f};
    r.topRight = VuruzEngine_Vector3{right, top, 0.0f};
    r.bottomRight = VuruzEngine_Vector3{right, bottom, 0.0f};
    r.origin = origin;
    r.ascender = ascender;
    r.baseLine = baseLine;
    r.descender = descender;
#endif
}

// A plain record's fields that lie side by side: the character and its index (with the two bytes
// between them), the size, line and page, and the advance, aspect, scale, colours and style.
typedef Typeset_TYP_CharacterInfo PlainRecord;
static_assert(offsetof(PlainRecord, character) == 0 && offsetof(PlainRecord, index) == 4 &&
                  offsetof(PlainRecord, lineNumber) == offsetof(PlainRecord, pointSize) + 4 &&
                  offsetof(PlainRecord, pageNumber) == offsetof(PlainRecord, pointSize) + 8 &&
                  offsetof(PlainRecord, aspectRatio) == offsetof(PlainRecord, xAdvance) + 4 &&
                  offsetof(PlainRecord, scale) == offsetof(PlainRecord, xAdvance) + 8 &&
                  offsetof(PlainRecord, color) == offsetof(PlainRecord, xAdvance) + 12 &&
                  offsetof(PlainRecord, underlineColor) == offsetof(PlainRecord, xAdvance) + 16 &&
                  offsetof(PlainRecord, strikethroughColor) == offsetof(PlainRecord, xAdvance) + 20 &&
                  offsetof(PlainRecord, highlightColor) == offsetof(PlainRecord, xAdvance) + 24 &&
                  offsetof(PlainRecord, style) == offsetof(PlainRecord, xAdvance) + 28 &&
                  sizeof(VuruzEngine_Color32) == 4,
              "a record's fields side by side");

// What a plain run's records share, bit for bit as they lie in a record: the size, line and page,
// the colour, and the decorations' colours and the style.
struct PlainRecordShares
{
    PlainRecordShares(float pointSize, int32_t lineNumber, int32_t pageNumber, VuruzEngine_Color32 color,
                      VuruzEngine_Color32 underline, VuruzEngine_Color32 strike, VuruzEngine_Color32 highlight,
                      int32_t style)
    {
        std::memcpy(&sizeLinePage[0], &pointSize, 4);
        std::memcpy(&sizeLinePage[1], &lineNumber, 4);
        std::memcpy(&sizeLinePage[2], &pageNumber, 4);
        std::memcpy(&colorBits, &color, 4);
        std::memcpy(&decorations[0], &underline, 4);
        std::memcpy(&decorations[1], &strike, 4);
        std::memcpy(&decorations[2], &highlight, 4);
        std::memcpy(&decorations[3], &style, 4);
    }
    float sizeLinePage[3];
    alignas(16) float decorations[4];
    float colorBits;
};

// A placed plain element's record but its corners, places and vertices, in stores of its fields side
// by side where they take one each.
inline void PutPlainRecord(PlainRecord& r, const PlainRecordShares& shares, int32_t code, int32_t index, float scale,
                           float xAdvance, float aspectRatio, bool visible)
{
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(&r);
    std::memcpy(bytes + offsetof(PlainRecord, pointSize), shares.sizeLinePage, sizeof(shares.sizeLinePage));
#if defined(__SSE2__)
    // The character in the low bytes, as a little-endian machine holds it.
    const uint64_t characterAndIndex =
        static_cast<uint16_t>(code) | static_cast<uint64_t>(static_cast<uint32_t>(index)) << 32;
    std::memcpy(bytes, &characterAndIndex, sizeof(characterAndIndex));
    float* const advance = reinterpret_cast<float*>(bytes + offsetof(PlainRecord, xAdvance));
    _mm_storeu_ps(advance, _mm_setr_ps(xAdvance, aspectRatio, scale, shares.colorBits));
    _mm_storeu_ps(advance + 4, _mm_load_ps(shares.decorations));
#else
    r.character = static_cast<uint16_t>(code);
    r.index = index;
    r.xAdvance = xAdvance;
    r.aspectRatio = aspectRatio;
    r.scale = scale;
    std::memcpy(bytes + offsetof(PlainRecord, color), &shares.colorBits, 4);
    std::memcpy(bytes + offsetof(PlainRecord, underlineColor), shares.decorations, 16);
#endif
    r.isVisible = visible;
}

// The mesh's extents as the plain run widens them: min x, min y, max x, max y.
#if defined(__SSE2__)
typedef __m128 PlainExtents;
inline PlainExtents PlainExtentsOf(const Typeset_Extents& e)
{
    return _mm_setr_ps(e.min.x, e.min.y, e.max.x, e.max.y);
}
// std::min and std::max lane by lane: each keeps the extent unless the corner is past it.
inline PlainExtents Widen(PlainExtents x, float left, float bottom, float right, float top)
{
    const __m128 corners = _mm_setr_ps(left, bottom, right, top);
    return _mm_shuffle_ps(_mm_min_ps(corners, x), _mm_max_ps(corners, x), _MM_SHUFFLE(3, 2, 1, 0));
}
inline Typeset_Extents ExtentsOf(PlainExtents x)
{
    float v[4];
    _mm_storeu_ps(v, x);
    return Typeset_Extents{VuruzEngine_Vector2{v[0], v[1]}, VuruzEngine_Vector2{v[2], v[3]}};
}
#else
typedef Typeset_Extents PlainExtents;
inline PlainExtents PlainExtentsOf(const Typeset_Extents& e)
{
    return e;
}
inline PlainExtents Widen(PlainExtents x, float left, float bottom, float right, float top)
{
    return Typeset_Extents{VuruzEngine_Vector2{std::min(x.min.x, left), std::min(x.min.y, bottom)},
                           VuruzEngine_Vector2{std::max(x.max.x, right), std::max(x.max.y, top)}};
}
inline Typeset_Extents ExtentsOf(PlainExtents x)
{
    return x;
}
#endif

// The line's ascender and descender as the plain run moves them: std::max of the ascenders and
// std::min of the descenders, each keeping the line's unless the element's is past it.
static_assert(offsetof(TextLayoutPlainGlyph, descender) == offsetof(TextLayoutPlainGlyph, ascender) + 4,
              "a glyph's ascender and descender side by side");
#if defined(__SSE2__)
typedef __m128 PlainLineHeights;
inline PlainLineHeights PlainLineHeightsOf(float ascender, float descender)
{
    return _mm_setr_ps(ascender, descender, 0.0f, 0.0f);
}
// The element's pair from its measures, in one load.
inline PlainLineHeights RaiseLine(PlainLineHeights line, const float* ascenderAndDescender)
{
    double pair;
    std::memcpy(&pair, ascenderAndDescender, sizeof(pair));
    const __m128 element = _mm_castpd_ps(_mm_set_sd(pair));
    return _mm_move_ss(_mm_min_ps(element, line), _mm_max_ps(element, line));
}
inline float LineAscenderOf(PlainLineHeights h)
{
    return _mm_cvtss_f32(h);
}
inline float LineDescenderOf(PlainLineHeights h)
{
    return _mm_cvtss_f32(_mm_shuffle_ps(h, h, _MM_SHUFFLE(1, 1, 1, 1)));
}
#else
struct PlainLineHeights
{
    float ascender, descender;
};
inline PlainLineHeights PlainLineHeightsOf(float ascender, float descender)
{
    return PlainLineHeights{ascender, descender};
}
inline PlainLineHeights RaiseLine(PlainLineHeights line, const float* ascenderAndDescender)
{
    return PlainLineHeights{line.ascender < ascenderAndDescender[0] ? ascenderAndDescender[0] : line.ascender,
                            std::min(line.descender, ascenderAndDescender[1])};
}
inline float LineAscenderOf(PlainLineHeights h)
{
    return h.ascender;
}
inline float LineDescenderOf(PlainLineHeights h)
{
    return h.descender;
}
#endif

// What the plain run moves from element to element: the pen, the line's and the text's metrics, the
// line's visible elements and the mesh's extents, the line's maxima and the extents in the lanes the
// run moves them in, so that a kept break copies them as they are.
struct PlainRunState
{
    float pen;
    PlainLineHeights line;     // the line's maxima
    float ascender, capHeight; // the text's, from its first line
    int32_t lineVisible, firstVisible, lastVisible;
    PlainExtents extents;
};

// Consecutive glyphs of PlacePlainGlyph's kind that share a font, the first material and no kerning
// or vertex gradient: their steps with what is the same for all of them (scale, style, colours,
// spacing, the line's width and metrics) read once, and the text's state written back only where a
// break is saved and at the end. An element that would end a line, move the line's ascender, overflow
// the text or end it is left unplaced for the single-element steps, before any of its state is kept.
// True when the element at run.i (placed or not) still takes those steps; false when run.i is the
// last one placed and the loop goes on after it.
bool PlacePlainRun(TextLayoutRun& run)
{
    Text* self = run.self;
    int32_t count = self->m_characterCount;
    const int32_t total = self->m_totalCharacterCount;
    // The text's last element ends it, which the single-element steps do.
    if (count >= total - 1 || count < self->m_firstVisibleCharacter || self->m_enableKerning ||
        self->m_enableVertexGradient || TYP_Asset_Alive(self->m_gradientPreset) || run.styleMaterial == nullptr)
        return true;
    const Typeset_TYP_CharacterInfo& first = RecordAt(run, count);
    Typeset_TYP_FontAsset* const font = first.fontAsset;
    if (font == nullptr || first.materialReferenceIndex != 0)
        return true;
    VuruzEngine_Material* const material = run.styleMaterial;

    const Typeset_TYP_FaceMetrics* const face = font->faceInfo;
    const float fontScale = PlainFontScale(run, face);
    const float multiplier = self->m_fontScaleMultiplier;
    float padding = self->m_padding;
    float style = 0.0f;
    if (run.styleHasGradient)
    {
        style = font->normalStyle / 4.0f * run.gradientScale * run.scaleRatioA;
        if (run.gradientScale < padding + style)
            padding = run.gradientScale - style;
    }
    // No kerning: every adjustment is zero, added as the kerned steps add it.
    const Typeset_GlyphAdjustment adjustment{};
    const float c = Compression(self);
    const float lineOffset = self->m_lineOffset, baselineOffset = self->m_baselineOffset;
    const float faceBaseline = face->baseline * fontScale * multiplier * face->scale;
    const float recordBaseline = faceBaseline - lineOffset + baselineOffset;
    const bool firstLine = self->m_lineNumber == 0 || self->m_isNewPage;
    const bool pageTop = lineOffset == 0.0f;
    const bool inlineAscender = self->m_lineNumber > 0 && self->m_lineHeight == kUnset && !self->m_isNewPage;
    const float startOfLineAscender = self->m_startOfLineAscender;
    const float available = self->m_marginWidth + 0.0001f - self->m_marginLeft - self->m_marginRight;
    const float width = self->m_width != -1.0f ? std::min(available, self->m_width) : available;
    const float allowed = width * ((self->m_lineJustificationCurrent & (0x8 | 0x10)) != 0 ? 1.05f : 1.0f);
    const float marginLeft = self->m_marginLeft;
    const int32_t alignment = self->m_lineJustificationCurrent;
    const int32_t lineNumber = self->m_lineNumber, pageNumber = self->m_pageNumber;
    Typeset_TYP_LineInfo& line = LineAt(run, lineNumber);
    const float height = run.height;
    const float spacing = self->m_characterSpacing + font->normalSpacingOffset;
    const float tagSpacing = self->m_tagCharacterSpacing, wordSpacing = self->m_wordSpacing;
    // The record's style and the quad's colour and texture frame.
    const float pointSize = self->m_currentFontSize;
    const VuruzEngine_Color32 markup = self->m_markupColor, underline = self->m_underlineColor;
    const VuruzEngine_Color32 strike = self->m_strikethroughColor, highlight = self->m_highlightColor;
    const int32_t fontStyle = self->m_style;
    VuruzEngine_Color32 vertexColor = self->m_overrideColorTags ? self->m_fontColor32 : self->m_markupColor;
    vertexColor.a = std::min(vertexColor.a, self->m_fontColor32.a);
    const float q = padding + (self->m_isSDFShader ? style : 0.0f);
    const float atlasWidth = face->atlasWidth, atlasHeight = face->atlasHeight;
    TextLayoutPlainGlyphs& measured = *run.plainGlyphs;
    const float shared[] = {fontScale,  multiplier, padding, style,      c, baselineOffset, faceBaseline,
                            spacing,    tagSpacing, wordSpacing, q, atlasWidth, atlasHeight};
    static_assert(sizeof(shared) == sizeof(measured.shared), "the shared values");
    // Compared bit for bit: a zero's sign and a NaN measure as they are.
    if (measured.font != font || std::memcmp(measured.shared, shared, sizeof(shared)) != 0)
    {
        measured.font = font;
        std::memcpy(measured.shared, shared, sizeof(shared));
        for (TextLayoutPlainGlyph& glyph : measured.glyphs)
            glyph.element = nullptr;
    }
    // The expressions of PlacePlainGlyph, in its order.
    auto measure = [&](TextLayoutPlainGlyph& m, const Typeset_TYP_TextElement* e) {
        const float s = fontScale * multiplier * e->scale;
        m.element = e;
        m.scale = s;
        m.left = (e->xOffset - padding - style + adjustment.xPlacement) * s * c;
        m.raise = faceBaseline + (e->yOffset + padding + adjustment.yPlacement) * s;
        m.height = (e->height + padding * 2.0f) * s;
        m.width = (e->width + padding * 2.0f + style * 2.0f) * s * c;
        // Small caps are off: the metric scale is the element's (a division by 1 is exact).
        m.ascender = face->ascender * s + baselineOffset;
        m.descender = face->descender * s + baselineOffset;
        m.capHeight = face->capHeight * s;
        m.reach = e->xAdvance * c * s;
        m.advance = ((e->xAdvance + spacing + adjustment.xAdvance) * s + tagSpacing) * c;
        m.wordAdvance = wordSpacing * s;
        const float uvLeft = (e->x - q) / atlasWidth;
        const float uvRight = (e->x + q + e->width) / atlasWidth;
        const float uvBottom = 1.0f - (e->y + q + e->height) / atlasHeight;
        const float uvTop = 1.0f - (e->y - q) / atlasHeight;
        m.uvBL = VuruzEngine_Vector2{uvLeft, uvBottom};
        m.uvTL = VuruzEngine_Vector2{uvLeft, uvTop};
        m.uvTR = VuruzEngine_Vector2{uvRight, uvTop};
        m.uvBR = VuruzEngine_Vector2{uvRight, uvBottom};
    };

    // The state the elements move, kept here value by value until written back.
    float pen = self->m_penPosition;
    PlainLineHeights lineNow = PlainLineHeightsOf(self->m_maxLineAscender, self->m_maxLineDescender);
    float textAscenderNow = self->m_maxAscender, capHeightNow = self->m_maxCapHeight;
    int32_t lineVisible = self->m_lineVisibleCharacterCount;
    int32_t firstVisible = self->m_firstVisibleCharacterOfLine, lastVisible = self->m_lastVisibleCharacterOfLine;
    PlainExtents extents = PlainExtentsOf(self->m_meshExtents);
    auto current = [&]() {
        return PlainRunState{pen, lineNow, textAscenderNow, capHeightNow, lineVisible, firstVisible, lastVisible,
                             extents};
    };
    // The page's ascender were the line at the page's top; it is the page's only there.
    float pageAscender = run.pageAscender;
    bool startOfNewLine = run.startOfNewLine;
    // Whether the line's ascender is still the one it was placed with (TextLayout_InlineAscenderDelta):
    // asked again only when an element raises it, and held once an element is placed.
    const bool ascenderHeld = TYP_Math_Approximately(self->m_maxLineAscender, startOfLineAscender);
    const int32_t countBefore = count;
    // The last placed element's ascender; the rest of its values are in its record.
    float ascender = 0.0f;
    const int32_t lineVisibleBefore = lineVisible;

    // What a saved break copies.
    auto putMoving = [&](const PlainRunState& state) {
        self->m_currentFontAsset = font;
        self->m_currentMaterial = material;
        self->m_currentMaterialIndex = 0;
        self->m_fontScale = fontScale;
        self->m_maxLineAscender = LineAscenderOf(state.line);
        self->m_maxLineDescender = LineDescenderOf(state.line);
        self->m_maxAscender = state.ascender;
        self->m_maxCapHeight = state.capHeight;
        self->m_lineVisibleCharacterCount = state.lineVisible;
        self->m_firstVisibleCharacterOfLine = state.firstVisible;
        self->m_lastVisibleCharacterOfLine = state.lastVisible;
        self->m_penPosition = state.pen;
        self->m_meshExtents = ExtentsOf(state.extents);
    };
    // That, then the rest of the last element's state.
    auto writeBack = [&](int32_t i, int32_t code, bool whole) {
        run.i = i;
        run.code = code;
        putMoving(current());
        self->m_characterCount = count;
        if (!whole)
            return;
        const Typeset_TYP_CharacterInfo& last = RecordAt(run, count - 1);
        self->m_textElementType = kTextElementCharacter;
        self->m_cached_TextElement = last.textElement;
        run.alternateTypeface = last.isUsingAlternateTypeface;
        run.smallCaps = 1.0f;
        run.elementScale = last.scale;
        run.unzeroedScale = last.scale;
        run.padding = padding;
        run.stylePadding = style;
        run.adjustment = adjustment;
        run.monoAdvance = 0.0f;
        run.boldAdvance = 1.0f;
        if (pageTop)
            run.pageAscender = pageAscender;
        run.elementAscender = ascender;
        run.elementDescender = last.descender;
        run.startOfNewLine = startOfNewLine;
        if (lineVisible != lineVisibleBefore)
            run.width = width;
    };

    // TextLayout_BreakAfter for a printable ASCII code: whether breaks are saved at all, and the last
    // break saved where the saved state held the tags already (its position alone), kept here and
    // written into that state once the run stops. Nothing in the run reads the saved state.
    const bool savesBreaks = self->m_enableWordWrapping || self->m_overflowMode == kOverflowCut ||
                             self->m_overflowMode == kOverflowEllipsis;
    bool breakKept = false;
    PlainRunState kept{};
    int32_t keptIndex = 0, keptCount = 0;
    // The line at a kept break follows from the break's state: its spaces are the elements placed to
    // it that are not visible, its alignment the run's and its margin the run's once a visible
    // element is placed.
    const int32_t spacesBefore = line.spaceCount;
    const float marginLeftBefore = line.marginLeft;
    auto saveKeptBreak = [&]() {
        if (!breakKept)
            return;
        breakKept = false;
        // The text and its line as they were at the break, then as they are.
        const int32_t spaces = line.spaceCount, lineAlignment = line.alignment;
        const float lineMarginLeft = line.marginLeft;
        const bool visiblePlaced = kept.lineVisible != lineVisibleBefore;
        line.spaceCount = spacesBefore + (keptCount + 1 - countBefore) - (kept.lineVisible - lineVisibleBefore);
        line.alignment = alignment;
        line.marginLeft = visiblePlaced ? marginLeft : marginLeftBefore;
        putMoving(kept);
        TYP_Text_SaveWordWrappingPosition(self, &self->m_SavedWordWrapState, keptIndex, keptCount);
        line.spaceCount = spaces;
        line.alignment = lineAlignment;
        line.marginLeft = lineMarginLeft;
    };
    const int32_t* const codes = run.codes;
    const int32_t codeCount = run.codeCount;
    Typeset_TYP_CharacterInfo* const records = run.records;
    const bool ownQuads = !run.quadsAtCorners;
    // Each placed element sets the line's alignment and each visible one its margin, to the same
    // values: they are written where the line is read, at a saved break and where the run stops,
    // once an element is placed.
    auto stampLine = [&]() {
        line.alignment = alignment;
        if (lineVisible != lineVisibleBefore)
            line.marginLeft = marginLeft;
    };
    // Whether a printable element other than the hyphen offers no break (TextLayout_BreakOpportunity):
    // only a saved break changes it.
    auto noBreaks = [&]() {
        return !run.firstWord && !run.lastBreakingCharacter && !self->m_isCharacterWrappingEnabled;
    };
    // Whether every element is asked (no element is quiet): the space and the hyphen always are.
    bool asksAll = savesBreaks && !noBreaks();
    const PlainRecordShares shares(pointSize, lineNumber, pageNumber, markup, underline, strike, highlight, fontStyle);
    const int32_t start = run.i;
    int32_t i = start;
    // The count moves with the index: the text's last element, which the run leaves, is at a code
    // index known here, and one test against the nearer of it and the buffer's end serves both.
    const int32_t lastIndex = start + (total - 1 - count);
    const int32_t stopIndex = std::min(codeCount, lastIndex);
    for (;;)
    {
        // The count is below the total here: the run starts below it and stops at its last element.
        const int32_t code = codes[i];
        Typeset_TYP_CharacterInfo& record = records[count];
        // One test for the pairs: a glyph of the run's font and material, of the first reference.
        static_assert(kTextElementCharacter == 0, "a character's type is zero");
        if (((reinterpret_cast<uintptr_t>(record.fontAsset) ^ reinterpret_cast<uintptr_t>(font)) |
             (reinterpret_cast<uintptr_t>(record.material) ^ reinterpret_cast<uintptr_t>(material))) != 0 ||
            (record.elementType | record.materialReferenceIndex) != 0 || record.textElement == nullptr)
            break;
        Typeset_TYP_TextElement* e = record.textElement;
        // A plain code is at least 0x20: the slot as an unsigned offset, one address for all its fields.
        TextLayoutPlainGlyph& m = measured.glyphs[static_cast<uint32_t>(code - 0x20)];
        if (m.element != e)
            measure(m, e);

        const float left = pen + m.left;
        const float top = m.raise - lineOffset + baselineOffset;
        const float bottom = top - m.height;
        const float right = left + m.width;
        const float elementAscender = m.ascender;
        // std::max: the line's ascender moves only under a taller element.
        const bool raises = LineAscenderOf(lineNow) < elementAscender;
        const PlainLineHeights lineRaised = RaiseLine(lineNow, &m.ascender);
        const float elementDescender = m.descender;
        const float recordDescender = elementDescender - lineOffset;
        const float textAscender = firstLine ? std::max(textAscenderNow, elementAscender) : textAscenderNow;

        // The tests that leave the element to the single-element steps, which write all of its record
        // and line that the run would before the same test: the run writes them only once they pass.
        const bool space = code == 0x20;
        if (!space && std::fabs(pen) + m.reach > allowed)
            break;
        if (inlineAscender && !(raises ? TYP_Math_Approximately(LineAscenderOf(lineRaised), startOfLineAscender)
                                       : ascenderHeld || count != countBefore))
            break;
        if (textAscender - recordDescender > height)
            break;
        float advanced = pen + m.advance;
        if (space)
            advanced += m.wordAdvance;

        PutPlainRecord(record, shares, code, i, m.scale, advanced, (right - left) / (top - bottom), !space);
        PutCornersAndPlaces(record, left, top, right, bottom, pen, elementAscender - lineOffset, recordBaseline,
                            recordDescender);
        if (!space)
        {
            // TYP_Text_SaveGlyphVertexInfo without a gradient; the positions are the output's.
            if (ownQuads)
                TextLayout_PutQuadAtCorners(record);
            record.vertex_BL.color = vertexColor;
            record.vertex_TL.color = vertexColor;
            record.vertex_TR.color = vertexColor;
            record.vertex_BR.color = vertexColor;
            PutGlyphUvs(record, m);
        }

        // Placed: its state is kept.
        pen = advanced;
        lineNow = lineRaised;
        if (firstLine)
        {
            textAscenderNow = textAscender;
            capHeightNow = std::max(capHeightNow, m.capHeight);
        }
        pageAscender = std::max(pageAscender, elementAscender);
        ascender = elementAscender;
        if (space)
        {
            line.spaceCount += 1;
            run.info->spaceCount += 1;
        }
        else
        {
            if (startOfNewLine)
            {
                startOfNewLine = false;
                firstVisible = count;
            }
            lineVisible += 1;
            lastVisible = count;
            extents = Widen(extents, left, bottom, right, top);
        }
        if (((space | (code == 0x2D)) & savesBreaks) | asksAll)
        {
            // TextLayout_BreakAfter: a space or hyphen breaks unless a non-breaking space holds it;
            // the other codes only in a line's first word or under character wrapping.
            const bool breaking =
                (code == 0x20 || code == 0x2D) && (!self->m_isNonBreakingSpace || run.ignoreNonBreaking);
            if (breaking || run.firstWord || self->m_isCharacterWrappingEnabled || run.lastBreakingCharacter)
            {
                if (run.breakStateCurrent)
                {
                    breakKept = true;
                    keptIndex = i;
                    keptCount = count;
                    kept = current();
                }
                else
                {
                    // The first save since a tag or restore takes the tags too; it supersedes a kept one.
                    breakKept = false;
                    stampLine();
                    writeBack(i, code, false);
                    TYP_Text_SaveWordWrappingState(self, &self->m_SavedWordWrapState, i, count);
                    run.breakStateCurrent = true;
                }
                if (breaking)
                {
                    self->m_isCharacterWrappingEnabled = false;
                    run.firstWord = false;
                }
                asksAll = !noBreaks();
            }
        }
        count += 1;

        const int32_t next = i + 1;
        if (next >= stopIndex || !IsPlainCode(codes[next]))
        {
            // Past the buffer or at a code the run does not take, the loop goes on after element i;
            // else next is the text's last element.
            if (next >= codeCount || !IsPlainCode(codes[next]))
            {
                stampLine();
                saveKeptBreak();
                writeBack(i, code, true);
                return false;
            }
            i = next;
            break;
        }
        i = next;
    }
    // Stopped at element i, which the single-element steps take.
    if (count != countBefore)
        stampLine();
    saveKeptBreak();
    // The codes through the run's own pointer: a read of the loop's copy at the stopping index keeps
    // a pointer of its own moving with each element.
    if (i != start)
        writeBack(i - 1, run.codes[i - 1], true);
    run.i = i;
    run.code = run.codes[i];
    return true;
}

// The element at the character count, through all its steps.
LayoutFlow PlaceElement(TextLayoutRun& run)
{
    Text* self = run.self;
    run.code = run.codes[run.i];
    if (run.plain && IsPlainCode(run.code))
    {
        if (!PlacePlainRun(run))
            return LayoutFlow::Proceed;
        LayoutFlow flow = LayoutFlow::Proceed;
        if (PlacePlainGlyph(run, flow))
            return flow;
    }
    if (self->m_richText && run.code == '<')
    {
        run.breakStateCurrent = false;
        run.lineStateCurrent = false;
        self->m_isParsingText = true;
        self->m_textElementType = kTextElementCharacter;
        int32_t end = 0;
        const bool tag = TYP_Text_ValidateHtmlTag(self, self->m_charBuffer, run.i + 1, &end);
        self->m_isParsingText = false;
        run.plain = PlainFeatures(self);
        if (tag)
        {
            run.i = end;
            if (self->m_textElementType == kTextElementCharacter)
                return LayoutFlow::NextCode;
        }
    }
    else
    {
        if (self->m_characterCount >= self->m_totalCharacterCount)
            return LayoutFlow::EndText; // more codes than the sizing pass counted: nothing to place them in
        const Typeset_TYP_CharacterInfo& record = RecordAt(run, self->m_characterCount);
        self->m_textElementType = record.elementType;
        self->m_currentMaterialIndex = record.materialReferenceIndex;
        self->m_currentFontAsset = record.fontAsset;
    }
    if (self->m_characterCount >= self->m_totalCharacterCount)
        return LayoutFlow::EndText;
    const int32_t previousMaterialIndex = self->m_currentMaterialIndex;
    // The element's record from here on: the steps that go on leave the character count.
    Typeset_TYP_CharacterInfo& record = RecordAt(run, self->m_characterCount);
    run.alternateTypeface = record.isUsingAlternateTypeface;

    if (self->m_characterCount < self->m_firstVisibleCharacter)
    {
        record.isVisible = false;
        record.character = 0x200B;
        self->m_characterCount += 1;
        return LayoutFlow::NextCode;
    }

    if (self->m_textElementType == kTextElementCharacter)
        ApplyCase(run);
    else
        run.smallCaps = 1.0f;
    if (!ResolveElement(run, record, previousMaterialIndex))
        return LayoutFlow::NextCode;

    FillRecordStyle(run, record);

    run.unzeroedScale = run.elementScale;
    if (run.code == 0xAD)
        run.elementScale = 0.0f;
    Kerning(run);
    PreAdvance(run);
    StylePadding(run);
    PlaceCorners(run, record);
    Metrics(run, record);

    LayoutFlow flow = Visibility(run, record);
    if (flow != LayoutFlow::Proceed)
        return flow;

    if (TextLayout_InlineAscenderDelta(self) != 0.0f)
        TextLayout_AdjustInlineAscender(run);
    record.lineNumber = self->m_lineNumber;
    record.pageNumber = self->m_pageNumber;
    Typeset_TYP_LineInfo& line = LineAt(run, self->m_lineNumber);
    if ((run.code != 10 && run.code != 13 && run.code != 0x2026) || line.characterCount == 1)
        line.alignment = self->m_lineJustificationCurrent;

    // The steps below return at once for most elements; the tests before them are theirs.
    if (self->m_maxAscender - run.elementDescender > run.height)
    {
        flow = TextLayout_VerticalOverflow(run);
        if (flow != LayoutFlow::Proceed)
            return flow;
    }
    Advance(run, record);
    if (run.code == 10 || self->m_characterCount == self->m_totalCharacterCount - 1)
    {
        flow = TextLayout_EndOfLine(run);
        if (flow != LayoutFlow::Proceed)
            return flow;
    }
    WidenMeshExtents(run, record);
    if (self->m_overflowMode == kOverflowPages && run.code != 13)
        TextLayout_PageRecord(run);
    TextLayout_BreakOpportunity(run);
    self->m_characterCount += 1;
    return LayoutFlow::Proceed;
}

// One run from the top; Rerun asks for another.
LayoutFlow RunOnce(Text* self)
{
    if (self->m_font == nullptr || IsNull(self->m_font) || TYP_FontAsset_get_characterDictionary(self->m_font) == nullptr)
    {
        WarnWithoutFont(self);
        return LayoutFlow::Stop;
    }
    TextLayoutRun run{};
    // Left unset: a run's first plain glyphs find no font and clear the measures.
    TextLayoutPlainGlyphs plainGlyphs;
    plainGlyphs.font = nullptr;
    run.plainGlyphs = &plainGlyphs;
    run.self = self;
    run.info = self->m_textInfo;
    TYP_TextInfo_Clear(run.info);
    ScriptingArray* buffer = self->m_charBuffer;
    if (buffer == nullptr || buffer->length == 0 || vo2rod_collections::Elements<int32_t>(buffer)[0] == 0)
    {
        TextLayout_ClearMesh(run, true);
        self->m_preferredWidth = 0.0f;
        self->m_preferredHeight = 0.0f;
        TextLayout_RaiseTextChanged(run);
        return LayoutFlow::Stop;
    }
    run.codes = vo2rod_collections::Elements<int32_t>(buffer);
    run.codeCount = static_cast<int32_t>(buffer->length);
    run.records = TYP_TextInfo_Characters(run.info);
    const int32_t capacity = vo2rod_collections::Capacity<Typeset_TYP_CharacterInfo>(run.info->characterInfo);
    if (self->m_totalCharacterCount > capacity)
        self->m_totalCharacterCount = capacity;
    ResetState(run);
    run.plain = PlainFeatures(self);
    run.quadsAtCorners = true;

    for (run.i = 0; run.i < run.codeCount && run.codes[run.i] != 0; ++run.i)
    {
        const LayoutFlow flow = PlaceElement(run);
        // Restores, line ends and cuts leave the element early.
        if (flow != LayoutFlow::Proceed)
        {
            run.breakStateCurrent = run.wrapKeptTags && flow == LayoutFlow::NextCode;
            run.wrapKeptTags = false;
            run.lineStateCurrent = run.wrapSavedLine && flow == LayoutFlow::NextCode;
            run.wrapSavedLine = false;
            run.plain = PlainFeatures(self);
        }
        if (flow == LayoutFlow::Stop)
            TextLayout_PutQuadsAtCorners(run, self->m_characterCount);
        if (flow == LayoutFlow::Rerun || flow == LayoutFlow::Stop)
            return flow;
        if (flow == LayoutFlow::EndText)
            break;
    }
    const LayoutFlow grow = TextLayout_Grow(run);
    if (grow == LayoutFlow::Stop)
        TextLayout_PutQuadsAtCorners(run, self->m_characterCount);
    if (grow != LayoutFlow::Proceed)
        return grow;
    self->m_isCharacterWrappingEnabled = false;
    if (self->m_characterCount == 0)
    {
        TextLayout_ClearMesh(run, true);
        TextLayout_RaiseTextChanged(run);
        return LayoutFlow::Stop;
    }
    TextLayout_WriteOutput(run);
    return LayoutFlow::Stop;
}
} // namespace

void TYP_Text_GenerateTextMesh(Typeset_TYP_Text* self)
{
    while (RunOnce(self) == LayoutFlow::Rerun)
    {
    }
}

void TextLayout_SetMasking(TextLayoutRun& run, bool on)
{
    UI_VIRTUAL(void (*)(Text*, bool), run.self, VO2ROD_CLASS(Typeset_TYP_Text), "SetOverflowMasking", 1)(run.self, on);
}

void TextLayout_ClearMesh(TextLayoutRun& run, bool upload)
{
    UI_VIRTUAL(void (*)(Text*, bool), run.self, VO2ROD_CLASS(Typeset_TYP_Text), "ClearMesh", 1)(run.self, upload);
}

void TextLayout_RaiseTextChanged(TextLayoutRun& run)
{
    Typeset_EventManager_RaiseTextChanged(reinterpret_cast<ScriptingObject*>(run.self));
}

void TextLayout_PutQuadsAtCorners(TextLayoutRun& run, int32_t end)
{
    if (!run.quadsAtCorners)
        return;
    for (int32_t i = 0; i < end; ++i)
    {
        Typeset_TYP_CharacterInfo& r = RecordAt(run, i);
        if (r.isVisible && r.elementType == kTextElementCharacter)
            TextLayout_PutQuadAtCorners(r);
    }
}

void TYP_Text_AdjustLineOffset(Typeset_TYP_Text* self, int32_t first, int32_t last, float offset)
{
    Typeset_TYP_CharacterInfo* records = TYP_TextInfo_Characters(self->m_textInfo);
    for (int32_t i = first; i <= last; ++i)
    {
        Typeset_TYP_CharacterInfo& r = records[i];
        r.topLeft.y -= offset;
        r.bottomLeft.y -= offset;
        r.topRight.y -= offset;
        r.bottomRight.y -= offset;
        r.ascender -= offset;
        r.baseLine -= offset;
        r.descender -= offset;
        if (r.isVisible)
        {
            r.vertex_TL.position.y -= offset;
            r.vertex_BL.position.y -= offset;
            r.vertex_TR.position.y -= offset;
            r.vertex_BR.position.y -= offset;
        }
    }
}

void TYP_Text_UploadMeshes(Typeset_TYP_Text* self)
{
    if (self->m_renderMode != 255 || IsNull(self->m_mesh) || !UIBehaviour_CallIsActive(self))
        return;
    TYP_Text_UploadMeshInfos(self);
}

void TYP_Text_UploadMeshInfos(Typeset_TYP_Text* self)
{
    Typeset_TYP_MeshInfo* infos = TYP_TextInfo_Meshes(self->m_textInfo);
    const bool reverse = self->m_geometrySortingOrder != kVertexSortingNormal;
    if (reverse)
        TYP_MeshInfo_SortGeometry(&infos[0], kVertexSortingReverse);
    Mesh_MarkDynamic(self->m_mesh);
    Upload(&infos[0], self->m_mesh);
    for (int32_t i = 1; i < self->m_textInfo->materialCount; ++i)
    {
        TYP_MeshInfo_ClearUnusedVertices(&infos[i]);
        VuruzEngine_Mesh* mesh = SubMeshMesh(self, i);
        if (IsNull(mesh))
            continue;
        if (reverse)
            TYP_MeshInfo_SortGeometry(&infos[i], kVertexSortingReverse);
        Upload(&infos[i], mesh);
    }
}

void DescribeTextLayoutMembers(ClassBuilder& builder)
{
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD("GenerateTextMesh", TYP_Text_GenerateTextMesh, "System.Void", "", slot);
    VO2ROD_METHOD("AdjustLineOffset", TYP_Text_AdjustLineOffset, "System.Void", "System.Int32,System.Int32,System.Single",
                  slot);
    VO2ROD_METHOD("UploadMeshes", TYP_Text_UploadMeshes, "System.Void", "", slot);
    VO2ROD_METHOD("SetOverflowMasking", SetOverflowMasking, "System.Void", "System.Boolean", slot);
    VO2ROD_METHOD("GetSubMeshPadding", NoSubMeshPadding, "System.Single", "System.Int32", slot);
    VO2ROD_METHOD("GetSubMeshMesh", NoSubMeshMesh, "VuruzEngine.Mesh", "System.Int32", slot);
    VO2ROD_METHOD("GetVerticalWorldScale", TransformScaleY, "System.Single", "", slot);
}
