#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ChildSlots: a row of slot transforms that pieces become children of.
struct Game_ChildSlots
{
    VuruzEngine_MonoBehaviour base;
    ScriptingArray* slots; // Transform[]
};
VO2ROD_DECLARE_CLASS(Game_ChildSlots);
VO2ROD_MANAGED_TYPE(Game_ChildSlots*, "ChildSlots", Game_ChildSlots);

// The first slot in list order without a child; null when all are taken.
VuruzEngine_Transform* ChildSlots_FirstEmptySlot(Game_ChildSlots* self);
// The first child of each filled slot.
void ChildSlots_SetChildrenActive(Game_ChildSlots* self, bool value);
void ChildSlots_DestroyChildren(Game_ChildSlots* self);
