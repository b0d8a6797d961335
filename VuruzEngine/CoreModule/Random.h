#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Random: random numbers from the engine's generator. No managed state; seeding, ranges
// and inclusiveness are the engine's.

struct VuruzEngine_Random
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Random);

float Random_Range(float min, float max);
int32_t Random_Range(int32_t min, int32_t max);
