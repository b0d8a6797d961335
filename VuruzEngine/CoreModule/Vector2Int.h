#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Vector2Int: two 32-bit integers, as the engine's integer vector.
struct VuruzEngine_Vector2Int
{
    int32_t x;
    int32_t y;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Vector2Int);

void Vector2Int_ctor(VuruzEngine_Vector2Int* self, int32_t x, int32_t y);
