#pragma once
#include <cstdint>
#include "Typeset/Text.h"

struct Typeset_TYP_FontAsset;

// A concrete text for the layout pass: its sizing gives every code its glyph in the text's one font (a
// code the font lacks takes the space's glyph) and sprite tags their sprite, all against material 0;
// its rectangle has the top left corner at the origin; it counts the masking and mesh-clearing calls
// the pass makes, and a forced update regenerates it. Used as a component on a canvas object, or
// detached (no engine object: nothing is uploaded, render mode 0). Needs the text image's runtime.
struct TypesetFixtures_LayoutText
{
    Typeset_TYP_Text base;
    float rectWidth;
    float rectHeight;
    float verticalScale;
    int32_t maskingOn;
    int32_t maskingOff;
    int32_t clears;
};
VO2ROD_DECLARE_CLASS(TypesetFixtures_LayoutText);

// Orthographic, size 10, word wrapping, no margins, the box width x height, a text info and a mesh
// for material 0; the font's tables are built and its special glyphs cached.
void PrepareLayoutText(Typeset_TYP_Text* text, Typeset_TYP_FontAsset* font, float width, float height);
// Kept alive by a strong handle.
Typeset_TYP_Text* NewDetachedLayoutText(Typeset_TYP_FontAsset* font, float width, float height);
// Parses when asked, resets the auto-size search as a regeneration does, and lays the text out.
void RegenerateLayoutText(Typeset_TYP_Text* text);
// The text as the text property, then a regeneration.
void LayOutText(Typeset_TYP_Text* text, const char16_t* content, int32_t length);
