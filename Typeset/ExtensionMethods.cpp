/*
 * Provides the text engine's helpers for turning code arrays into strings, comparing and combining
 * colours, and comparing vectors and rotations to a chosen accuracy. Small local functions do the
 * arithmetic for one channel or component, and the public operations apply them to each part of a
 * value. Named wrappers then give the overloads distinct names for the registration table at the
 * end.
 */
#include "Typeset/ExtensionMethods.h"
#include <algorithm>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

namespace
{
// Returns its argument so that it can wrap an array in the middle of an expression. A null array
// is reported as a null reference before its length is read.
ScriptingArray* Checked(ScriptingArray* array)
{
    if (array == nullptr)
        vo2rod_collections::RaiseNullReference();
    return array;
}

// The cast drops the fraction and does not round, so 64.9 becomes 64. Callers must bring the value
// into 0 to 255 first.
uint8_t Channel(float value)
{
    return static_cast<uint8_t>(value);
}

// Multiplies two channels as fractions of 255: 128 by 128 is about 0.252, or 64.25 in bytes, and
// gives 64. Both fractions are at most 1, so the result needs no clamping.
uint8_t Product(uint8_t a, uint8_t b)
{
    return Channel(a / 255.0f * (b / 255.0f) * 255.0f);
}

// The tint may be above 1 or below 0, hence the clamp before the cast: 200 with tint 2 would be
// 400 and gives 255, and a negative tint gives 0.
uint8_t Scaled(uint8_t c, float tint)
{
    return Channel(std::min(std::max(c / 255.0f * tint * 255.0f, 0.0f), 255.0f));
}

// Compares after scaling and cutting off the fraction. With accuracy 10, 1.23 and 1.27 both become
// 12 and match, while 1.29 and 1.31 become 12 and 13 and differ although they are closer. A larger
// accuracy is stricter.
bool SameMultiple(float a, float b, int32_t accuracy)
{
    return static_cast<int32_t>(a * accuracy) == static_cast<int32_t>(b * accuracy);
}
} // namespace

ScriptingString* ExtensionMethods_ArrayToString(ScriptingArray* chars)
{
    const int32_t length = scripting_array_length32(Checked(chars));
    const uint16_t* units = vo2rod_collections::Elements<uint16_t>(chars);
    // The string ends before the first 0: the units a, b, 0, c give "ab". When there is no 0, find
    // returns the end and the whole array is used.
    const int32_t used = static_cast<int32_t>(std::find(units, units + length, 0) - units);
    return scripting_string_new_utf16(units, static_cast<size_t>(used));
}

ScriptingString* ExtensionMethods_IntToString(ScriptingArray* codes)
{
    return ExtensionMethods_IntToString(codes, 0, scripting_array_length32(Checked(codes)));
}

// The result has exactly length units, and a 0 among the codes does not end it. Places past the
// end of the array are filled with 0: three codes read from start 1 with length 4 give two codes
// and two zeros.
ScriptingString* ExtensionMethods_IntToString(ScriptingArray* codes, int32_t start, int32_t length)
{
    const int32_t count = scripting_array_length32(Checked(codes));
    const int32_t* values = vo2rod_collections::Elements<int32_t>(codes);
    // A negative length is taken as 0 here and skips the loop below, so the result is an empty
    // string.
    std::vector<uint16_t> units(static_cast<size_t>(std::max(length, 0)));
    for (int32_t k = 0; k < length; ++k)
        units[k] = start + k < count ? static_cast<uint16_t>(values[start + k]) : 0;
    return scripting_string_new_utf16(units.data(), units.size());
}

bool ExtensionMethods_Compare(VuruzEngine_Color32 a, VuruzEngine_Color32 b)
{
    return ExtensionMethods_CompareRGB(a, b) && a.a == b.a;
}

