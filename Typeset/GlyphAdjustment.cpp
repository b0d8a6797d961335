/*
 * Adds two glyph adjustments field by field and registers the type with its addition operator for
 * managed code.
 */
#include "Typeset/GlyphAdjustment.h"
#include "Typeset/TypesetImage.h"

// Both operands are copies and stay unchanged. Placements (1, 0) and (2, -1) with advances (3, 0)
// and (-1, 0) give placement (3, -1) and advance (2, 0).
Typeset_GlyphAdjustment GlyphAdjustment_op_Addition(Typeset_GlyphAdjustment a, Typeset_GlyphAdjustment b)
{
    return Typeset_GlyphAdjustment{a.xPlacement + b.xPlacement, a.yPlacement + b.yPlacement, a.xAdvance + b.xAdvance,
                                   a.yAdvance + b.yAdvance};
}

VO2ROD_VALUETYPE_BEGIN(Typeset_GlyphAdjustment, VUZ_TYPESET_IMAGE, "Typeset", "GlyphAdjustment",
                       kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(xPlacement, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(yPlacement, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(xAdvance, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(yAdvance, "System.Single", kFieldAttrPublic);
    VO2ROD_METHOD("op_Addition", GlyphAdjustment_op_Addition, "Typeset.GlyphAdjustment",
                  "Typeset.GlyphAdjustment,Typeset.GlyphAdjustment",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
