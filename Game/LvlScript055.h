#pragma once
#include "Game/SpriteCycleTile.h"

// LvlScript055: A dial of the code lock; each tap turns it to its next figure.
struct Game_LvlScript055
{
    Game_SpriteCycleTile base;
};
VO2ROD_DECLARE_CLASS(Game_LvlScript055);
