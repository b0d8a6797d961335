#pragma once
#include "Game/ColorCycleTile.h"

// LvlColorFade103: A tile whose colour state (0 to 4) steps with each tap; the level checks after each.
struct Game_LvlColorFade103
{
    Game_ColorCycleTile base;
};
VO2ROD_DECLARE_CLASS(Game_LvlColorFade103);
