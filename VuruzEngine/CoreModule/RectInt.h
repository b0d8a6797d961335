#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.RectInt: an integer rectangle by corner and size, the engine's integer rectangle.
struct VuruzEngine_RectInt
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RectInt);

void RectInt_ctor(VuruzEngine_RectInt* self, int32_t x, int32_t y, int32_t width, int32_t height);
