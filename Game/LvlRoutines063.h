#pragma once
#include "Game/QueueFinale.h"

// LvlRoutines063: The finale of the queue level.
struct Game_LvlRoutines063
{
    Game_QueueFinale base;
};
VO2ROD_DECLARE_CLASS(Game_LvlRoutines063);
