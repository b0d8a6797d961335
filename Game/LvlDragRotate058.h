#pragma once
#include "Game/ClockHandDrag.h"

// LvlDragRotate058: The crank; the level reads whether this frame turned it forward.
struct Game_LvlDragRotate058
{
    Game_ClockHandDrag base;
};
VO2ROD_DECLARE_CLASS(Game_LvlDragRotate058);

bool LvlDragRotate058_IsTurningForward(Game_LvlDragRotate058* self);
