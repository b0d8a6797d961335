#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// Typeset.TYP_FontStyleStack: how deep each nestable style's tags are open. Byte counters: a 256th
// opening wraps to 0. The case and small-caps bits do not nest and keep their bytes at 0.
struct Typeset_TYP_FontStyleStack
{
    uint8_t bold;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikethrough;
    uint8_t highlight;
    uint8_t superscript;
    uint8_t subscript;
    uint8_t uppercase;
    uint8_t lowercase;
    uint8_t smallcaps;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_FontStyleStack);

void TYP_FontStyleStack_Clear(Typeset_TYP_FontStyleStack* self);
// The style's new count; a flag that does not nest changes nothing and gives 0.
uint8_t TYP_FontStyleStack_Add(Typeset_TYP_FontStyleStack* self, int32_t style);
// Never below 0.
uint8_t TYP_FontStyleStack_Remove(Typeset_TYP_FontStyleStack* self, int32_t style);
