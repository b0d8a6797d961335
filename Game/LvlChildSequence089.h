#pragma once
#include "Game/SlotRowReset.h"

// LvlChildSequence089: The pot's slot row, started and emptied by the cooking level.
struct Game_LvlChildSequence089
{
    Game_SlotRowReset base;
};
VO2ROD_DECLARE_CLASS(Game_LvlChildSequence089);
