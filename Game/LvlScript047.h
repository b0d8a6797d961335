#pragma once
#include "Game/PressToFront.h"

// LvlScript047: A piece of the six-slot shelf; pressing it brings it to the front.
struct Game_LvlScript047
{
    Game_PressToFront base;
};
VO2ROD_DECLARE_CLASS(Game_LvlScript047);
