#pragma once
#include <cstdint>
#include <string>
#include "Platform/VO2ROD/ManagedObjects.h"

// System.String. All comparisons are ordinal; indices are UTF-16 units.

ScriptingString* StringFromUTF16(const std::u16string& text);
std::u16string StringToUTF16(ScriptingString* string); // null gives an empty text
ScriptingString* StringEmpty();

bool StringEquals(ScriptingString* a, ScriptingString* b);
int32_t StringHash(ScriptingString* string);
int32_t String_CompareOrdinal(ScriptingString* a, ScriptingString* b);
bool String_IsNullOrEmpty(ScriptingString* string);
int32_t String_get_Length(ScriptingString* self);
uint16_t String_get_Chars(ScriptingString* self, int32_t index);

ScriptingString* String_Concat2(ScriptingString* a, ScriptingString* b);
ScriptingString* String_Concat3(ScriptingString* a, ScriptingString* b, ScriptingString* c);
ScriptingString* String_ConcatObjects(ScriptingObject* a, ScriptingObject* b);
ScriptingString* String_ConcatArray(ScriptingArray* strings);
ScriptingString* String_Join(ScriptingString* separator, ScriptingArray* strings);

ScriptingString* String_Substring(ScriptingString* self, int32_t start);
ScriptingString* String_Substring2(ScriptingString* self, int32_t start, int32_t length);
int32_t String_IndexOfChar(ScriptingString* self, uint16_t value);
int32_t String_IndexOfCharFrom(ScriptingString* self, uint16_t value, int32_t start);
int32_t String_IndexOf(ScriptingString* self, ScriptingString* value);
int32_t String_IndexOfFrom(ScriptingString* self, ScriptingString* value, int32_t start);
int32_t String_LastIndexOfChar(ScriptingString* self, uint16_t value);
bool String_Contains(ScriptingString* self, ScriptingString* value);
bool String_StartsWith(ScriptingString* self, ScriptingString* value);
bool String_EndsWith(ScriptingString* self, ScriptingString* value);
ScriptingString* String_Replace(ScriptingString* self, ScriptingString* oldValue, ScriptingString* newValue);
ScriptingString* String_ReplaceChar(ScriptingString* self, uint16_t oldChar, uint16_t newChar);
// separators is a char[] (null or empty: white space); options 1 removes empty entries.
ScriptingArray* String_Split(ScriptingString* self, ScriptingArray* separators, int32_t options);
ScriptingString* String_Trim(ScriptingString* self);
ScriptingString* String_TrimChars(ScriptingString* self, ScriptingArray* trimChars);
ScriptingString* String_TrimStart(ScriptingString* self, ScriptingArray* trimChars);
ScriptingString* String_TrimEnd(ScriptingString* self, ScriptingArray* trimChars);
ScriptingString* String_ToUpperInvariant(ScriptingString* self);
ScriptingString* String_ToLowerInvariant(ScriptingString* self);

// Composite formatting: "{index[,alignment][:format]}", "{{" and "}}" for braces. args is an object[].
ScriptingString* String_Format(ScriptingString* format, ScriptingArray* args);
ScriptingString* String_Format1(ScriptingString* format, ScriptingObject* arg0);
ScriptingString* String_Format2(ScriptingString* format, ScriptingObject* arg0, ScriptingObject* arg1);
ScriptingString* String_Format3(ScriptingString* format, ScriptingObject* arg0, ScriptingObject* arg1,
                                ScriptingObject* arg2);
// Appends the formatted text; the object arguments are count pointers.
void AppendComposite(std::u16string& out, ScriptingString* format, ScriptingObject* const* args, size_t count);
// The text of one argument under a format item's format: strings as they are, primitives and enums
// by their format, other objects through ToString.
void AppendFormattedArgument(std::u16string& out, ScriptingObject* argument, const std::u16string& format);

bool IsWhiteSpaceUnit(uint16_t unit);
std::u16string ASCIIToUTF16(const std::string& text);
