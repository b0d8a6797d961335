/*
 * Turns a font asset's stored glyph list and kerning records into look-up tables, and answers
 * which characters the asset or its fallbacks can show. ReadFontDefinition is the centre: it
 * indexes the glyphs by code, adds the white-space glyphs, derives missing metrics, then indexes
 * the kerning pairs and hashes the names. The fallback search and the characterDictionary getter
 * trigger it when the table is missing, while the plain membership tests answer false until it has
 * run. Setters change the stored data without touching the tables, so call ReadFontDefinition
 * after them. The end of the code registers the class, its fields and its methods with the
 * runtime.
 */
#include "Typeset/FontAsset.h"
#include <algorithm>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/KerningPairKey.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/Settings.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/TextUtilities.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ResourcesGeneric.h"
#include "VuruzEngine/CoreModule/Texture2D.h"

typedef Typeset_TYP_FontAsset Font;
typedef Typeset_TYP_FontGlyph Glyph;

namespace
{
constexpr int32_t kWeightCount = 10;

// Runs the class initialisation before handing out the static storage, so go through here rather
// than using VO2ROD_STATICS directly.
Typeset_TYP_FontAsset_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_FontAsset));
    return VO2ROD_STATICS(Typeset_TYP_FontAsset);
}

// Sets scale to 1 because 0 counts as unset elsewhere. The x, y and xOffset fields stay as
// TYP_FontGlyph_New leaves them, so a caller that needs them copies them afterwards, as the tab
// does.
Glyph* NewGlyph(uint32_t id, float width, float height, float yOffset, float xAdvance)
{
    Glyph* glyph = TYP_FontGlyph_New();
    glyph->base.id = id;
    glyph->base.width = width;
    glyph->base.height = height;
    glyph->base.yOffset = yOffset;
    glyph->base.xAdvance = xAdvance;
    glyph->base.scale = 1.0f;
    return glyph;
}

// Gives null when the code is not a key, which lets callers test the result instead of asking the
// table twice.
Glyph* Lookup(TYP_GlyphDictionary* table, int32_t code)
{
    Glyph* glyph = nullptr;
    Dictionary_TryGetValue(table, code, &glyph);
    return glyph;
}

// Makes sure the table has the white-space glyphs that layout relies on. The space comes first
// because the others take their height, offset or advance from it. Entries the font already has
// are kept, except that a stored space is adjusted in place.
void AddSpecialGlyphs(Font* self, TYP_GlyphDictionary* table)
{
    const Typeset_TYP_FaceMetrics* face = self->faceInfo;
    Glyph* space = Lookup(table, 32);
    if (space != nullptr)
    {
        // This is the same record that glyphList holds, so the stored glyph changes too. With
        // ascender 80 and descender -20 the height becomes 100, the full line extent instead of an
        // empty box.
        space->base.width = space->base.xAdvance;
        space->base.height = face->ascender - face->descender;
        space->base.yOffset = face->ascender;
        space->base.scale = 1.0f;
    }
    else
    {
        // With ascender 80 and pointSize 100 this gives width 16 and advance 25. The new glyph
        // goes into the table but not into glyphList, so the character listings below do not
        // report it.
        space = NewGlyph(32, face->ascender / 5.0f, face->ascender - face->descender, face->ascender,
                         face->pointSize / 4.0f);
        Dictionary_Add(table, 32, space);
    }
    // The clones keep the space's id 32.
    if (!Dictionary_ContainsKey(table, 160))
        Dictionary_Add(table, 160, TYP_FontGlyph_Clone(space));
    // Zero width space and word joiner. They need a clone of their own, since zeroing the shared
    // space record would collapse ordinary spaces as well.
    for (int32_t zeroWidth : {8203, 8288})
        if (!Dictionary_ContainsKey(table, zeroWidth))
        {
            Glyph* clone = TYP_FontGlyph_Clone(space);
            clone->base.width = 0.0f;
            clone->base.xAdvance = 0.0f;
            Dictionary_Add(table, zeroWidth, clone);
        }
    if (!Dictionary_ContainsKey(table, 10))
    {
        // Advance 0 keeps a line break from moving the pen, while height and offset follow the
        // space.
        Glyph* lineFeed = NewGlyph(10, 10.0f, space->base.height, space->base.yOffset, 0.0f);
        Dictionary_Add(table, 10, lineFeed);
        // Carriage return shares the line feed's record rather than a clone, so a change to one
        // shows under both codes.
        if (!Dictionary_ContainsKey(table, 13))
            Dictionary_Add(table, 13, lineFeed);
    }
    if (!Dictionary_ContainsKey(table, 9))
    {
        const float tabs = static_cast<float>(self->tabSize);
        // The width spans tabSize spaces plus the gaps between them. For width 16, advance 25 and
        // tabSize 10 that is 16 * 10 + 9 * 9 = 241, with an advance of 250. A space taken from the
        // font has width equal to advance by now, so its gap term is 0.
        Glyph* tab = NewGlyph(9,
                              space->base.width * tabs + (space->base.xAdvance - space->base.width) * (tabs - 1.0f),
                              space->base.height, space->base.yOffset, space->base.xAdvance * tabs);
        tab->base.x = space->base.x;
        tab->base.y = space->base.y;
        tab->base.xOffset = space->base.xOffset;
        Dictionary_Add(table, 9, tab);
    }
}

