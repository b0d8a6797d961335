#pragma once
#include "Game/DropAndLand.h"

// LvlPhysicsDrop050: A crate of the stacking level: lands in the landing place, else falls to the floor.
struct Game_LvlPhysicsDrop050
{
    Game_DropAndLand base;
};
VO2ROD_DECLARE_CLASS(Game_LvlPhysicsDrop050);
