#pragma once
#include "Game/MemoryCard.h"

// LvlObjectSwitch049: A card of the pairs level: a tap reveals it, a wrong pair conceals it again.
struct Game_LvlObjectSwitch049
{
    Game_MemoryCard base;
};
VO2ROD_DECLARE_CLASS(Game_LvlObjectSwitch049);

void LvlObjectSwitch049_Tap(Game_LvlObjectSwitch049* self);
void LvlObjectSwitch049_Conceal(Game_LvlObjectSwitch049* self);
void LvlObjectSwitch049_Lock(Game_LvlObjectSwitch049* self);
