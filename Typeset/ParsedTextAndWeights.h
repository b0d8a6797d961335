#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

class ClassBuilder;
struct Typeset_TYP_Text;
struct Typeset_TYP_FontAsset;

// The text as the last layout placed it: no tags, case styles applied, a sprite as its stored code.
// Empty before the first layout.
ScriptingString* TYP_Text_GetParsedText(Typeset_TYP_Text* self);
// The current font's typeface for the weight (entry weight / 100), italic when the current style or
// fontStyle is; null for a weight outside 0 to 999, which has no entry.
Typeset_TYP_FontAsset* TYP_Text_GetFontAssetForWeight(Typeset_TYP_Text* self, int32_t weight);

// The members above in the text object's class record.
void DescribeParsedTextMembers(ClassBuilder& builder);