// Fills in metrics that are still 0, writing into the stored faceInfo itself. A derived value is
// therefore no longer 0 on the next read and is kept, even if the glyphs have changed since. Must
// run after AddSpecialGlyphs.
void DeriveMetrics(Font* self, TYP_GlyphDictionary* table)
{
    Typeset_TYP_FaceMetrics* face = self->faceInfo;
    // Dereferenced without a test because AddSpecialGlyphs guarantees an entry for 9. Unlike the
    // metrics below, tabWidth is overwritten on each read, so a value set by hand does not last.
    face->tabWidth = Lookup(table, 9)->base.xAdvance;
    // Uses the top of the capital H. A font without that glyph keeps capHeight 0.
    if (face->capHeight == 0.0f)
        if (const Glyph* capital = Lookup(table, 72))
            face->capHeight = capital->base.yOffset;
    if (face->scale == 0.0f)
        face->scale = 1.0f;
    // Needs capHeight settled first: a cap height of 70 puts the strikethrough at 28. If capHeight
    // is still 0, this stays 0 too.
    if (face->strikethroughOffset == 0.0f)
        face->strikethroughOffset = face->capHeight / 2.5f;
    VuruzEngine_Material* material = self->base.material;
    // Padding is one less than the material's gradient scale, so a gradient scale of 6 gives 5.
    // Without a material or that property it stays 0 and is tried again on the next read.
    if (face->atlasPadding == 0.0f && EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(material)))
    {
        const int32_t gradient = TYP_ShaderUtilities_ID(kTYPShaderID_GradientScale);
        if (Material_HasProperty(material, gradient))
            face->atlasPadding = Material_GetFloat(material, gradient) - 1.0f;
    }
}

void WarnDuplicatePair(const Typeset_KerningPairRecord* pair)
{
    // Tested before the text is built, so disabled warnings cost no string work.
    if (TYP_Settings_get_warningsDisabled())
        return;
    const std::string text = "The kerning pair of " + std::to_string(pair->m_FirstGlyph) + " and " +
                             std::to_string(pair->m_SecondGlyph) + " is listed more than once; the first is kept.";
    Debug_LogWarning(reinterpret_cast<ScriptingObject*>(scripting_string_new(text.c_str())));
}

// Rebuilds the pair table from the stored records. The new dictionary is assigned before the early
// return, so after a read it is empty rather than null when the asset has no kerning, and pairs
// from an earlier read are gone.
void ReadKerning(Font* self)
{
    TYP_KerningDictionary* pairs = Dictionary_New<int32_t, Typeset_KerningPairRecord*>();
    self->kerningDictionary = pairs;
    if (self->kerningTable == nullptr || self->kerningTable->kerningPairs == nullptr)
        return;
    ManagedList<Typeset_KerningPairRecord*>* list = self->kerningTable->kerningPairs;
    const int32_t count = List_get_Count(list);
    for (int32_t i = 0; i < count; ++i)
    {
        Typeset_KerningPairRecord* pair = List_get_Item(list, i);
        // A non-zero xOffset marks a record in the old form. It is converted in the stored record
        // itself, also when the pair then turns out to be a duplicate.
        if (pair->xOffset != 0.0f)
            KerningPairRecord_ConvertLegacyOffset(pair);
        // Both glyph ids are folded into one int. Look-ups have to build their key with the same
        // function and the same order of ids.
        const int32_t key = KerningPairKey_Make(pair->m_FirstGlyph, pair->m_SecondGlyph).key;
        if (!Dictionary_ContainsKey(pairs, key))
            Dictionary_Add(pairs, key, pair);
        else
            WarnDuplicatePair(pair);
    }
}

