#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/GlyphAdjustment.h"

// Typeset.KerningPairRecord: the adjustments of the two glyphs of one pair, and the single advance offset
// older assets stored instead.
struct Typeset_KerningPairRecord
{
    ScriptingObject header;
    uint32_t m_FirstGlyph;
    Typeset_GlyphAdjustment m_FirstGlyphAdjustments;
    uint32_t m_SecondGlyph;
    Typeset_GlyphAdjustment m_SecondGlyphAdjustments;
    float xOffset;
};
VO2ROD_DECLARE_CLASS(Typeset_KerningPairRecord);
VO2ROD_MANAGED_TYPE(Typeset_KerningPairRecord*, "Typeset.KerningPairRecord", Typeset_KerningPairRecord);

Typeset_KerningPairRecord* KerningPairRecord_New();
Typeset_KerningPairRecord* KerningPairRecord_New(uint32_t first, uint32_t second, float offset);
Typeset_KerningPairRecord* KerningPairRecord_New(uint32_t first, Typeset_GlyphAdjustment firstAdjustments,
                                                 uint32_t second, Typeset_GlyphAdjustment secondAdjustments);
// Moves the legacy offset into the first glyph's advance.
void KerningPairRecord_ConvertLegacyOffset(Typeset_KerningPairRecord* self);
