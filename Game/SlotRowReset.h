#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SlotRowReset: the pot level's slot row: its start shows the slots, its reset empties them of the
// pieces dropped in (their copies come back to the shelf through the level).
struct Game_SlotRowReset
{
    VuruzEngine_MonoBehaviour base;
    ScriptingArray* slots; // Transform[]
};
VO2ROD_DECLARE_CLASS(Game_SlotRowReset);
VO2ROD_MANAGED_TYPE(Game_SlotRowReset*, "SlotRowReset", Game_SlotRowReset);

void SlotRowReset_Begin(Game_SlotRowReset* self);
void SlotRowReset_Reset(Game_SlotRowReset* self);
