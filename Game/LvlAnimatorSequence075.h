#pragma once
#include "Game/ChainFinishItem.h"

// LvlAnimatorSequence075: The finishing item of the step chain, under the name its scene wires.
struct Game_LvlAnimatorSequence075
{
    Game_ChainFinishItem base;
};
VO2ROD_DECLARE_CLASS(Game_LvlAnimatorSequence075);