// 0 stands for no object, which also avoids asking a missing one for its name.
int32_t NameHash(VuruzEngine_Object* object)
{
    if (!EngineObject_op_Implicit(object))
        return 0;
    return TYP_TextUtilities_ComputeHashCode(EngineObject_get_name(object));
}

// Builds the table when it is missing; false when the asset cannot have one.
bool EnsureTable(Font* font)
{
    // A read leaves the table null just when faceInfo is null. Such an asset is tried again on
    // each call, so it starts to work once metrics are set.
    if (font->characterDictionary == nullptr)
        TYP_FontAsset_ReadFontDefinition(font);
    return font->characterDictionary != nullptr;
}

// The fallback test keeps the assets on its current path, so that a chain leading back into itself
// answers false instead of recursing without end.
bool HasInChain(Font* font, int32_t code, bool searchFallbacks, std::vector<const Font*>& path)
{
    // The own table is consulted before the cycle test, so an asset met again costs one more
    // look-up and then answers false.
    if (!EnsureTable(font))
        return false;
    if (Dictionary_ContainsKey(font->characterDictionary, code))
        return true;
    if (!searchFallbacks || font->fallbackFontAssets == nullptr)
        return false;
    // If A falls back to B and B back to A, the path holds A and B when A comes up again, and the
    // search stops there.
    if (std::find(path.begin(), path.end(), font) != path.end())
        return false;
    path.push_back(font);
    bool found = false;
    const int32_t count = List_get_Count(font->fallbackFontAssets);
    for (int32_t i = 0; i < count && !found; ++i)
    {
        Font* fallback = List_get_Item(font->fallbackFontAssets, i);
        // A null entry ends this list, so fallbacks placed after a gap are not searched.
        if (fallback == nullptr)
            break;
        found = HasInChain(fallback, code, searchFallbacks, path);
    }
    // Removes the asset once its branch is done, so the path holds just the ancestors of the
    // current one. An asset reachable through two separate branches is searched in both. The
    // returns above happen before the push and have nothing to undo.
    path.pop_back();
    return found;
}

// The units of the text that are not keys, each added to the list when there is one; without a list
// the count stops at the first.
int32_t MissingUnits(TYP_GlyphDictionary* table, ScriptingString* text, ManagedList<System_Char>* missing)
{
    // Works on UTF-16 units, not whole characters: one outside the basic plane is two surrogates,
    // each looked up by itself. Repeats count again, so for "xax" with just a in the table the
    // list receives x twice and the result is 2; without a list the result is 1.
    const uint16_t* units = scripting_string_chars(text);
    const int32_t length = scripting_string_length(text);
    int32_t count = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        if (Dictionary_ContainsKey(table, static_cast<int32_t>(units[i])))
            continue;
        ++count;
        if (missing == nullptr)
            break;
        List_Add(missing, System_Char{units[i]});
    }
    return count;
}

ScriptingArray* NewWeights()
{
    return scripting_array_new(VO2ROD_CLASS(Typeset_TYP_FontWeights), sizeof(Typeset_TYP_FontWeights), kWeightCount);
}

// The base constructor runs first, then the style defaults. Glyphs, metrics and tables are not
// created here, so a new asset has no character table until metrics are supplied. tabSize and
// italicStyle are bytes and cannot exceed 255.
void Ctor(Font* self)
{
    TYP_Asset_ctor(&self->base);
    self->fontWeights = NewWeights();
    self->boldStyle = 0.75f;
    self->boldSpacing = 7.0f;
    self->italicStyle = 35;
    self->tabSize = 10;
}

// Sorts a native copy of the pointers and writes it back into the same list object, so holders of
// the list see the new order.
void SortById(ManagedList<Glyph*>* list)
{
    const int32_t count = List_get_Count(list);
    std::vector<Glyph*> glyphs;
    glyphs.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        glyphs.push_back(List_get_Item(list, i));
    // The sort is stable so that glyphs with equal ids keep their order. That matters because
    // ReadFontDefinition keeps the first glyph of each id.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph* a, const Glyph* b) { return a->base.id < b->base.id; });
    for (int32_t i = 0; i < count; ++i)
        List_set_Item(list, i, glyphs[static_cast<size_t>(i)]);
}
} // namespace

