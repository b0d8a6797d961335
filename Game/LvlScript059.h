#pragma once
#include "Game/FaceTile.h"

// LvlScript059: A candidate holder of the colour choice; a tap reports its value.
struct Game_LvlScript059
{
    Game_FaceTile base;
};
VO2ROD_DECLARE_CLASS(Game_LvlScript059);
