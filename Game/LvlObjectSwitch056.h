#pragma once
#include "Game/ProximityReveal.h"

// LvlObjectSwitch056: A piece of the staged outlines, placed when near its outline.
struct Game_LvlObjectSwitch056
{
    Game_ProximityReveal base;
};
VO2ROD_DECLARE_CLASS(Game_LvlObjectSwitch056);