Typeset_TYP_FontAsset* TYP_FontAsset_New()
{
    // As the engine makes assets, so that the native object exists before the constructor runs.
    return ScriptableObject_CreateInstance<Font>();
}

void TYP_FontAsset_ReadFontDefinition(Typeset_TYP_FontAsset* self)
{
    // Without metrics nothing is touched, so tables from an earlier read stay in place.
    if (self->faceInfo == nullptr)
        return;
    // Filled as a local and assigned to the asset after the special glyphs are in, so the field
    // does not expose a half-built table.
    TYP_GlyphDictionary* table = Dictionary_New<int32_t, Glyph*>();
    if (self->glyphList != nullptr)
    {
        const int32_t count = List_get_Count(self->glyphList);
        for (int32_t i = 0; i < count; ++i)
        {
            Glyph* glyph = List_get_Item(self->glyphList, i);
            const int32_t code = static_cast<int32_t>(glyph->base.id);
            // With duplicate ids the first in the list wins. The table refers to the same records
            // as the list, so changes to a glyph show in both.
            if (!Dictionary_ContainsKey(table, code))
                Dictionary_Add(table, code, glyph);
            // Applies to duplicates as well, since it repairs the stored record and not just the
            // one in the table.
            if (glyph->base.scale == 0.0f)
                glyph->base.scale = 1.0f;
        }
    }
    AddSpecialGlyphs(self, table);
    self->characterDictionary = table;
    DeriveMetrics(self, table);
    ReadKerning(self);
    // Both hashes reflect the names at the time of this read. A later rename or a change of
    // material does not update them by itself.
    self->base.hashCode = NameHash(&self->base.base.base);
    self->base.materialHashCode = NameHash(reinterpret_cast<VuruzEngine_Object*>(self->base.material));
}

TYP_GlyphDictionary* TYP_FontAsset_get_characterDictionary(Typeset_TYP_FontAsset* self)
{
    if (self->characterDictionary == nullptr)
        TYP_FontAsset_ReadFontDefinition(self);
    return self->characterDictionary;
}

// Replaces the stored glyphs but leaves characterDictionary as it was. Call ReadFontDefinition
// afterwards, or look-ups keep answering from the old table.
void TYP_FontAsset_SetGlyphs(Typeset_TYP_FontAsset* self, const Typeset_TYP_FontGlyph* const* glyphs, int32_t count)
{
    self->glyphList = List_New<Glyph*>(count);
    if (self->faceInfo != nullptr)
        self->faceInfo->characterCount = count;
    // Keeps the ids in the order given, while glyphList is sorted below: input 66, 65 leaves the
    // set as 66, 65 and the list as 65, 66.
    self->characterSet = vo2rod_collections::NewArray<int32_t>(count);
    int32_t* ids = vo2rod_collections::Elements<int32_t>(self->characterSet);
    for (int32_t i = 0; i < count; ++i)
    {
        // Clones so that forcing the scale to 1 does not alter the caller's glyphs.
        Glyph* glyph = TYP_FontGlyph_Clone(glyphs[i]);
        glyph->base.scale = 1.0f;
        List_Add(self->glyphList, glyph);
        ids[i] = static_cast<int32_t>(glyph->base.id);
    }
    SortById(self->glyphList);
}

void TYP_FontAsset_SortGlyphsById(Typeset_TYP_FontAsset* self)
{
    // The table needs no rebuild after this: it is keyed by id, and equal ids keep their order.
    if (self->glyphList != nullptr && List_get_Count(self->glyphList) > 0)
        SortById(self->glyphList);
}

bool TYP_FontAsset_ContainsCharacter(Typeset_TYP_FontAsset* self, int32_t code)
{
    return self->characterDictionary != nullptr && Dictionary_ContainsKey(self->characterDictionary, code);
}

