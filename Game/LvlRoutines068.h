#pragma once
#include "Game/TapReaction.h"

// LvlRoutines068: A marker of the timing bar that reacts at once and again a little later.
struct Game_LvlRoutines068
{
    Game_TapReaction base;
};
VO2ROD_DECLARE_CLASS(Game_LvlRoutines068);
