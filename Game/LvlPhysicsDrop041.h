#pragma once
#include "Game/PhysicsLaunch.h"

// LvlPhysicsDrop041: A launcher of the two-way level; firing it counts a launch.
struct Game_LvlPhysicsDrop041
{
    Game_PhysicsLaunch base;
};
VO2ROD_DECLARE_CLASS(Game_LvlPhysicsDrop041);
