#pragma once
#include <cstddef>
#include "Platform/VO2ROD/CorlibTypes.h"

// The engine's own composite formatting, used by the ToString of the value types.
struct VuruzEngine_VuruzString
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_VuruzString);

// Forwards both unchanged to String.Format (no culture argument): a null format or one that does not
// match the arguments raises what String.Format raises.
ScriptingString* VuruzString_Format(ScriptingString* format, ScriptingArray* args);

// A new object[] of the values boxed as System.Single, in order: the argument list of a ToString.
ScriptingArray* BoxSingles(const float* values, size_t count);
