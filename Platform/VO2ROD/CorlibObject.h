#pragma once
#include <cstdint>
#include <string>
#include "Platform/VO2ROD/CorlibTypes.h"

#ifndef VO2ROD_CORLIB
#define VO2ROD_CORLIB "mscorlib.dll"
#endif

class ClassBuilder;

// System.Object's virtual methods and the value-type overrides, callable from C++ managed code.
// The Virtual* helpers dispatch through the object's method table, as a callvirt does.
bool Object_Equals(System_Object* self, ScriptingObject* other);
int32_t Object_GetHashCode(System_Object* self);
ScriptingString* Object_ToString(System_Object* self);
bool Object_ReferenceEquals(ScriptingObject* a, ScriptingObject* b);

bool VirtualEquals(ScriptingObject* self, ScriptingObject* other);
int32_t VirtualGetHashCode(ScriptingObject* self);
ScriptingString* VirtualToString(ScriptingObject* self);
// Object.Equals(a, b): null-safe, then the virtual Equals.
bool ObjectStaticEquals(ScriptingObject* a, ScriptingObject* b);

// Text of a boxed primitive or enum under a managed numeric format ("X8", "D3", "F2", "N0", "G", "E")
// with the invariant culture; false when the object is neither. A bad format raises FormatException.
bool FormatBoxedPrimitive(ScriptingObject* boxed, const std::u16string& format, std::u16string& out);
// The value of a boxed integral or enum, widened; false for other objects.
bool BoxedIntegralValue(ScriptingObject* boxed, int64_t& value, bool& isUnsigned);

// Hash of a float or double where every NaN and both zeros hash alike.
int32_t SingleHash(float value);
int32_t DoubleHash(double value);

// To nearest, ties to even, whatever the thread's rounding mode (Math.Round, Convert).
double RoundToEven(double value);
// Math.Log(a, newBase), for managed code that calls it directly.
double MathLogBase(double value, double newBase);

// Member lists added to the records of CorlibClasses.cpp.
template <typename S>
void DescribePrimitiveMethods(ClassBuilder& builder); // instantiated for the primitive structs
void DescribeObjectMethods(ClassBuilder& builder);
void DescribeValueTypeMethods(ClassBuilder& builder);
void DescribeEnumMethods(ClassBuilder& builder);
void DescribeStringMethods(ClassBuilder& builder);
void DescribeArrayMethods(ClassBuilder& builder);
void DescribeAttributeMethods(ClassBuilder& builder);
