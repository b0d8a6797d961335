#pragma once
#include "Game/SequenceItem.h"

// LvlChildSequence087: A dot of the stroke-order boards; lit, it takes no more touches.
struct Game_LvlChildSequence087
{
    Game_SequenceItem base;
};
VO2ROD_DECLARE_CLASS(Game_LvlChildSequence087);

void LvlChildSequence087_SetLit(Game_LvlChildSequence087* self, bool lit);
