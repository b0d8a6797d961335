#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The enumerations of the source's properties; their values are the engine's and pass through.
struct VuruzEngine_AudioVelocityUpdateMode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioVelocityUpdateMode);

struct VuruzEngine_AudioRolloffMode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioRolloffMode);
