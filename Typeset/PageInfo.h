#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// Typeset.TYP_PageInfo: the characters and vertical extent of one page.
struct Typeset_TYP_PageInfo
{
    int32_t firstCharacterIndex;
    int32_t lastCharacterIndex;
    float ascender;
    float baseLine; // not written by the layout
    float descender;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_PageInfo);
VO2ROD_MANAGED_TYPE(Typeset_TYP_PageInfo, "Typeset.TYP_PageInfo", Typeset_TYP_PageInfo);
