/*
 * Gives the layout pass a text class whose overrides answer from plain fields: a rectangle, a
 * vertical scale and call counters. PrepareLayoutText fills in the font, box and text info and
 * must run before the first layout. LayOutText stores a string and marks it for parsing;
 * RegenerateLayoutText parses it, resets the size search and starts the mesh generation. The base
 * text reaches SetArraySizes, Corners and the counting functions through the class table.
 */
#include "Tests/Fixtures/Typeset/LayoutText.h"
#include <algorithm>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/FontAsset.h"
#include "Typeset/MaterialReference.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/RichTextTags.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Vector3.h"

namespace
{
typedef TypesetFixtures_LayoutText LayoutText;

Typeset_TYP_CharacterInfo* Records(Typeset_TYP_Text* self)
{
    return TYP_TextInfo_Characters(self->m_textInfo);
}

// Nothing here sets the counters back, so they add up over the layouts of one object; for a single
// pass, compare before and after.
void ClearMesh(LayoutText* self, bool upload)
{
    self->clears += 1;
    TYP_TextInfo_ClearMeshInfo(self->base.m_textInfo, upload);
}

void ClearMeshOwn(LayoutText* self)
{
    ClearMesh(self, true);
}

void SetOverflowMasking(LayoutText* self, bool on)
{
    (on ? self->maskingOn : self->maskingOff) += 1;
}

float VerticalScale(LayoutText* self)
{
    return self->verticalScale;
}

// The order is bottom left, top left, top right, bottom right: a box of 100 x 50 gives (0,-50),
// (0,0), (100,0), (100,-50). The base's own array is written and returned, so a later call
// overwrites what an earlier caller still holds.
ScriptingArray* Corners(LayoutText* self)
{
    VuruzEngine_Vector3* c = vo2rod_collections::Elements<VuruzEngine_Vector3>(self->base.m_localCorners);
    const float w = self->rectWidth, h = self->rectHeight;
    c[0] = VuruzEngine_Vector3{0.0f, -h, 0.0f};
    c[1] = VuruzEngine_Vector3{0.0f, 0.0f, 0.0f};
    c[2] = VuruzEngine_Vector3{w, 0.0f, 0.0f};
    c[3] = VuruzEngine_Vector3{w, -h, 0.0f};
    return self->base.m_localCorners;
}

Typeset_TYP_TextElement* GlyphOf(Typeset_TYP_FontAsset* font, int32_t code)
{
    Typeset_TYP_FontGlyph* glyph = nullptr;
    TYP_GlyphDictionary* glyphs = TYP_FontAsset_get_characterDictionary(font);
    // A null entry counts as missing too.
    if (Dictionary_TryGetValue(glyphs, code, &glyph) && glyph != nullptr)
        return &glyph->base;
    Dictionary_TryGetValue(glyphs, static_cast<int32_t>(' '), &glyph);
    return &glyph->base;
}

// One record per element, every glyph against material 0, room for every quad.
int32_t SetArraySizes(LayoutText* own, ScriptingArray* buffer)
{
    Typeset_TYP_Text* self = &own->base;
    Typeset_TYP_TextInfo* info = self->m_textInfo;
    const int32_t* codes = vo2rod_collections::Elements<int32_t>(buffer);
    const int32_t length = static_cast<int32_t>(buffer->length);
    int32_t count = 0;
    // Enough records up front: never more elements than codes.
    if (length + 1 > vo2rod_collections::Capacity<Typeset_TYP_CharacterInfo>(info->characterInfo))
    {
        ScriptingArray* grown = vo2rod_collections::NewArray<Typeset_TYP_CharacterInfo>(length + 1);
        info->characterInfo = grown;
    }
    // Taken after the possible growth, which swaps in a new array and drops the old records.
    Typeset_TYP_CharacterInfo* records = Records(self);
    for (int32_t i = 0; i < length && codes[i] != 0; ++i)
    {
        Typeset_TYP_CharacterInfo& r = records[count];
        // count moves on only when an element is kept, so a record cleared for a formatting tag is
        // used again by the next character: A<b>B fills records 0 and 1.
        r = Typeset_TYP_CharacterInfo{};
        int32_t end = 0;
        if (self->m_richText && codes[i] == '<')
        {
            // Set back before each tag, or a sprite tag earlier in the text would make a later
            // formatting tag look like a sprite.
            self->m_textElementType = kTextElementCharacter;
            if (TYP_Text_ValidateHtmlTag(self, buffer, i + 1, &end))
            {
                // end is the tag's last code, and the loop's own step moves past it. In A<b>B the
                // tag starts at 1, end is 3 and the next code read is 4. A '<' that opens no valid
                // tag falls through and becomes an ordinary character.
                i = end;
                if (self->m_textElementType != kTextElementSprite)
                    continue;
                r.elementType = kTextElementSprite;
                r.spriteAsset = self->m_currentSpriteAsset;
                r.spriteIndex = self->m_spriteIndex;
                r.fontAsset = self->m_font;
                r.materialReferenceIndex = 0;
                ++count;
                continue;
            }
        }
        r.elementType = kTextElementCharacter;
        r.textElement = GlyphOf(self->m_font, codes[i]);
        r.fontAsset = self->m_font;
        r.material = self->m_fontSharedMaterial;
        r.materialReferenceIndex = 0;
        r.character = static_cast<uint16_t>(codes[i]);
        ++count;
    }
    Typeset_TYP_MeshInfo& mesh = TYP_TextInfo_Meshes(info)[0];
    // Four vertices for each element, sprites included: nine elements need room for 36. The mesh
    // is never shrunk here.
    if (count * 4 > vo2rod_collections::Capacity<VuruzEngine_Vector3>(mesh.vertices))
        TYP_MeshInfo_ResizeMeshInfo(&mesh, count);
    Typeset_MaterialReference& first = vo2rod_collections::Elements<Typeset_MaterialReference>(self->m_materialReferences)[0];
    MaterialReference_ctor(&first, 0, self->m_font, self->m_spriteAsset, self->m_fontSharedMaterial, self->m_padding);
    first.referenceCount = count;
    info->materialCount = 1;
    self->m_totalCharacterCount = count;
    return count;
}

} // namespace

