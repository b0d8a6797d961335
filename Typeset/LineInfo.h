/*
 * Plain value record of one line's counts, character indexes, measurements and extents, shared by
 * native code and the managed type registered for it.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/Extents.h"

// Typeset.TYP_LineInfo: one laid-out line.
struct Typeset_TYP_LineInfo
{
    int32_t controlCharacterCount; // no-break spaces, also counted as spaces
    int32_t characterCount;
    int32_t visibleCharacterCount;
    int32_t spaceCount;
    int32_t wordCount;
    int32_t firstCharacterIndex;
    int32_t firstVisibleCharacterIndex;
    int32_t lastCharacterIndex;
    int32_t lastVisibleCharacterIndex;
    float length;
    float lineHeight;
    float ascender;
    float baseline;
    float descender;
    float maxAdvance;
    float width;
    float marginLeft;
    float marginRight;
    int32_t alignment;
    Typeset_Extents lineExtents;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_LineInfo);
// Mapped as the struct itself and not as a pointer, unlike the class types, because this is a
// value type without an object header.
VO2ROD_MANAGED_TYPE(Typeset_TYP_LineInfo, "Typeset.TYP_LineInfo", Typeset_TYP_LineInfo);
