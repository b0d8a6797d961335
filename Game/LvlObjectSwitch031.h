#pragma once
#include "Game/SlotDropPiece.h"

// LvlObjectSwitch031: A paint that drops into the bowl's first free slot.
struct Game_LvlObjectSwitch031
{
    Game_SlotDropPiece base;
};
VO2ROD_DECLARE_CLASS(Game_LvlObjectSwitch031);
