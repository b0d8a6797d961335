#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SlotDropPiece: one of four named pieces that drops into the first free slot of the level's slot
// box and reports its name to the main script.
struct Game_SlotDropPiece
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* pieceName;
};
VO2ROD_DECLARE_CLASS(Game_SlotDropPiece);
VO2ROD_MANAGED_TYPE(Game_SlotDropPiece*, "SlotDropPiece", Game_SlotDropPiece);

// The main script's operation (piece name) and its field: the object that blocks drops while shown.
extern const char* const kSlotPiecePlacedOperation;
extern const char* const kSlotBlockingField;
// The object a piece is dropped into.
extern const char* const kSlotBoxName;

void SlotDropPiece_Start(Game_SlotDropPiece* self);
void SlotDropPiece_OnDropped(Game_SlotDropPiece* self, VuruzEngine_Transform* dropped);
