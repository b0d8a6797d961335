/*
 * Gives the managed string builder its native layout and declares the calls that create, edit and
 * read it. One call allocates a builder, while the ctor forms set up an object that already
 * exists. The editing calls hand back a builder pointer, so native code can chain them, and the
 * text leaves as a managed string through the last call.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// System.Text.StringBuilder: one char[] that grows by doubling, and the units used of it.
struct System_Text_StringBuilder
{
    // The header must stay first, so that a pointer to the builder is also a pointer to its object
    // header.
    ScriptingObject header;
    ScriptingArray* m_ChunkChars; // char[]
    // Counts UTF-16 units, not characters: a character outside the basic plane, such as an emoji,
    // adds 2. The array may be longer than this, so its own length must not be taken for the
    // text's.
    int32_t m_ChunkLength;
    int32_t m_MaxCapacity;
};
VO2ROD_DECLARE_CLASS(System_Text_StringBuilder);

System_Text_StringBuilder* StringBuilder_New(int32_t capacity = 16);
void StringBuilder_ctor(System_Text_StringBuilder* self);
void StringBuilder_ctor_capacity(System_Text_StringBuilder* self, int32_t capacity);
void StringBuilder_ctor_string(System_Text_StringBuilder* self, ScriptingString* value);
System_Text_StringBuilder* StringBuilder_Append(System_Text_StringBuilder* self, ScriptingString* value);
System_Text_StringBuilder* StringBuilder_AppendChar(System_Text_StringBuilder* self, uint16_t value);
System_Text_StringBuilder* StringBuilder_AppendUnits(System_Text_StringBuilder* self, const uint16_t* units, size_t count);
System_Text_StringBuilder* StringBuilder_AppendInt32(System_Text_StringBuilder* self, int32_t value);
System_Text_StringBuilder* StringBuilder_AppendObject(System_Text_StringBuilder* self, ScriptingObject* value);
System_Text_StringBuilder* StringBuilder_AppendLine(System_Text_StringBuilder* self);
System_Text_StringBuilder* StringBuilder_AppendLineString(System_Text_StringBuilder* self, ScriptingString* value);
System_Text_StringBuilder* StringBuilder_AppendFormat(System_Text_StringBuilder* self, ScriptingString* format,
                                                      ScriptingArray* args);
System_Text_StringBuilder* StringBuilder_Insert(System_Text_StringBuilder* self, int32_t index, ScriptingString* value);
System_Text_StringBuilder* StringBuilder_Remove(System_Text_StringBuilder* self, int32_t start, int32_t length);
System_Text_StringBuilder* StringBuilder_Clear(System_Text_StringBuilder* self);
int32_t StringBuilder_get_Length(System_Text_StringBuilder* self);
void StringBuilder_set_Length(System_Text_StringBuilder* self, int32_t length);
uint16_t StringBuilder_get_Chars(System_Text_StringBuilder* self, int32_t index);
ScriptingString* StringBuilder_ToString(System_Text_StringBuilder* self);
