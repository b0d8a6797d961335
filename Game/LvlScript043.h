#pragma once
#include "Game/GridTile.h"

// LvlScript043: A tile of the sliding grid; a tap selects it.
struct Game_LvlScript043
{
    Game_GridTile base;
};
VO2ROD_DECLARE_CLASS(Game_LvlScript043);
