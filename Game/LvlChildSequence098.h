#pragma once
#include "Game/NamedSlotRack.h"

// LvlChildSequence098: A rack that counts the pieces standing in their own slots.
struct Game_LvlChildSequence098
{
    Game_NamedSlotRack base;
};
VO2ROD_DECLARE_CLASS(Game_LvlChildSequence098);
