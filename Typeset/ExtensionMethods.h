#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// Typeset.Typeset_ExtensionMethods: code-array conversions and colour and vector helpers of the
// property setters and the vertex passes. A null array raises NullReferenceException.
struct Typeset_Typeset_ExtensionMethods
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(Typeset_Typeset_ExtensionMethods);

// The UTF-16 units before the first 0, or all of them.
ScriptingString* ExtensionMethods_ArrayToString(ScriptingArray* chars);
// One unit per code (its low 16 bits).
ScriptingString* ExtensionMethods_IntToString(ScriptingArray* codes);
// length units; positions past the array give 0.
ScriptingString* ExtensionMethods_IntToString(ScriptingArray* codes, int32_t start, int32_t length);

bool ExtensionMethods_Compare(VuruzEngine_Color32 a, VuruzEngine_Color32 b);
bool ExtensionMethods_CompareRGB(VuruzEngine_Color32 a, VuruzEngine_Color32 b);
bool ExtensionMethods_Compare(VuruzEngine_Color a, VuruzEngine_Color b);
bool ExtensionMethods_CompareRGB(VuruzEngine_Color a, VuruzEngine_Color b);
// Channel products in single precision, truncated.
VuruzEngine_Color32 ExtensionMethods_Multiply(VuruzEngine_Color32 a, VuruzEngine_Color32 b);
VuruzEngine_Color32 ExtensionMethods_Tint(VuruzEngine_Color32 a, VuruzEngine_Color32 b);
// Clamped to 0..255 before truncation.
VuruzEngine_Color32 ExtensionMethods_Tint(VuruzEngine_Color32 c, float tint);
// Components times accuracy, truncated toward zero, compared as integers.
bool ExtensionMethods_Compare(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b, int32_t accuracy);
bool ExtensionMethods_Compare(VuruzEngine_Quaternion a, VuruzEngine_Quaternion b, int32_t accuracy);
