#pragma once
#include "Game/ChildSlots.h"

// LvlChildSequence030: The mixing bowl's slots that the paints drop into.
struct Game_LvlChildSequence030
{
    Game_ChildSlots base;
};
VO2ROD_DECLARE_CLASS(Game_LvlChildSequence030);
