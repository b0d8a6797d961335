#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/TextElement.h"

// Typeset.TYP_FontGlyph: one glyph of a font asset's atlas; a text element with nothing of its own.
struct Typeset_TYP_FontGlyph
{
    Typeset_TYP_TextElement base;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_FontGlyph);
VO2ROD_MANAGED_TYPE(Typeset_TYP_FontGlyph*, "Typeset.TYP_FontGlyph", Typeset_TYP_FontGlyph);

Typeset_TYP_FontGlyph* TYP_FontGlyph_New();
// All nine fields, the id included.
Typeset_TYP_FontGlyph* TYP_FontGlyph_Clone(const Typeset_TYP_FontGlyph* self);
