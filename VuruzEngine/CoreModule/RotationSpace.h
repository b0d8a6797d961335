#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.RotationSpace: the axes a rotation is applied about.
struct VuruzEngine_RotationSpace
{
    int32_t value__;
};
struct VuruzEngine_RotationSpace_StaticFields
{
    int32_t World;
    int32_t Self;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RotationSpace);

enum ManagedRotationSpace : int32_t
{
    kRotationSpaceWorld = 0,
    kRotationSpaceSelf = 1,
};
