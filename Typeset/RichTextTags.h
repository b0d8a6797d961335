#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/Text.h"

// The rich-text tag parser of the layout passes. Called at each "<" of the character buffer (an
// int[] of codes) with start just after it. True: the tag was applied and end is its ">". False:
// the "<" is text; effects applied before a late failure stay applied.
bool TYP_Text_ValidateHtmlTag(Typeset_TYP_Text* self, ScriptingArray* chars, int32_t startIndex, int32_t* endIndex);

// The managed forms of the value conversions over a char[].
float TYP_Text_ConvertToFloat(Typeset_TYP_Text* self, ScriptingArray* chars, int32_t startIndex, int32_t length);
float TYP_Text_ConvertToFloat(Typeset_TYP_Text* self, ScriptingArray* chars, int32_t startIndex, int32_t length,
                              int32_t* lastIndex);
// -1 when the list has more numbers than the parameter array holds.
int32_t TYP_Text_GetAttributeParameters(Typeset_TYP_Text* self, ScriptingArray* chars, int32_t startIndex,
                                        int32_t length, ScriptingArray** parameters);
int32_t TYP_Text_HexToInt(Typeset_TYP_Text* self, uint16_t hex);
VuruzEngine_Color32 TYP_Text_HexCharsToColor(Typeset_TYP_Text* self, ScriptingArray* hexChars, int32_t tagCount);
VuruzEngine_Color32 TYP_Text_HexCharsToColor(Typeset_TYP_Text* self, ScriptingArray* hexChars, int32_t startIndex,
                                             int32_t length);

// The members above in the text object's class record.
void DescribeRichTextTagMembers(ClassBuilder& builder);
