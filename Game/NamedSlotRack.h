#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// NamedSlotRack: a rack of slots, each named after the piece that belongs there. An arriving piece
// gets its own slot when that is free, else the first free one; pieces in their own slots are counted.
struct Game_NamedSlotRack
{
    VuruzEngine_MonoBehaviour base;
    ScriptingArray* slots; // Transform[]; an empty slot has no child
    VuruzEngine_Transform* entryPoint;
    VuruzEngine_Transform* startPoint;
    int32_t placed; // pieces held minus one: -1 is an empty rack
    int32_t correct;
};
VO2ROD_DECLARE_CLASS(Game_NamedSlotRack);

void NamedSlotRack_ctor(Game_NamedSlotRack* self);
// Null when the rack is full.
VuruzEngine_Transform* NamedSlotRack_TakePiece(Game_NamedSlotRack* self, ScriptingString* pieceName);
// Sends back the piece of the lowest-numbered occupied slot, not the latest one.
void NamedSlotRack_RemoveFirst(Game_NamedSlotRack* self);
int32_t NamedSlotRack_get_Correct(Game_NamedSlotRack* self);
void NamedSlotRack_set_Correct(Game_NamedSlotRack* self, int32_t value);
