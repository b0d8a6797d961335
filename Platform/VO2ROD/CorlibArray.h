#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ManagedObjects.h"

struct ScriptingClass;

// System.Array. Ranges are checked in 64 bits, so index + length never wraps.
int32_t Array_get_Length(ScriptingArray* self);
int32_t Array_get_Rank(ScriptingArray* self);
void Array_Clear(ScriptingArray* array, int32_t index, int32_t length);
void Array_Copy(ScriptingArray* source, ScriptingArray* destination, int32_t length);
void Array_CopyRange(ScriptingArray* source, int32_t sourceIndex, ScriptingArray* destination,
                     int32_t destinationIndex, int32_t length);
// Array.Resize<T>: the element class stands for T, used when the array is null.
void ArrayResize(ScriptingArray** array, ScriptingClass* elementClass, int32_t newSize);
