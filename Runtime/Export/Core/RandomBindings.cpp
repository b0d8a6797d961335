#include <cstring>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/ScriptingRandom.h"

namespace
{
// Just above 2^-23, so that the 23 low bits of a word map onto [0, 1).
float RandomUnitScale()
{
    const uint32_t bits = 0x34000001u;
    float scale;
    std::memcpy(&scale, &bits, sizeof(scale));
    return scale;
}
} // namespace

float InternalCalls::Random_Range(float min, float max)
{
    const uint32_t word = NextScriptingRandom(*GetScriptingRandom());
    const float f = static_cast<float>(word & 0x7FFFFFu) * RandomUnitScale();
    return f * min + (1.0f - f) * max;
}

int32_t InternalCalls::Random_RandomRangeInt(int32_t min, int32_t max)
{
    // Equal bounds take no step, so they leave the sequence where it was.
    if (min == max)
        return min;
    const uint32_t word = NextScriptingRandom(*GetScriptingRandom());
    // Unsigned: the width of a range across the whole int span still fits.
    const uint32_t low = static_cast<uint32_t>(min);
    const uint32_t high = static_cast<uint32_t>(max);
    if (min < max)
        return static_cast<int32_t>(low + word % (high - low));
    return static_cast<int32_t>(low - word % (low - high));
}
