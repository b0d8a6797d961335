/*
 * Draws managed random numbers from the generator GetScriptingRandom returns.
 */
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/ScriptingRandom.h"

float InternalCalls::Random_Range(float min, float max)
{
    const float f = GetScriptingRandom()->GetFloat();
    // The draw weights min, not max: for 2 and 10, a draw of 0.25 gives 0.5 + 7.5 = 8.
    return f * min + (1.0f - f) * max;
}

int32_t InternalCalls::Random_RandomRangeInt(int32_t min, int32_t max)
{
    return RandomRange(*GetScriptingRandom(), min, max);
}
