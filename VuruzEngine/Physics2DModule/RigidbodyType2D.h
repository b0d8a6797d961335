#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.RigidbodyType2D: how the engine moves a 2D body.
struct VuruzEngine_RigidbodyType2D
{
    int32_t value__;
};
struct VuruzEngine_RigidbodyType2D_StaticFields
{
    int32_t Dynamic;
    int32_t Kinematic;
    int32_t Static;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RigidbodyType2D);

enum ManagedRigidbodyType2D : int32_t
{
    kManagedRigidbodyDynamic = 0,
    kManagedRigidbodyKinematic = 1,
    kManagedRigidbodyStatic = 2,
};