bool ExtensionMethods_CompareRGB(VuruzEngine_Color32 a, VuruzEngine_Color32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Float channels are compared exactly, with no tolerance, so colours that differ by a rounding
// error count as different.
bool ExtensionMethods_Compare(VuruzEngine_Color a, VuruzEngine_Color b)
{
    return ExtensionMethods_CompareRGB(a, b) && a.a == b.a;
}

bool ExtensionMethods_CompareRGB(VuruzEngine_Color a, VuruzEngine_Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Alpha is multiplied like the colour channels, so two half-transparent colours give a more
// transparent one.
VuruzEngine_Color32 ExtensionMethods_Multiply(VuruzEngine_Color32 a, VuruzEngine_Color32 b)
{
    return VuruzEngine_Color32{Product(a.r, b.r), Product(a.g, b.g), Product(a.b, b.b), Product(a.a, b.a)};
}

VuruzEngine_Color32 ExtensionMethods_Tint(VuruzEngine_Color32 a, VuruzEngine_Color32 b)
{
    return ExtensionMethods_Multiply(a, b);
}

// The factor applies to alpha too, so a tint below 1 also makes the colour more transparent.
VuruzEngine_Color32 ExtensionMethods_Tint(VuruzEngine_Color32 c, float tint)
{
    return VuruzEngine_Color32{Scaled(c.r, tint), Scaled(c.g, tint), Scaled(c.b, tint), Scaled(c.a, tint)};
}

bool ExtensionMethods_Compare(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b, int32_t accuracy)
{
    return SameMultiple(a.x, b.x, accuracy) && SameMultiple(a.y, b.y, accuracy) && SameMultiple(a.z, b.z, accuracy);
}

// Compares component by component, not by the rotation described: a quaternion and its negation
// stand for the same rotation but generally do not match here.
bool ExtensionMethods_Compare(VuruzEngine_Quaternion a, VuruzEngine_Quaternion b, int32_t accuracy)
{
    return SameMultiple(a.x, b.x, accuracy) && SameMultiple(a.y, b.y, accuracy) && SameMultiple(a.z, b.z, accuracy) &&
           SameMultiple(a.w, b.w, accuracy);
}

namespace
{
// The overloads under names of their own.
ScriptingString* IntToStringAll(ScriptingArray* codes) { return ExtensionMethods_IntToString(codes); }
ScriptingString* IntToStringRange(ScriptingArray* codes, int32_t start, int32_t length)
{
    return ExtensionMethods_IntToString(codes, start, length);
}
bool Compare32(VuruzEngine_Color32 a, VuruzEngine_Color32 b) { return ExtensionMethods_Compare(a, b); }
bool CompareRGB32(VuruzEngine_Color32 a, VuruzEngine_Color32 b) { return ExtensionMethods_CompareRGB(a, b); }
bool CompareColor(VuruzEngine_Color a, VuruzEngine_Color b) { return ExtensionMethods_Compare(a, b); }
bool CompareRGBColor(VuruzEngine_Color a, VuruzEngine_Color b) { return ExtensionMethods_CompareRGB(a, b); }
VuruzEngine_Color32 TintColor(VuruzEngine_Color32 a, VuruzEngine_Color32 b) { return ExtensionMethods_Tint(a, b); }
VuruzEngine_Color32 TintFactor(VuruzEngine_Color32 c, float tint) { return ExtensionMethods_Tint(c, tint); }
bool CompareVector(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b, int32_t accuracy)
{
    return ExtensionMethods_Compare(a, b, accuracy);
}
bool CompareRotation(VuruzEngine_Quaternion a, VuruzEngine_Quaternion b, int32_t accuracy)
{
    return ExtensionMethods_Compare(a, b, accuracy);
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_Typeset_ExtensionMethods, VUZ_TYPESET_IMAGE, "Typeset", "Typeset_ExtensionMethods",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t method = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("ArrayToString", ExtensionMethods_ArrayToString, "System.String", "System.Char[]", method);
    // Entries with the same managed name are told apart by their parameter lists, so each list
    // must fit the wrapper beside it.
    VO2ROD_METHOD("IntToString", IntToStringAll, "System.String", "System.Int32[]", method);
    VO2ROD_METHOD("IntToString", IntToStringRange, "System.String", "System.Int32[],System.Int32,System.Int32", method);
    VO2ROD_METHOD("Compare", Compare32, "System.Boolean", "VuruzEngine.Color32,VuruzEngine.Color32", method);
    VO2ROD_METHOD("CompareRGB", CompareRGB32, "System.Boolean", "VuruzEngine.Color32,VuruzEngine.Color32", method);
    VO2ROD_METHOD("Compare", CompareColor, "System.Boolean", "VuruzEngine.Color,VuruzEngine.Color", method);
    VO2ROD_METHOD("CompareRGB", CompareRGBColor, "System.Boolean", "VuruzEngine.Color,VuruzEngine.Color", method);
    // Multiply has no overloads and is registered directly, without a wrapper.
    VO2ROD_METHOD("Multiply", ExtensionMethods_Multiply, "VuruzEngine.Color32", "VuruzEngine.Color32,VuruzEngine.Color32",
                  method);
    VO2ROD_METHOD("Tint", TintColor, "VuruzEngine.Color32", "VuruzEngine.Color32,VuruzEngine.Color32", method);
    VO2ROD_METHOD("Tint", TintFactor, "VuruzEngine.Color32", "VuruzEngine.Color32,System.Single", method);
    VO2ROD_METHOD("Compare", CompareVector, "System.Boolean", "VuruzEngine.Vector3,VuruzEngine.Vector3,System.Int32",
                  method);
    VO2ROD_METHOD("Compare", CompareRotation, "System.Boolean",
                  "VuruzEngine.Quaternion,VuruzEngine.Quaternion,System.Int32", method);
VO2ROD_CLASS_END()
