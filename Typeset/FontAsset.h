#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Typeset/Asset.h"
#include "Typeset/FaceMetrics.h"
#include "Typeset/FontAssetGenerationSettings.h"
#include "Typeset/FontGlyph.h"
#include "Typeset/FontWeights.h"
#include "Typeset/KerningTable.h"

struct VuruzEngine_Texture2D;

typedef ManagedDictionary<int32_t, Typeset_TYP_FontGlyph*> TYP_GlyphDictionary;
typedef ManagedDictionary<int32_t, Typeset_KerningPairRecord*> TYP_KerningDictionary;

// Typeset.TYP_FontAsset: a face's metrics and pre-rendered glyphs, its kerning, fallbacks and weight
// typefaces. The look-up tables are built from the stored lists on first use, never stored.
struct Typeset_TYP_FontAsset
{
    Typeset_TYP_Asset base;
    int32_t assetVersion;
    Typeset_TYP_FaceMetrics* faceInfo;
    VuruzEngine_Texture2D* atlas;
    ManagedList<Typeset_TYP_FontGlyph*>* glyphList;
    TYP_GlyphDictionary* characterDictionary;
    TYP_KerningDictionary* kerningDictionary;
    Typeset_KerningTable* kerningTable;
    ScriptingObject* sourceFont;
    ManagedList<Typeset_TYP_FontAsset*>* fallbackFontAssets;
    Typeset_FontAssetGenerationSettings generationSettings;
    ScriptingArray* fontWeights; // TYP_FontWeights[10]
    ScriptingArray* characterSet; // int[]
    float normalStyle;
    float normalSpacingOffset;
    float boldStyle;
    float boldSpacing;
    uint8_t italicStyle;
    uint8_t tabSize;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_FontAsset);
VO2ROD_MANAGED_TYPE(Typeset_TYP_FontAsset*, "Typeset.TYP_FontAsset", Typeset_TYP_FontAsset);

struct Typeset_TYP_FontAsset_StaticFields
{
    Typeset_TYP_FontAsset* s_DefaultFontAsset;
};

Typeset_TYP_FontAsset* TYP_FontAsset_New();
// Builds the glyph and kerning tables and derives the metrics still 0; nothing without face metrics.
void TYP_FontAsset_ReadFontDefinition(Typeset_TYP_FontAsset* self);
// Built on first use; null without face metrics.
TYP_GlyphDictionary* TYP_FontAsset_get_characterDictionary(Typeset_TYP_FontAsset* self);
// Records copied with scale 1, then ordered by id.
void TYP_FontAsset_SetGlyphs(Typeset_TYP_FontAsset* self, const Typeset_TYP_FontGlyph* const* glyphs, int32_t count);
void TYP_FontAsset_SortGlyphsById(Typeset_TYP_FontAsset* self);
// Membership only; the table is not built here.
bool TYP_FontAsset_ContainsCharacter(Typeset_TYP_FontAsset* self, int32_t code);
// Builds the table when needed and, with the flag, tries the own fallbacks, then the settings'
// fallbacks and default font. Ends on fallback cycles.
bool TYP_FontAsset_ContainsCharacter(Typeset_TYP_FontAsset* self, int32_t code, bool searchFallbacks);
bool TYP_FontAsset_ContainsCharacters(Typeset_TYP_FontAsset* self, ScriptingString* text);
// The list receives every unit that is not a key (null when there is no table).
bool TYP_FontAsset_ContainsCharacters(Typeset_TYP_FontAsset* self, ScriptingString* text,
                                      ManagedList<System_Char>** missing);
ScriptingString* TYP_FontAsset_GetCharactersAsString(Typeset_TYP_FontAsset* font);
ScriptingArray* TYP_FontAsset_GetCharactersAsArray(Typeset_TYP_FontAsset* font);
// Loaded once from the resources and cached.
Typeset_TYP_FontAsset* TYP_FontAsset_get_defaultFontAsset();
void TYP_FontAsset_ResetForTests();
