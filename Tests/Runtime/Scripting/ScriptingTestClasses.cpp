/*
 * Defines native functions and registers them as the methods of managed classes, so that tests can
 * find a class by image, namespace and name and call a body whose result they know. Each
 * registration block ties a struct from the header to a managed name, a parent and attributes, and
 * pairs C++ functions with a return type and a parameter list written as strings. Those strings
 * must agree with the C++ signatures in order and width. Instance methods receive their object as
 * the first C++ parameter, which the parameter string leaves out.
 */
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
int32_t Calls_Add(int32_t a, int32_t b)
{
    return a + b;
}

bool Calls_IsPositive(int32_t value)
{
    return value > 0;
}

void Calls_Throw(ScriptingString* message)
{
    // The UTF-8 copy is held in a local so that text.c_str() stays valid while the exception
    // object is built from it.
    const std::string text = scripting_string_to_utf8(message);
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "InvalidOperationException", text.c_str()));
}

int32_t Calls_ThrowReturningInt(int32_t)
{
    // No return statement follows because the raise does not come back; the function relies on
    // that, as it has no number to give.
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "no number"));
}

ScriptingString* Calls_Greet(ScriptingString* name)
{
    // The joined string is a temporary that lives until the end of this statement, long enough for
    // the new managed string to be made from it. A name of "Bob" gives "hello Bob".
    return scripting_string_new(("hello " + scripting_string_to_utf8(name)).c_str());
}

// Every argument kind in one call: the digits of the result say which arrived intact.
int64_t Calls_Mixed(bool flag, float half, int64_t big, intptr_t address, uint64_t unsignedBig, int32_t enumValue,
                    ScriptingObject* object, ScriptingArray* array)
{
    // Each argument owns one decimal digit, starting with flag in the lowest, so a fully intact
    // call returns 11111111. If only address arrived wrong, its 1000 would be lacking and the
    // result would be 11110111.
    int64_t result = 0;
    result += flag ? 1 : 0;
    // An exact comparison is right here because 0.5 has an exact binary form; a value such as 0.1
    // would not suit this test as well.
    result += half == 0.5f ? 10 : 0;
    // Bit 40 lies above the low 32 bits, so an argument cut to 32 bits would arrive as 0 and lose
    // its digit.
    result += big == (int64_t(1) << 40) ? 100 : 0;
    result += address == 0x1234 ? 1000 : 0;
    // All 64 bits are set, so losing either half of the value shows up.
    result += unsignedBig == ~uint64_t(0) ? 10000 : 0;
    result += enumValue == 7 ? 100000 : 0;
    result += object != nullptr ? 1000000 : 0;
    // The null test comes first so that the length is asked only of a real array. A null array and
    // one of the wrong length both leave the digit at 0.
    result += array != nullptr && scripting_array_length(array) == 3 ? 10000000 : 0;
    return result;
}

int32_t Calls_Sum12(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h, int32_t i,
                    int32_t j, int32_t k, int32_t l)
{
    // Twelve integers are more than the common 64-bit calling conventions pass in registers, so
    // the last ones travel on the stack. The arguments 1 to 12 give 78; a sum cannot show two
    // arguments that changed places.
    return a + b + c + d + e + f + g + h + i + j + k + l;
}

// The result goes back through the pointer, so out must point at writable storage. A value of 5
// stores 15.
void Calls_WriteOut(int32_t value, int32_t* out)
{
    *out = value * 3;
}

// Internal-call style failures: the native side raises into the managed caller.
void Calls_RaiseArgument(ScriptingString* text)
{
    RaiseArgumentException("bad %s", scripting_string_to_utf8(text).c_str());
}

void Calls_RaiseNull()
{
    RaiseNullReferenceException();
}

// A log message posted while this managed method runs.
void Calls_LogFromManaged(ScriptingString* text, int32_t mode)
{
    // The file name and the number 77 are fixed values handed to the log, not the position of this
    // call, so they stay the same when this file is edited. The mode goes through unchanged.
    DebugStringToFile(scripting_string_to_utf8(text).c_str(), "Native/Source.cpp", 77, mode);
}

void Fragile_ctor(ScriptingTests_Fragile* self)
{
    // The count goes up before the throw, so a failed construction still leaves its mark in the
    // object. From 0, the first run reaches 1 and throws; a second run on the same object reaches
    // 2 and returns.
    self->constructed += 1;
    if (self->constructed % 2 == 1)
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "InvalidOperationException", "fragile"));
}

