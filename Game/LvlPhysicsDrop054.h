#pragma once
#include "Game/LvlCatchStack.h"

// LvlPhysicsDrop054: a piece carried up to the climber: dropped on the climber's goal it lets the
// climber climb one step and is used up.
struct Game_LvlPhysicsDrop054
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* goalName;
};
VO2ROD_DECLARE_CLASS(Game_LvlPhysicsDrop054);

void LvlPhysicsDrop054_Start(Game_LvlPhysicsDrop054* self);
void LvlPhysicsDrop054_OnDropped(Game_LvlPhysicsDrop054* self, VuruzEngine_Transform* dropped);
