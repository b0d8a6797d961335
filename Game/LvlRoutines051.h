#pragma once
#include "Game/HoldToCharge.h"

// LvlRoutines051: The closing piece of the stacking level, armed once every crate is placed.
struct Game_LvlRoutines051
{
    Game_HoldToCharge base;
};
VO2ROD_DECLARE_CLASS(Game_LvlRoutines051);
