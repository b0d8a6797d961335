/*
 * Walks the character codes once ahead of the layout to settle which font or sprite and which
 * material each character uses, then sizes the buffers from the counts. The walk resolves rich
 * text tags, fallback fonts and replacement characters, fills one record per visible or blank
 * character, and counts the quads each material reference needs. The world text's entry point runs
 * that walk first and then gives each material beyond the first a child object with a mesh of its
 * own. Characters, material references, meshes and child slots are linked by index: material k
 * belongs to mesh info k and child slot k.
 */
#include <algorithm>
#include "Typeset/ObjectChecks.h"
#include <string>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/FontAsset.h"
#include "Typeset/FontSearch.h"
#include "Typeset/MaterialManager.h"
#include "Typeset/MaterialReferenceStack.h"
#include "Typeset/ParsedTextAndWeights.h"
#include "Typeset/RichTextTags.h"
#include "Typeset/Settings.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/SubMesh.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TypesetText.h"
#include "Typeset/ArraySizing.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/TagStack.h"
#include "VuruzEngine/CoreModule/TextArrays.h"

namespace
{
using namespace typeset_objects;

typedef Typeset_Typeset World;
typedef Typeset_TYP_Text Text;
typedef Typeset_TYP_FontAsset Font;

constexpr int32_t kGlyph = 0;
constexpr int32_t kSprite = 1;
// At 4 vertices a quad this comes to 65532 vertices, which 16-bit indices can still address.
constexpr int32_t kMaxPerMaterial = 16383;
constexpr int32_t kSpriteCodeBase = 0xE000;
constexpr int32_t kSquare = 9633;
// Counted in vertices, so for flat text it equals 256 quads.
constexpr int32_t kMaxKeptExcess = 1024;
const char kMissingPrefix[] = "The character with decimal value ";
const char kMissingSuffix[] = " was not found in the font asset or any fallback; it was replaced by a space.";

// Returns 0 for zero or less and leaves exact powers alone: 5 gives 8, and 8 gives 8.
int32_t NextPowerOfTwo(int32_t value)
{
    if (value <= 0)
        return 0;
    int32_t power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// Fetch this pointer again after each AddReference, which gets the address of the array field and
// may put a larger array there.
Typeset_MaterialReference* References(Text* text)
{
    return vo2rod_collections::Elements<Typeset_MaterialReference>(text->m_materialReferences);
}

int32_t AddReference(Text* text, VuruzEngine_Material* material, Font* font)
{
    return MaterialReference_AddMaterialReference(material, font, &text->m_materialReferences,
                                                  text->m_materialReferenceIndexLookup);
}

int32_t AddReference(Text* text, VuruzEngine_Material* material, Typeset_TYP_SpriteAsset* sprites)
{
    return MaterialReference_AddMaterialReference(material, sprites, &text->m_materialReferences,
                                                  text->m_materialReferenceIndexLookup);
}

Typeset_TYP_CharacterInfo& RecordAt(Text* text, int32_t index)
{
    return TYP_TextInfo_Characters(text->m_textInfo)[index];
}

// What the search found: a glyph in a font, or a sprite in an asset.
struct Found
{
    Font* font = nullptr;
    Typeset_TYP_FontGlyph* glyph = nullptr;
    Typeset_TYP_SpriteAsset* sprites = nullptr;
    int32_t spriteIndex = -1;
};

Font* FindInList(ManagedList<Font*>* fonts, int32_t code, Typeset_TYP_FontGlyph** glyph)
{
    *glyph = nullptr;
    if (fonts == nullptr || List_get_Count(fonts) == 0)
        return nullptr;
    return TYP_FontSearch_FindGlyphInList(fonts, code, glyph);
}

// Callers must use the returned asset and not the one they passed: the index belongs to the asset
// the search answered with.
Typeset_TYP_SpriteAsset* FindSprite(Typeset_TYP_SpriteAsset* asset, int32_t code, int32_t* index)
{
    *index = -1;
    if (IsNull(asset))
        return nullptr;
    Typeset_TYP_SpriteAsset* holder = TYP_SpriteAsset_SearchForSpriteByUnicode(asset, code, true, index);
    return *index >= 0 ? holder : nullptr;
}

// Fonts first, then the text's sprites, the settings' fallback fonts, default font and sprites.
Found Search(Text* text, Font* current, int32_t code)
{
    Found found;
    if ((found.font = TYP_FontSearch_FindGlyph(current, code, &found.glyph)) != nullptr)
        return found;
    if ((found.sprites = FindSprite(text->m_spriteAsset, code, &found.spriteIndex)) != nullptr)
        return found;
    if ((found.font = FindInList(TYP_Settings_get_fallbackFontAssets(), code, &found.glyph)) != nullptr)
        return found;
    Font* fallback = TYP_Settings_get_defaultFontAsset();
    if (fallback != nullptr && (found.font = TYP_FontSearch_FindGlyph(fallback, code, &found.glyph)) != nullptr)
        return found;
    found.sprites = FindSprite(TYP_Settings_get_defaultSpriteAsset(), code, &found.spriteIndex);
    return found;
}

// The replacement search: fonts only.
Found SearchFonts(Font* current, int32_t code)
{
    Found found;
    if ((found.font = TYP_FontSearch_FindGlyph(current, code, &found.glyph)) != nullptr)
        return found;
    if ((found.font = FindInList(TYP_Settings_get_fallbackFontAssets(), code, &found.glyph)) != nullptr)
        return found;
    Font* fallback = TYP_Settings_get_defaultFontAsset();
    if (fallback != nullptr)
        found.font = TYP_FontSearch_FindGlyph(fallback, code, &found.glyph);
    return found;
}

// The first matching style wins: upper case before lower case before small caps. Small caps also
// turns lower-case letters into capitals here, so the search below looks for the capital's glyph.
uint16_t ApplyCaseStyle(Text* text, uint16_t c)
{
    if (text->m_style & kFontStyleUpperCase)
        return Char_IsLower(c) ? Char_ToUpper(c) : c;
    if (text->m_style & kFontStyleLowerCase)
        return Char_IsUpper(c) ? Char_ToLower(c) : c;
    if ((text->m_style | text->m_fontStyle) & kFontStyleSmallCaps)
        return Char_IsLower(c) ? Char_ToUpper(c) : c;
    return c;
}

// Reads the current material index, so callers must point it at the sprite's material before the
// call and put it back afterwards. Counting the reference and moving the total are also left to
// them.
void WriteSprite(Text* text, int32_t total, int32_t code, int32_t spriteIndex, Typeset_TYP_SpriteAsset* sprites)
{
    Typeset_TYP_CharacterInfo& record = RecordAt(text, total);
    record.character = static_cast<uint16_t>(code);
    record.spriteIndex = spriteIndex;
    record.fontAsset = text->m_currentFontAsset;
    record.spriteAsset = sprites;
    record.materialReferenceIndex = text->m_currentMaterialIndex;
    record.elementType = kSprite;
}

void WarnMissing(Text* self, int32_t code)
{
    if (TYP_Settings_get_warningsDisabled())
        return;
    const std::string message = kMissingPrefix + std::to_string(code) + kMissingSuffix;
    Debug_LogWarningWithContext(reinterpret_cast<ScriptingObject*>(scripting_string_new(message.c_str())),
                                reinterpret_cast<ScriptingObject*>(self));
}

// The copy is an object with its own identity, so it can be given a reference slot apart from the
// material it was made from.
VuruzEngine_Material* CopyOf(VuruzEngine_Material* material)
{
    auto* copy = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(copy, material);
    return copy;
}

// The child of slot k follows reference k's material unless it already draws the same atlas with
// the font's own material.
void SyncChild(Typeset_TYP_SubMesh* child, const Typeset_MaterialReference& reference)
{
    VuruzEngine_Material* shared = child->m_sharedMaterial;
    // The null test comes first, so the id of a missing material is never asked for.
    if (IsNull(shared) || IdOf(shared) != IdOf(reference.material))
    {
        child->m_isDefaultMaterial = reference.isDefaultMaterial;
        const bool fontMaterial = reference.fontAsset != nullptr && !IsNull(reference.fontAsset->base.material) &&
                                  IdOf(reference.material) == IdOf(reference.fontAsset->base.material);
        // The child keeps its present material only if the reference uses the font's own material
        // and both draw from the same texture. A material variant already set on the child thus
        // survives; in other cases the reference's material, font and sprite asset replace the
        // child's.
        if (!fontMaterial || IsNull(shared) ||
            IdOf(Material_get_mainTexture(shared)) != IdOf(Material_get_mainTexture(reference.material)))
        {
            TYP_SubMesh_SetSharedMaterial(child, reference.material);
            child->m_fontAsset = reference.fontAsset;
            child->m_spriteAsset = reference.spriteAsset;
        }
    }
    if (reference.isFallbackMaterial)
    {
        TYP_SubMesh_set_fallbackMaterial(child, reference.material);
        child->m_fallbackSourceMaterial = reference.fallbackMaterial;
    }
}

} // namespace

// Fits a mesh's buffers to n elements, growing with slack so that small edits to the text do not
// resize it each time, and shrinking only when far too large. Array lengths are compared in
// vertices, while the constructor and the resize take a count of elements.
void TYP_Text_SizeMeshInfo(Typeset_TYP_MeshInfo* info, VuruzEngine_Mesh* mesh, int32_t n, bool volumetric)
{
    const int32_t perElement = volumetric ? 8 : 4;
    if (info->vertices == nullptr)
    {
        // A mesh info without vertices is built new, with one element to spare, so even n = 0 gets
        // buffers.
        TYP_MeshInfo_ctor(info, mesh, n + 1, volumetric);
        return;
    }
    const int32_t have = Len(info->vertices);
    const int32_t need = n * perElement;
    // For flat text, n = 100 needs 400 vertices and grows to 128 quads. Above 1024 a fixed slack
    // replaces doubling: n = 2000 grows to 2256 quads, whose excess of 1024 vertices is just
    // within the limit tested below.
    if (have < need)
        TYP_MeshInfo_ResizeMeshInfo(info, n <= 1024 ? NextPowerOfTwo(n) : n + 256, volumetric);
    else if (have - need > kMaxKeptExcess)
        TYP_MeshInfo_ResizeMeshInfo(info, n <= 1024 ? std::max(NextPowerOfTwo(n), 256) : n + 256, volumetric);
}

// Returns true when the arrays are sized and the caller may go on to the meshes, false when the
// pass only served to measure preferred values. Either way the total character count is stored.
// The codes in chars may be changed, since missing characters are replaced in place.
bool TYP_Text_SizeCharacterArrays(Typeset_TYP_Text* text, ScriptingArray* chars)
{
    int32_t total = 0;
    int32_t spriteCount = 0;
    text->m_isUsingBold = false;
    text->m_isParsingText = false;
    text->m_noParse = false;
    // Style and weight restart from the component's settings, so tags left open in an earlier pass
    // do not carry over. A bold style counts as weight 700, whatever weight is set.
    text->m_style = text->m_fontStyle;
    text->m_fontWeightInternal = (text->m_style & kFontStyleBold) ? 700 : text->m_fontWeight;
    TagStackOps<int32_t>::SetDefault(&text->m_weightStack, text->m_fontWeightInternal);

    text->m_currentFontAsset = text->m_font;
    text->m_currentMaterial = text->m_fontSharedMaterial;
    text->m_currentMaterialIndex = 0;
    Typeset_MaterialReference first{};
    MaterialReference_ctor(&first, 0, text->m_currentFontAsset, nullptr, text->m_currentMaterial, text->m_padding);
    TagStackOps<Typeset_MaterialReference>::SetDefault(&text->m_materialReferenceStack, first);
    // The lookup is emptied before the text's own material is added, so that material gets index
    // 0. The current index was set to 0 above on that footing.
    Dictionary_Clear(text->m_materialReferenceIndexLookup);
    AddReference(text, text->m_currentMaterial, text->m_currentFontAsset);

    if (text->m_textInfo == nullptr)
        text->m_textInfo = TYP_TextInfo_New();
    text->m_textElementType = kGlyph;
    if (text->m_linkedTextComponent != nullptr)
    {
        TYP_Text_set_text(text->m_linkedTextComponent, scripting_string_new(""));
        // Goes through the class's virtual method, so a linked text of a derived type rebuilds in
        // its own way.
        UI_VIRTUAL(void (*)(Text*), text->m_linkedTextComponent, VO2ROD_CLASS(Typeset_TYP_Text), "ForceMeshUpdate",
                   0)(text->m_linkedTextComponent);
    }

    Typeset_TYP_TextInfo* info = text->m_textInfo;
    const int32_t length = chars != nullptr ? Len(chars) : 0;
    int32_t* codes = chars != nullptr ? vo2rod_collections::Elements<int32_t>(chars) : nullptr;
    // The text ends at the first zero code or at the array's end. A null array counts as empty,
    // and the steps after the loop still run.
    for (int32_t i = 0; i < length && codes[i] != 0; ++i)
    {
        // Room for one more record is made before anything is written. The position i and the
        // count total drift apart, because a tag uses up several codes but adds at most one
        // record.
        if (info->characterInfo == nullptr || Len(info->characterInfo) < total + 1)
            ArrayResize(&info->characterInfo, VO2ROD_CLASS(Typeset_TYP_CharacterInfo), TextArrays_RoundedSize(total + 1));
        int32_t c = codes[i];

        if (text->m_richText && c == '<')
        {
            const int32_t indexBeforeTag = text->m_currentMaterialIndex;
            int32_t end = 0;
            // If the text after '<' is not a valid tag, control falls through and '<' is treated
            // as an ordinary character.
            if (TYP_Text_ValidateHtmlTag(text, chars, i + 1, &end))
            {
                // End is the tag's last position; the loop's own increment then steps past it.
                i = end;
                if (text->m_style & kFontStyleBold)
                    text->m_isUsingBold = true;
                if (text->m_textElementType == kSprite)
                {
                    References(text)[text->m_currentMaterialIndex].referenceCount += 1;
                    // A sprite from a tag has no character code of its own, so it is recorded as
                    // the base plus its index: sprite 5 becomes 0xE005.
                    WriteSprite(text, total, kSpriteCodeBase + text->m_spriteIndex, text->m_spriteIndex,
                                text->m_currentSpriteAsset);
                    // The tag left the element type and material index set for the sprite. Both
                    // are put back so the following characters are read as glyphs in the earlier
                    // material.
                    text->m_textElementType = kGlyph;
                    text->m_currentMaterialIndex = indexBeforeTag;
                    ++spriteCount;
                    ++total;
                }
                continue;
            }
        }

        // A fallback font or material holds for this one character; the saved values are restored
        // at the end of the step.
        Font* savedFont = text->m_currentFontAsset;
        VuruzEngine_Material* savedMaterial = text->m_currentMaterial;
        const int32_t savedIndex = text->m_currentMaterialIndex;
        bool usesFallback = false;
        bool usesAlternative = false;

        // Case is changed in the low 16 bits and the higher bits are kept: with upper case on,
        // 0x61 becomes 0x41.
        if (text->m_textElementType == kGlyph)
            c = (c & ~0xFFFF) | ApplyCaseStyle(text, static_cast<uint16_t>(c));

        if (Font* weighted = TYP_Text_GetFontAssetForWeight(text, text->m_fontWeightInternal))
        {
            text->m_currentFontAsset = weighted;
            // A typeface for another weight goes through the fallback path as well, because it
            // brings its own atlas and therefore needs its own material reference.
            usesFallback = usesAlternative = true;
        }

        Found found = Search(text, text->m_currentFontAsset, c);
        // A sprite standing in for a character keeps the character's own code in its record,
        // unlike one placed by a tag.
        if (found.font == nullptr && found.sprites != nullptr)
        {
            text->m_textElementType = kSprite;
            text->m_currentMaterialIndex = AddReference(text, found.sprites->base.material, found.sprites);
            References(text)[text->m_currentMaterialIndex].referenceCount += 1;
            WriteSprite(text, total, c, found.spriteIndex, found.sprites);
            text->m_textElementType = kGlyph;
            text->m_currentMaterialIndex = savedIndex;
            ++spriteCount;
            ++total;
            continue;
        }
        if (found.font == nullptr)
        {
            // Kept for the warning, which should name the character that was missing and not its
            // replacement.
            const int32_t source = c;
            c = TYP_Settings_get_missingGlyphCharacter() != 0 ? TYP_Settings_get_missingGlyphCharacter() : kSquare;
            // The replacement is written back into the caller's array, so later readers of the
            // codes see the character that was recorded here.
            codes[i] = c;
            found = SearchFonts(text->m_currentFontAsset, c);
            if (found.font == nullptr)
            {
                // Last resort when the replacement is missing too. The warning is given only on
                // this path, so a successful replacement is silent.
                c = ' ';
                codes[i] = c;
                found.font = TYP_FontSearch_FindGlyph(text->m_currentFontAsset, c, &found.glyph);
                WarnMissing(text, source);
            }
        }
        // The glyph came from a different font than the one asked. This also clears the
        // alternate-typeface mark, for instance when the bold typeface lacks the character and a
        // fallback font supplies it.
        if (found.font != nullptr && IdOf(found.font) != IdOf(text->m_currentFontAsset))
        {
            text->m_currentFontAsset = found.font;
            usesFallback = true;
            usesAlternative = false;
        }

        Typeset_TYP_CharacterInfo& record = RecordAt(text, total);
        record.elementType = kGlyph;
        // Stays null if not even the space was found; the record is still written and counted.
        record.textElement = found.glyph != nullptr ? &found.glyph->base : nullptr;
        record.isUsingAlternateTypeface = usesAlternative;
        record.character = static_cast<uint16_t>(c);
        record.fontAsset = text->m_currentFontAsset;

        if (usesFallback)
        {
            VuruzEngine_Material* own = text->m_currentFontAsset->base.material;
            // With preset matching on, the fallback material is derived from the material in use
            // and the fallback font's own; otherwise the font's own is used as it is.
            text->m_currentMaterial = TYP_Settings_get_matchMaterialPreset()
                                          ? TYP_MaterialManager_GetFallbackMaterial(text->m_currentMaterial, own)
                                          : own;
            text->m_currentMaterialIndex = AddReference(text, text->m_currentMaterial, text->m_currentFontAsset);
        }

        // White space and the zero-width space U+200B draw no quad. They still get a record and a
        // material index but do not enlarge the mesh.
        if (!IsWhiteSpaceUnit(static_cast<uint16_t>(c)) && c != 0x200B)
        {
            Typeset_MaterialReference& reference = References(text)[text->m_currentMaterialIndex];
            if (reference.referenceCount < kMaxPerMaterial)
                reference.referenceCount += 1;
            else
            {
                // The full slot is left at 16383 and the next visible character starts a new one
                // on a copied material. Outside a fallback the new index stays current, so the
                // characters after it join the new slot. The old reference variable must not be
                // used past this call.
                text->m_currentMaterialIndex =
                    AddReference(text, CopyOf(text->m_currentMaterial), text->m_currentFontAsset);
                References(text)[text->m_currentMaterialIndex].referenceCount = 1;
            }
        }

        // Stored before the restore below, so the record keeps the material and index this
        // character really uses.
        record.material = text->m_currentMaterial;
        record.materialReferenceIndex = text->m_currentMaterialIndex;
        References(text)[text->m_currentMaterialIndex].isFallbackMaterial = usesFallback;
        if (usesFallback)
        {
            References(text)[text->m_currentMaterialIndex].fallbackMaterial = savedMaterial;
            text->m_currentFontAsset = savedFont;
            text->m_currentMaterial = savedMaterial;
            text->m_currentMaterialIndex = savedIndex;
        }
        ++total;
    }

    text->m_totalCharacterCount = total;
    if (text->m_isCalculatingPreferredValues)
    {
        // A measuring pass ends here: the flag is cleared, a fresh parse is requested, and the
        // mesh and record arrays are not trimmed or resized for drawing.
        text->m_isCalculatingPreferredValues = false;
        text->m_isInputParsingRequired = true;
        return false;
    }

    info->spriteCount = spriteCount;
    // The lookup was emptied at the start of the pass, so its size is the number of materials this
    // text uses.
    const int32_t materialCount = Dictionary_get_Count(text->m_materialReferenceIndexLookup);
    info->materialCount = materialCount;
    // Grows but never shrinks here, so entries past the material count can still hold buffers from
    // a longer text.
    if (info->meshInfo == nullptr || materialCount > Len(info->meshInfo))
        ArrayResize(&info->meshInfo, VO2ROD_CLASS(Typeset_TYP_MeshInfo), materialCount);
    // Trims records only when more than 256 are unused. With 600 records and 10 characters, the
    // new size is the rounded size for 256.
    if (info->characterInfo != nullptr && Len(info->characterInfo) - total > 256)
        ArrayResize(&info->characterInfo, VO2ROD_CLASS(Typeset_TYP_CharacterInfo),
                    TextArrays_RoundedSize(std::max(total + 1, 256)));
    return true;
}

// Leaves at least one slot beyond the material count: 3 materials give 4 slots, and 4 give 8.
int32_t TYP_Text_SubMeshSlotCount(int32_t materialCount)
{
    return NextPowerOfTwo(materialCount + 1);
}

// Returns the character count in both cases; after a measuring pass the children and meshes are
// left untouched.
int32_t Typeset_SetArraySizes(World* self, ScriptingArray* chars)
{
    Text* text = &self->base;
    if (!TYP_Text_SizeCharacterArrays(text, chars))
        return text->m_totalCharacterCount;
    Typeset_TYP_TextInfo* info = text->m_textInfo;
    const int32_t total = text->m_totalCharacterCount;
    const int32_t materialCount = info->materialCount;
    if (materialCount > Len(self->m_subMeshObjects))
        ArrayResize(&self->m_subMeshObjects, VO2ROD_CLASS(Typeset_TYP_SubMesh), TYP_Text_SubMeshSlotCount(materialCount));

    Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(info);
    // Taken after the resize above, since the pointer would otherwise still refer to the replaced
    // array.
    Typeset_TYP_SubMesh** slots = vo2rod_collections::Elements<Typeset_TYP_SubMesh*>(self->m_subMeshObjects);
    for (int32_t k = 0; k < materialCount; ++k)
    {
        // A copy, so it stays usable even if the reference array is replaced while a child is
        // being created.
        const Typeset_MaterialReference reference = References(text)[k];
        VuruzEngine_Mesh* mesh = text->m_mesh;
        // Material 0 is drawn by the text's own mesh, so child slot 0 is never filled here.
        if (k >= 1)
        {
            if (slots[k] == nullptr)
            {
                Typeset_TYP_SubMesh* child = TYP_SubMesh_AddSubTextObject(self, reference);
                // The array may have moved while the child's messages ran.
                slots = vo2rod_collections::Elements<Typeset_TYP_SubMesh*>(self->m_subMeshObjects);
                slots[k] = child;
                // Dropping the old vertices makes the sizing step below build new buffers tied to
                // the new child's mesh, instead of resizing ones made for another mesh.
                meshes[k].vertices = nullptr;
            }
            SyncChild(slots[k], reference);
            mesh = TYP_SubMesh_get_mesh(slots[k]);
        }
        TYP_Text_SizeMeshInfo(&meshes[k], mesh, reference.referenceCount, text->m_isVolumetricText);
    }
    // Children left from a text with more materials are kept for reuse, but their vertices are
    // cleared so they stop showing old glyphs. Slots are filled in order, so the first empty one
    // ends the search.
    for (int32_t k = materialCount; k < Len(self->m_subMeshObjects) && slots[k] != nullptr; ++k)
    {
        // The slot array is rounded up and can be longer than the mesh array, so the index is
        // checked against the mesh array too.
        if (k < Len(info->meshInfo) && meshes[k].vertices != nullptr)
            TYP_MeshInfo_ClearUnusedVertices(&meshes[k], 0, true);
    }
    return total;
}
