#pragma once
#include "Game/QueueWalker.h"

// LvlAnimatorSequence062: A character of the queue level, under the name its scene wires.
struct Game_LvlAnimatorSequence062
{
    Game_QueueWalker base;
};
VO2ROD_DECLARE_CLASS(Game_LvlAnimatorSequence062);
