#pragma once
#include "Game/NumberedDropPiece.h"

// LvlObjectSwitch035: A numbered piece of the alignment level, taken only in its turn.
struct Game_LvlObjectSwitch035
{
    Game_NumberedDropPiece base;
};
VO2ROD_DECLARE_CLASS(Game_LvlObjectSwitch035);
