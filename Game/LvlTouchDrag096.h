#pragma once
#include "Game/GrabDragPiece.h"

// LvlTouchDrag096: A collectable item carried to the gate.
struct Game_LvlTouchDrag096
{
    Game_GrabDragPiece base;
};
VO2ROD_DECLARE_CLASS(Game_LvlTouchDrag096);
