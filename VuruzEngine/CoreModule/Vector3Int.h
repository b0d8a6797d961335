#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Vector3Int: three 32-bit integers, as the engine's integer vector.
struct VuruzEngine_Vector3Int
{
    int32_t x;
    int32_t y;
    int32_t z;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Vector3Int);

void Vector3Int_ctor(VuruzEngine_Vector3Int* self, int32_t x, int32_t y, int32_t z);
