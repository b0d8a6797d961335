#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"

struct Typeset_TYP_FontAsset;

// Typeset.TYP_FontWeights: the typefaces of one weight (index weight / 100 of a font's table).
struct Typeset_TYP_FontWeights
{
    Typeset_TYP_FontAsset* regularTypeface;
    Typeset_TYP_FontAsset* italicTypeface;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_FontWeights);
