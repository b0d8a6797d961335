#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ChainStepItem: the piece a step chain shows for its current step. Begin brings it out at its
// place; Reset hides it at home again, so a wrong step leaves nothing of the chain in the picture.
struct Game_ChainStepItem
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* home;
    VuruzEngine_Transform* place;
};
VO2ROD_DECLARE_CLASS(Game_ChainStepItem);
VO2ROD_MANAGED_TYPE(Game_ChainStepItem*, "ChainStepItem", Game_ChainStepItem);

// Not Start: the engine would run it on its own when the item wakes.
void ChainStepItem_Begin(Game_ChainStepItem* self);
void ChainStepItem_Reset(Game_ChainStepItem* self);
