#pragma once
#include "Game/ChildSlots.h"

// SlotRow: the slot row that SlotRowPiece fills, under the names its scenes wire. It is ChildSlots
// under its own name; the operations are the same.
struct Game_SlotRow
{
    Game_ChildSlots base;
};
VO2ROD_DECLARE_CLASS(Game_SlotRow);

VuruzEngine_Transform* SlotRow_FirstEmpty(Game_SlotRow* self);
void SlotRow_SetItemsActive(Game_SlotRow* self, bool value);
void SlotRow_ClearItems(Game_SlotRow* self);
