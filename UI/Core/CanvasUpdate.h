#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The rebuild stages of the canvas update registry's pass: three of layout, two of graphics.
enum CanvasUpdate : int32_t
{
    kPrelayout = 0,
    kLayout = 1,
    kPostLayout = 2,
    kPreRender = 3,
    kLatePreRender = 4,
    kMaxUpdateValue = 5,
};

struct VuruzEngine_UI_CanvasUpdate
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_CanvasUpdate);
