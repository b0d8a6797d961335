#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibStringBuilder.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/Text.h"

// How a text object's input becomes its character buffer: UTF-32 codes ending in 0, with escapes,
// surrogate pairs, the line-break tag and style tags already resolved. Every other tag is left for
// the tag parser.

// Converts the current input by its source, then sizes the arrays for it.
void TYP_Text_ParseInputText(Typeset_TYP_Text* self);
// The text property's (or the loaded text's) conversion; escapes only for loaded text.
void TYP_Text_StringToCharArray(Typeset_TYP_Text* self, ScriptingString* sourceText, ScriptingArray** charBuffer);
void TYP_Text_StringBuilderToCharArray(Typeset_TYP_Text* self, System_Text_StringBuilder* sourceText,
                                       ScriptingArray** charBuffer);
// The format buffer of the numeric SetText, up to its used length.
void TYP_Text_SetTextArrayToCharArray(Typeset_TYP_Text* self, ScriptingArray* sourceText, ScriptingArray** charBuffer);

// Convert at once; the next regeneration only sizes. The text property keeps its value.
void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* text);
void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* text, bool syncTextInputBox);
void TYP_Text_SetText(Typeset_TYP_Text* self, System_Text_StringBuilder* text);
// "{0}", "{1}", "{2}" take a, b, c and "{n:d}" sets d decimals for this and later placeholders.
// The formatted text stops at 255 units; a value missing from the call prints as 255.
void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* format, float arg0);
void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* format, float arg0, float arg1);
void TYP_Text_SetText(Typeset_TYP_Text* self, ScriptingString* format, float arg0, float arg1, float arg2);

// char[] and int[] inputs: control escapes only (\n, \r, \t), tags whatever richText says.
void TYP_Text_SetCharArray(Typeset_TYP_Text* self, ScriptingArray* sourceText);
void TYP_Text_SetCharArray(Typeset_TYP_Text* self, ScriptingArray* sourceText, int32_t start, int32_t length);
void TYP_Text_SetCharArrayCodes(Typeset_TYP_Text* self, ScriptingArray* sourceText, int32_t start, int32_t length);

// The members above in the text object's class record.
void DescribeTextInputParsingMembers(ClassBuilder& builder);
