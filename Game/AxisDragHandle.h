#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"

// AxisDragHandle: the direction code of a drag along its dominant axis (0 none, 1 up, 2 down,
// 3 left, 4 right), the same codes the swipe detector gives.
struct Game_AxisDragHandle
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(Game_AxisDragHandle);

int32_t AxisDragHandle_DirectionOf(float x1, float y1, float x2, float y2, float threshold);