int32_t Counter_Add(ScriptingTests_Counter* self, int32_t amount)
{
    // The total lives in the object, so calls build on each other: from 0, adding 5 and then 3
    // returns 5 and then 8.
    self->total += amount;
    return self->total;
}

int32_t Pair_Sum(ScriptingTests_Pair* self)
{
    // The struct has no object header, so self must point straight at the two integers and not at
    // the start of a boxed object.
    return self->first + self->second;
}

int32_t Base_Pick(ScriptingTests_Base*, int32_t)
{
    // The Pick and Only functions return 1, 2 and 3 and ignore their arguments, so the number
    // alone tells which one a method search found.
    return 1;
}

int32_t Derived_Pick(ScriptingTests_Derived*, int32_t, int32_t)
{
    return 2;
}

int32_t Derived_Only(ScriptingTests_Derived*)
{
    return 3;
}
} // namespace

// Abstract together with sealed is how a C# static class appears in metadata: it can be neither
// instantiated nor derived from. The methods of this block are registered as static to match.
VO2ROD_CLASS_BEGIN(ScriptingTests_Calls, VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Calls", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("Add", Calls_Add, "System.Int32", "System.Int32,System.Int32", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("IsPositive", Calls_IsPositive, "System.Boolean", "System.Int32", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Throw", Calls_Throw, "System.Void", "System.String", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("ThrowReturningInt", Calls_ThrowReturningInt, "System.Int32", "System.Int32",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Greet", Calls_Greet, "System.String", "System.String", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Mixed", Calls_Mixed, "System.Int64",
                  "System.Boolean,System.Single,System.Int64,System.IntPtr,System.UInt64,System.Int32,System.Object,"
                  "System.Int32[]",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Sum12", Calls_Sum12, "System.Int32",
                  "System.Int32,System.Int32,System.Int32,System.Int32,System.Int32,System.Int32,System.Int32,"
                  "System.Int32,System.Int32,System.Int32,System.Int32,System.Int32",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("RaiseArgument", Calls_RaiseArgument, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("RaiseNull", Calls_RaiseNull, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogFromManaged", Calls_LogFromManaged, "System.Void", "System.String,System.Int32",
                  kMethodAttrPublic | kMethodAttrStatic);
    // The out parameter is written as a by-reference type, which matches the int32_t pointer in
    // Calls_WriteOut.
    VO2ROD_METHOD("WriteOut", Calls_WriteOut, "System.Void", "System.Int32,out System.Int32&",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptingTests_Counter, VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Counter",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(total, "System.Int32", kFieldAttrPublic);
    // Without the static flag the call needs a receiver, which arrives as self; the string
    // therefore names only amount.
    VO2ROD_METHOD("Add", Counter_Add, "System.Int32", "System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(ScriptingTests_Pair, VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Pair", kTypeAttrPublic)
    VO2ROD_FIELD(first, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(second, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("Sum", Pair_Sum, "System.Int32", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptingTests_ProfilerMarker, VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "ProfilerMarker",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptingTests_ProfilerMarker_AutoScope, VUZ_SCRIPTING_TEST_IMAGE, "", "AutoScope",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(ScriptingTests_ProfilerMarker));
// The declaring type set above nests the class, which is why its own namespace is empty: it is
// reached through the namespace of ProfilerMarker.
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptingTests_Base, VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Base", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Pick", Base_Pick, "System.Int32", "System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptingTests_Derived, VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Derived",
                   VO2ROD_DEF(ScriptingTests_Base), kTypeAttrPublic)
    VO2ROD_METHOD("Pick", Derived_Pick, "System.Int32", "System.Int32,System.Int32", kMethodAttrPublic);
    // Base has no method of this name, and MostDerived registers none at all, so finding Only from
    // MostDerived takes one step up to the parent.
    VO2ROD_METHOD("Only", Derived_Only, "System.Int32", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptingTests_MostDerived, VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "MostDerived",
                   VO2ROD_DEF(ScriptingTests_Derived), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptingTests_OnlyInMarked, VUZ_MARKED_TEST_IMAGE, "ScriptingTests", "OnlyInMarked",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptingTests_OnlyInUnmarked, VUZ_UNMARKED_TEST_IMAGE, "ScriptingTests", "OnlyInUnmarked",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptingTests_Fragile, VUZ_SCRIPTING_TEST_IMAGE, "ScriptingTests", "Fragile",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(constructed, "System.Int32", kFieldAttrPublic);
    // The runtime knows an instance constructor by the name .ctor and the special-name flag, so
    // both are needed here.
    VO2ROD_METHOD(".ctor", Fragile_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
