#pragma once
#include "Game/GridSlot.h"

// LvlStub044: A cell of the sliding grid; a tap moves the selected tile in.
struct Game_LvlStub044
{
    Game_GridSlot base;
};
VO2ROD_DECLARE_CLASS(Game_LvlStub044);
