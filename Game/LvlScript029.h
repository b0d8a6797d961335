#pragma once
#include "Game/PressToFront.h"

// LvlScript029: A piece of the four-slot picture; pressing it brings it to the front.
struct Game_LvlScript029
{
    Game_PressToFront base;
};
VO2ROD_DECLARE_CLASS(Game_LvlScript029);