void RegenerateLayoutText(Typeset_TYP_Text* text)
{
    if (text->m_isInputParsingRequired)
        TYP_Text_ParseInputText(text);
    // The base size is clamped to the range: base 10 with limits 12 and 72 starts at 12. Should
    // the minimum exceed the maximum, the maximum wins.
    if (text->m_enableAutoSizing)
        text->m_fontSize = std::min(std::max(text->m_fontSizeBase, text->m_fontSizeMin), text->m_fontSizeMax);
    // Set on every call, with auto-sizing or without, so no pass starts from what an earlier one
    // left in these fields.
    text->m_maxFontSizeBound = text->m_fontSizeMax;
    text->m_minFontSizeBound = text->m_fontSizeMin;
    text->m_charWidthAdjDelta = 0.0f;
    text->m_lineSpacingDelta = 0.0f;
    text->m_isCharacterWrappingEnabled = false;
    text->m_isTextTruncated = false;
    text->m_autoSizeIterationCount = 0;
    TYP_Text_GenerateTextMesh(text);
}

namespace
{
void ForceMeshUpdate(LayoutText* self)
{
    RegenerateLayoutText(&self->base);
}

void Ctor(LayoutText* self)
{
    TYP_Text_ctor(&self->base);
    self->verticalScale = 1.0f;
}
} // namespace

VO2ROD_CLASS_BEGIN(TypesetFixtures_LayoutText, VUZ_TYPESET_IMAGE, "TypesetFixtures", "LayoutText", VO2ROD_DEF(Typeset_TYP_Text),
                   kTypeAttrPublic)
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual;
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("SetArraySizes", SetArraySizes, "System.Int32", "System.Int32[]", slot);
    VO2ROD_METHOD("GetTextContainerLocalCorners", Corners, "VuruzEngine.Vector3[]", "", slot);
    VO2ROD_METHOD("ClearMesh", ClearMeshOwn, "System.Void", "", virt);
    VO2ROD_METHOD("ClearMesh", ClearMesh, "System.Void", "System.Boolean", virt);
    VO2ROD_METHOD("SetOverflowMasking", SetOverflowMasking, "System.Void", "System.Boolean", slot);
    VO2ROD_METHOD("GetVerticalWorldScale", VerticalScale, "System.Single", "", slot);
    VO2ROD_METHOD("ForceMeshUpdate", ForceMeshUpdate, "System.Void", "", virt);
VO2ROD_CLASS_END()

void PrepareLayoutText(Typeset_TYP_Text* text, Typeset_TYP_FontAsset* font, float width, float height)
{
    // The text must really be a LayoutText, since the rectangle lies behind the base part.
    LayoutText* own = reinterpret_cast<LayoutText*>(text);
    own->rectWidth = width;
    own->rectHeight = height;
    text->m_font = font;
    TYP_FontAsset_ReadFontDefinition(font);
    text->m_fontSharedMaterial = font->base.material;
    text->m_fontSize = 10.0f;
    // Both sizes are set because a regeneration derives one from the other only with auto-sizing
    // on.
    text->m_fontSizeBase = 10.0f;
    text->m_isOrthographic = true;
    text->m_enableWordWrapping = true;
    text->m_marginWidth = width;
    text->m_marginHeight = height;
    text->m_textInfo = TYP_TextInfo_New();
    text->m_textInfo->textComponent = text;
    Typeset_TYP_MeshInfo& mesh = TYP_TextInfo_Meshes(text->m_textInfo)[0];
    TYP_MeshInfo_ctor(&mesh, nullptr, 8, false);
    text->m_mesh = mesh.mesh;
    TYP_Text_CacheSpecialGlyphs(text, font);
}

Typeset_TYP_Text* NewDetachedLayoutText(Typeset_TYP_FontAsset* font, float width, float height)
{
    LayoutText* own = reinterpret_cast<LayoutText*>(scripting_object_new(VO2ROD_CLASS(TypesetFixtures_LayoutText)));
    Ctor(own);
    // Held before PrepareLayoutText, which allocates managed objects and so could start a
    // collection.
    scripting_gchandle_new(reinterpret_cast<ScriptingObject*>(own), false);
    PrepareLayoutText(&own->base, font, width, height);
    own->base.m_renderMode = 0;
    return &own->base;
}

void LayOutText(Typeset_TYP_Text* text, const char16_t* content, int32_t length)
{
    text->m_text = scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(content), static_cast<size_t>(length));
    text->m_inputSource = kTextInputString;
    // Without the flag the regeneration would skip parsing and lay out the old codes.
    text->m_isInputParsingRequired = true;
    RegenerateLayoutText(text);
}
