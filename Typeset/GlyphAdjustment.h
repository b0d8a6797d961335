#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// Typeset.GlyphAdjustment: the placement and advance changes kerning makes to one glyph of a pair.
struct Typeset_GlyphAdjustment
{
    float xPlacement;
    float yPlacement;
    float xAdvance;
    float yAdvance;
};
VO2ROD_DECLARE_CLASS(Typeset_GlyphAdjustment);

Typeset_GlyphAdjustment GlyphAdjustment_op_Addition(Typeset_GlyphAdjustment a, Typeset_GlyphAdjustment b);
