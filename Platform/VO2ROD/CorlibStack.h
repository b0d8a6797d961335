#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibCollections.h"

// System.Collections.Stack: objects, last in first out. The array grows by doubling and never
// holds fewer than 10 slots; its unused slots are null.
struct System_Collections_Stack
{
    ScriptingObject header;
    ScriptingArray* _array; // object[]
    int32_t _size;
    int32_t _version;
};
VO2ROD_DECLARE_CLASS(System_Collections_Stack);

// Room for 10.
void Stack_ctor(System_Collections_Stack* self);
// A capacity below 10 gives 10; a negative one raises ArgumentOutOfRangeException.
void Stack_ctor_capacity(System_Collections_Stack* self, int32_t initialCapacity);
System_Collections_Stack* Stack_New();
int32_t Stack_get_Count(System_Collections_Stack* self);
void Stack_Push(System_Collections_Stack* self, ScriptingObject* item);
// Both raise InvalidOperationException on an empty stack.
ScriptingObject* Stack_Pop(System_Collections_Stack* self);
ScriptingObject* Stack_Peek(System_Collections_Stack* self);
bool Stack_Contains(System_Collections_Stack* self, ScriptingObject* item);
void Stack_Clear(System_Collections_Stack* self);
