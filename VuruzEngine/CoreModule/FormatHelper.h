#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The engine API's string formatting, used by the ToString of the value types and the scenes: the
// runtime's composite formatting, with no format provider.
struct VuruzEngine_FormatHelper
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_FormatHelper);

// Forwards both unchanged to String.Format (no culture argument): a null format or argument array,
// or a format that does not match the arguments, raises what String.Format raises.
ScriptingString* FormatHelper_Format(ScriptingString* format, ScriptingArray* args);

// A new object[] holding the 32-bit integer boxed: the argument list of a handle's ToString.
ScriptingArray* BoxInt32(int32_t value);

// A new object[] of the values boxed as System.Single, in order: the argument list of a ToString.
ScriptingArray* BoxSingles(const float* values, size_t count);
