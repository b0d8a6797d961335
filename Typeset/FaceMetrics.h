#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// Typeset.TYP_FaceMetrics: the metrics of the face a font asset's atlas was sampled from, in atlas
// pixels at pointSize.
struct Typeset_TYP_FaceMetrics
{
    ScriptingObject header;
    ScriptingString* familyName;
    float pointSize;
    float scale;
    int32_t characterCount;
    float lineHeight;
    float baseline;
    float ascender;
    float capHeight;
    float descender;
    float centerLine;
    float superscriptOffset;
    float subscriptOffset;
    float subSize;
    float underlineOffset;
    float underlineThickness;
    float strikethroughOffset;
    float strikethroughThickness;
    float tabWidth;
    float atlasPadding;
    float atlasWidth;
    float atlasHeight;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_FaceMetrics);

Typeset_TYP_FaceMetrics* TYP_FaceMetrics_New();
