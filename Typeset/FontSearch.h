#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "Typeset/FontAsset.h"

// Typeset.TYP_FontSearch: the glyph search over a font and its fallbacks, depth first in list
// order. Fallbacks already visited in the current search are skipped, which ends cycles. Main thread
// only: the visited list is shared.
struct Typeset_TYP_FontSearch_StaticFields
{
    ManagedList<int32_t>* visitedFontIds;
};

// The font that holds the code and its glyph, or null (glyph null).
Typeset_TYP_FontAsset* TYP_FontSearch_FindGlyph(Typeset_TYP_FontAsset* font, int32_t code, Typeset_TYP_FontGlyph** glyph);
// Each font of the list in order, keeping what the previous search visited.
Typeset_TYP_FontAsset* TYP_FontSearch_FindGlyphInList(ManagedList<Typeset_TYP_FontAsset*>* fonts, int32_t code,
                                                      Typeset_TYP_FontGlyph** glyph);
ManagedList<int32_t>* TYP_FontSearch_VisitedFontIds();