bool TYP_FontAsset_ContainsCharacter(Typeset_TYP_FontAsset* self, int32_t code, bool searchFallbacks)
{
    // An asset without face metrics answers false at once, and its fallbacks are not tried.
    if (!EnsureTable(self))
        return false;
    if (Dictionary_ContainsKey(self->characterDictionary, code))
        return true;
    if (!searchFallbacks)
        return false;
    // Starts with this asset, so a fallback that leads back here does not walk its list a second
    // time.
    std::vector<const Font*> path{self};
    if (self->fallbackFontAssets != nullptr)
    {
        const int32_t count = List_get_Count(self->fallbackFontAssets);
        for (int32_t i = 0; i < count; ++i)
        {
            Font* fallback = List_get_Item(self->fallbackFontAssets, i);
            // A gap ends the own list, unlike the glyph search, which skips it.
            if (fallback == nullptr)
                break;
            if (HasInChain(fallback, code, true, path))
                return true;
        }
    }
    // The path is back to this asset alone here, because HasInChain removes what it adds. Assets
    // already searched above may therefore be searched again through the settings.
    ManagedList<Font*>* global = TYP_Settings_get_fallbackFontAssets();
    if (global != nullptr)
    {
        const int32_t count = List_get_Count(global);
        for (int32_t i = 0; i < count; ++i)
        {
            Font* fallback = List_get_Item(global, i);
            if (fallback == nullptr)
                break;
            // An asset that cannot have a table is passed over, whereas a null entry ends the
            // list.
            if (!EnsureTable(fallback))
                continue;
            if (HasInChain(fallback, code, true, path))
                return true;
        }
    }
    // The last resort, so its answer is final. Its own fallbacks are searched too.
    Font* fallback = TYP_Settings_get_defaultFontAsset();
    if (fallback != nullptr)
        return EnsureTable(fallback) && HasInChain(fallback, code, true, path);
    return false;
}

bool TYP_FontAsset_ContainsCharacters(Typeset_TYP_FontAsset* self, ScriptingString* text)
{
    // An empty text gives true, provided the table has been built.
    return self->characterDictionary != nullptr && MissingUnits(self->characterDictionary, text, nullptr) == 0;
}

bool TYP_FontAsset_ContainsCharacters(Typeset_TYP_FontAsset* self, ScriptingString* text,
                                      ManagedList<System_Char>** missing)
{
    *missing = nullptr;
    // Leaves the list null so that the caller can tell a missing table from missing characters.
    // When the text is fully covered, the result is true with an empty list.
    if (self->characterDictionary == nullptr)
        return false;
    *missing = List_New<System_Char>();
    return MissingUnits(self->characterDictionary, text, *missing) == 0;
}

ScriptingString* TYP_FontAsset_GetCharactersAsString(Typeset_TYP_FontAsset* font)
{
    // Reads glyphList, so glyphs synthesised for the table do not appear. Ids are cut to 16 bits:
    // 65601 comes out as unit 65. The array form below keeps the full id.
    std::vector<uint16_t> units;
    if (font->glyphList != nullptr)
        for (int32_t i = 0; i < List_get_Count(font->glyphList); ++i)
            units.push_back(static_cast<uint16_t>(List_get_Item(font->glyphList, i)->base.id));
    return scripting_string_new_utf16(units.data(), units.size());
}

ScriptingArray* TYP_FontAsset_GetCharactersAsArray(Typeset_TYP_FontAsset* font)
{
    // A missing glyph list gives an empty array, not null.
    const int32_t count = font->glyphList != nullptr ? List_get_Count(font->glyphList) : 0;
    ScriptingArray* ids = vo2rod_collections::NewArray<int32_t>(count);
    for (int32_t i = 0; i < count; ++i)
        vo2rod_collections::Elements<int32_t>(ids)[i] = static_cast<int32_t>(List_get_Item(font->glyphList, i)->base.id);
    return ids;
}

Typeset_TYP_FontAsset* TYP_FontAsset_get_defaultFontAsset()
{
    Typeset_TYP_FontAsset_StaticFields* statics = Statics();
    // Tests whether the cached asset is still alive and not merely whether the pointer is set, so
    // one that fails the test is replaced by a fresh load.
    if (!TYP_Asset_Alive(statics->s_DefaultFontAsset))
        statics->s_DefaultFontAsset = Resources_Load<Font>(scripting_string_new(kTYPDefaultFontResourcePath));
    return statics->s_DefaultFontAsset;
}

void TYP_FontAsset_ResetForTests()
{
    // Drops the cached reference alone, so the next request loads the asset again.
    Statics()->s_DefaultFontAsset = nullptr;
}

