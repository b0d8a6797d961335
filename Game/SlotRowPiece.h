#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SlotRowPiece: a piece of one of seven kinds that drops into the first free slot of the row, unless
// the level's blocking object is shown; the level adds its kind.
struct Game_SlotRowPiece
{
    VuruzEngine_MonoBehaviour base;
    int32_t kind;
};
VO2ROD_DECLARE_CLASS(Game_SlotRowPiece);

extern const char* const kSlotRowName;

void SlotRowPiece_Start(Game_SlotRowPiece* self);
void SlotRowPiece_OnDropped(Game_SlotRowPiece* self, VuruzEngine_Transform* dropped);
// Moves the piece's animation on by a random whole number of its first clip's frames, so that
// identical pieces do not move in step.
void SlotRowPiece_RandomPhase(Game_SlotRowPiece* self);
