#pragma once
#include "Game/AnimatorBoolSwitch.h"

// LvlScript061: A key of the code pad, shown pressed while it counts.
struct Game_LvlScript061
{
    Game_AnimatorBoolSwitch base;
};
VO2ROD_DECLARE_CLASS(Game_LvlScript061);

void LvlScript061_SetPressed(Game_LvlScript061* self);
void LvlScript061_ClearPressed(Game_LvlScript061* self);
