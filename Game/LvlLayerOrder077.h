#pragma once
#include "Game/SwapSlotPiece.h"

// LvlLayerOrder077: An order piece of the light-switch level.
struct Game_LvlLayerOrder077
{
    Game_SwapSlotPiece base;
};
VO2ROD_DECLARE_CLASS(Game_LvlLayerOrder077);
