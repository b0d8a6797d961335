#pragma once
#include "Game/DragToTarget.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// DragRangeDown: limits its drag to a vertical run from its starting height down to y = -14.4 at x 0.
struct Game_DragRangeDown
{
    VuruzEngine_MonoBehaviour base;
    Game_DragToTarget* drag;
};
VO2ROD_DECLARE_CLASS(Game_DragRangeDown);
VO2ROD_MANAGED_TYPE(Game_DragRangeDown*, "DragRangeDown", Game_DragRangeDown);

constexpr float kDragRangeBottom = -14.4f;

void DragRangeDown_Start(Game_DragRangeDown* self);
