#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ChainItem: an item of a step chain that the level finishes all together or puts back as it came
// when a step goes wrong: its mark hidden, its component on again and its flag down.
struct Game_ChainItem
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* animator;
    VuruzEngine_GameObject* mark;
    VuruzEngine_Behaviour* component;
    bool flag; // raised by the scene's wiring
};
VO2ROD_DECLARE_CLASS(Game_ChainItem);
VO2ROD_MANAGED_TYPE(Game_ChainItem*, "ChainItem", Game_ChainItem);

extern const char* const kChainItemFinishTrigger;

void ChainItem_Finish(Game_ChainItem* self);
void ChainItem_Reset(Game_ChainItem* self);
