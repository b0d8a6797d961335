#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.ForceMode2D: whether a force acts over the step or at once.
struct VuruzEngine_ForceMode2D
{
    int32_t value__;
};
struct VuruzEngine_ForceMode2D_StaticFields
{
    int32_t Force;
    int32_t Impulse;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ForceMode2D);

enum ManagedForceMode2D : int32_t
{
    kManagedForceMode2DForce = 0,
    kManagedForceMode2DImpulse = 1,
};
