#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SendMessageOptions: passed through to the engine, which does not act on it.
struct VuruzEngine_SendMessageOptions
{
    int32_t value__;
};
struct VuruzEngine_SendMessageOptions_StaticFields
{
    int32_t RequireReceiver;
    int32_t DontRequireReceiver;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SendMessageOptions);
