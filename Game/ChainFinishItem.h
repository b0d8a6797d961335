#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ChainFinishItem: a part of the step-chain picture that celebrates the finish. A wrong step puts it
// back as it was before the finish: its extra object hidden, its behaviour on, its done flag off.
struct Game_ChainFinishItem
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* animator;
    VuruzEngine_GameObject* extraObject;
    VuruzEngine_Behaviour* behaviour;
    bool done;
};
VO2ROD_DECLARE_CLASS(Game_ChainFinishItem);
VO2ROD_MANAGED_TYPE(Game_ChainFinishItem*, "ChainFinishItem", Game_ChainFinishItem);

extern const char* const kChainFinishTrigger;

void ChainFinishItem_Finish(Game_ChainFinishItem* self);
void ChainFinishItem_ResetItem(Game_ChainFinishItem* self);
