#pragma once
#include "Game/FlipCard.h"

// LvlTweenMove057: A flip tile of the tile-face level.
struct Game_LvlTweenMove057
{
    Game_FlipCard base;
};
VO2ROD_DECLARE_CLASS(Game_LvlTweenMove057);
