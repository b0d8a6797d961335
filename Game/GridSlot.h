#pragma once
#include <cstdint>
#include "Game/GridTile.h"
#include "Game/LevelSceneController.h"

// GridSlot: a numbered slot of a sliding grid; a tap hands it to the level's main script, which moves
// its selected tile in through GridSlot_TakeTile.
struct Game_GridSlot
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* main;
    int32_t index;
};
VO2ROD_DECLARE_CLASS(Game_GridSlot);
VO2ROD_MANAGED_TYPE(Game_GridSlot*, "GridSlot", Game_GridSlot);

extern const char* const kGridSlotTappedOperation;

void GridSlot_Tap(Game_GridSlot* self);
// The move of a sliding grid: only into an empty slot whose number is the tile's -4, -1, +1 or +4
// (rows of four; row ends are not checked, so 3 and 4 count as neighbours). The tile takes the
// slot's number, becomes its child where it stands and then sits at its origin. False when nothing
// moved (no tile, occupied or not a neighbour).
bool GridSlot_TakeTile(Game_GridSlot* self, Game_GridTile* tile);
