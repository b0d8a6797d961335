#pragma once
#include "Game/ChainStepItem.h"

// LvlRoutines072: A step item of the step chain.
struct Game_LvlRoutines072
{
    Game_ChainStepItem base;
};
VO2ROD_DECLARE_CLASS(Game_LvlRoutines072);
