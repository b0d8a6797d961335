#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// ChainStepItem: the picture of one step of the chain. Starting it shows it at its place; a reset
// hides it back where it stood before it started.
struct Game_ChainStepItem
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* place;
    VuruzEngine_Vector3 home;
    bool away; // home holds the position to go back to
};
VO2ROD_DECLARE_CLASS(Game_ChainStepItem);
VO2ROD_MANAGED_TYPE(Game_ChainStepItem*, "ChainStepItem", Game_ChainStepItem);

void ChainStepItem_StartStep(Game_ChainStepItem* self);
void ChainStepItem_ResetStep(Game_ChainStepItem* self);