namespace
{
// The functions behind these wrappers are overloaded. Giving each overload a name of its own lets
// the registration below refer to it without ambiguity.
bool ContainsCode(Font* self, int32_t code)
{
    return TYP_FontAsset_ContainsCharacter(self, code);
}

bool ContainsChar(Font* self, System_Char c)
{
    return TYP_FontAsset_ContainsCharacter(self, static_cast<int32_t>(c.m_value));
}

bool ContainsWithFallbacks(Font* self, int32_t code, bool searchFallbacks)
{
    return TYP_FontAsset_ContainsCharacter(self, code, searchFallbacks);
}

bool ContainsText(Font* self, ScriptingString* text)
{
    return TYP_FontAsset_ContainsCharacters(self, text);
}

bool ContainsTextListingMissing(Font* self, ScriptingString* text, ManagedList<System_Char>** missing)
{
    return TYP_FontAsset_ContainsCharacters(self, text, missing);
}

void SetGlyphsFromArray(Font* self, ScriptingArray* glyphs)
{
    // A null array acts as an empty one: the glyph list is emptied, not left alone. With count 0
    // the null pointer passed on is not read.
    const int32_t count = glyphs != nullptr ? scripting_array_length32(glyphs) : 0;
    TYP_FontAsset_SetGlyphs(self, count > 0 ? vo2rod_collections::Elements<const Glyph*>(glyphs) : nullptr, count);
}

Typeset_TYP_FaceMetrics* GetFaceInfo(Font* self)
{
    return self->faceInfo;
}

void SetFaceInfo(Font* self, Typeset_TYP_FaceMetrics* face)
{
    // Metrics still 0 in the new record are derived at the next ReadFontDefinition, not here.
    self->faceInfo = face;
}

// Does not build the table, unlike the characterDictionary getter: null until the first read.
TYP_KerningDictionary* GetKerningDictionary(Font* self)
{
    return self->kerningDictionary;
}

Typeset_KerningTable* GetKerningTable(Font* self)
{
    return self->kerningTable;
}

void SetKerningTable(Font* self, Typeset_KerningTable* table)
{
    // The new pairs reach kerningDictionary at the next ReadFontDefinition.
    self->kerningTable = table;
}

// Returns a copy of the struct. Changes to it take effect after passing it to
// SetGenerationSettings.
Typeset_FontAssetGenerationSettings GetGenerationSettings(Font* self)
{
    return self->generationSettings;
}

void SetGenerationSettings(Font* self, Typeset_FontAssetGenerationSettings settings)
{
    self->generationSettings = settings;
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_TYP_FontAsset, VUZ_TYPESET_IMAGE, "Typeset", "TYP_FontAsset", VO2ROD_DEF(Typeset_TYP_Asset),
                   kTypeAttrPublic | kTypeAttrSerializable)
    const uint32_t field = kFieldAttrPublic;
    // Private and not serialized, because both tables can be rebuilt from glyphList and
    // kerningTable.
    const uint32_t table = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(assetVersion, "System.Int32", field);
    VO2ROD_FIELD(faceInfo, "Typeset.TYP_FaceMetrics", field);
    VO2ROD_FIELD(atlas, "VuruzEngine.Texture2D", field);
    VO2ROD_FIELD(glyphList, "System.Collections.Generic.List`1<Typeset.TYP_FontGlyph>", field);
    VO2ROD_FIELD(characterDictionary, "System.Collections.Generic.Dictionary`2<System.Int32,Typeset.TYP_FontGlyph>",
                 table);
    VO2ROD_FIELD(kerningDictionary, "System.Collections.Generic.Dictionary`2<System.Int32,Typeset.KerningPairRecord>",
                 table);
    VO2ROD_FIELD(kerningTable, "Typeset.KerningTable", field);
    VO2ROD_FIELD(sourceFont, "VuruzEngine.Object", field);
    VO2ROD_FIELD(fallbackFontAssets, "System.Collections.Generic.List`1<Typeset.TYP_FontAsset>", field);
    (void)ListRecords<Typeset_TYP_FontGlyph*>::ListClass();
    (void)ListRecords<Typeset_TYP_FontAsset*>::ListClass();
    (void)ListRecords<System_Char>::ListClass();
    (void)DictionaryRecords<int32_t, Typeset_TYP_FontGlyph*>::DictionaryClass();
    (void)DictionaryRecords<int32_t, Typeset_KerningPairRecord*>::DictionaryClass();
    VO2ROD_FIELD(generationSettings, "Typeset.FontAssetGenerationSettings", field);
    VO2ROD_FIELD(fontWeights, "Typeset.TYP_FontWeights[]", field);
    VO2ROD_FIELD(characterSet, "System.Int32[]", field);
    VO2ROD_FIELD(normalStyle, "System.Single", field);
    VO2ROD_FIELD(normalSpacingOffset, "System.Single", field);
    VO2ROD_FIELD(boldStyle, "System.Single", field);
    VO2ROD_FIELD(boldSpacing, "System.Single", field);
    VO2ROD_FIELD(italicStyle, "System.Byte", field);
    VO2ROD_FIELD(tabSize, "System.Byte", field);
    VO2ROD_STATIC_FIELD(Typeset_TYP_FontAsset_StaticFields, s_DefaultFontAsset, "Typeset.TYP_FontAsset",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t method = kMethodAttrPublic;
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("get_faceInfo", GetFaceInfo, "Typeset.TYP_FaceMetrics", "", accessor);
    VO2ROD_METHOD("get_characterDictionary", TYP_FontAsset_get_characterDictionary,
                  "System.Collections.Generic.Dictionary`2<System.Int32,Typeset.TYP_FontGlyph>", "", accessor);
    VO2ROD_METHOD("get_kerningDictionary", GetKerningDictionary,
                  "System.Collections.Generic.Dictionary`2<System.Int32,Typeset.KerningPairRecord>", "", accessor);
    VO2ROD_METHOD("get_kerningTable", GetKerningTable, "Typeset.KerningTable", "", accessor);
    VO2ROD_METHOD("get_generationSettings", GetGenerationSettings, "Typeset.FontAssetGenerationSettings", "", accessor);
    VO2ROD_METHOD("set_generationSettings", SetGenerationSettings, "System.Void", "Typeset.FontAssetGenerationSettings",
                  accessor);
    VO2ROD_METHOD("SetFaceInfo", SetFaceInfo, "System.Void", "Typeset.TYP_FaceMetrics", method);
    VO2ROD_METHOD("SetGlyphs", SetGlyphsFromArray, "System.Void", "Typeset.TYP_FontGlyph[]", method);
    VO2ROD_METHOD("SetKerningTable", SetKerningTable, "System.Void", "Typeset.KerningTable", method);
    VO2ROD_METHOD("SortGlyphsById", TYP_FontAsset_SortGlyphsById, "System.Void", "", method);
    VO2ROD_METHOD("ReadFontDefinition", TYP_FontAsset_ReadFontDefinition, "System.Void", "", method);
    // The overloads share one managed name and are told apart by the parameter string, which has
    // to match the wrapper's C++ signature.
    VO2ROD_METHOD("ContainsCharacter", ContainsCode, "System.Boolean", "System.Int32", method);
    VO2ROD_METHOD("ContainsCharacter", ContainsChar, "System.Boolean", "System.Char", method);
    VO2ROD_METHOD("ContainsCharacter", ContainsWithFallbacks, "System.Boolean", "System.Int32,System.Boolean", method);
    VO2ROD_METHOD("ContainsCharacters", ContainsText, "System.Boolean", "System.String", method);
    // The trailing & marks a by-reference parameter, matching the pointer to a list pointer in the
    // wrapper.
    VO2ROD_METHOD("ContainsCharacters", ContainsTextListingMissing, "System.Boolean",
                  "System.String,System.Collections.Generic.List`1<System.Char>&", method);
    // Static on the managed side, so the font is listed as an ordinary parameter instead of being
    // the implied instance.
    VO2ROD_METHOD("CharactersAsString", TYP_FontAsset_GetCharactersAsString, "System.String", "Typeset.TYP_FontAsset",
                  shared);
    VO2ROD_METHOD("CharactersAsArray", TYP_FontAsset_GetCharactersAsArray, "System.Int32[]", "Typeset.TYP_FontAsset",
                  shared);
    VO2ROD_METHOD("get_defaultFontAsset", TYP_FontAsset_get_defaultFontAsset, "Typeset.TYP_FontAsset", "",
                  shared | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
