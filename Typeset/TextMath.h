#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// Typeset.TYP_Math: the layout passes' float comparison and the 16-bit coordinate bounds.
struct Typeset_TYP_Math
{
    ScriptingObject header;
};
struct Typeset_TYP_Math_StaticFields
{
    VuruzEngine_Vector2 Max16Bit;
    VuruzEngine_Vector2 Min16Bit;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Math);

// Both bounds strict, the tolerance added to b in single precision. Inline: the layout asks per element.
inline bool TYP_Math_Approximately(float a, float b)
{
    const float tolerance = 0.0001f;
    return b - tolerance < a && a < b + tolerance;
}
