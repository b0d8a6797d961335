#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The rebuild stages of the canvas update registry's pass: three of layout, two of graphics.
enum CanvasUpdate : int32_t
{
    kCanvasUpdatePrelayout = 0,
    kCanvasUpdateLayout = 1,
    kCanvasUpdatePostLayout = 2,
    kCanvasUpdatePreRender = 3,
    kCanvasUpdateLatePreRender = 4,
    kCanvasUpdateMaxUpdateValue = 5,
};

struct VuruzEngine_UI_CanvasUpdate
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_CanvasUpdate);
