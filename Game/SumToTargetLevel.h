#pragma once
#include <cstdint>
#include "Game/DragToTarget.h"
#include "Game/LevelSceneController.h"
#include "Game/SlotRowReset.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"

// SumToTargetLevel: ingredients worth 1, 3, 5 or 6 go into the pot until the cook finds the turn's
// target; a wrong sum brings the ingredients back and starts the turn over. One turn per target.
struct Game_SumToTargetLevel
{
    Game_LevelSceneController base;
    ScriptingArray* targets;    // int[], one per turn
    ScriptingArray* potSprites; // SpriteRenderer[], one per turn
    Game_DragToTarget* ladle;
    VuruzEngine_GameObject* resultObject;
    Game_SlotRowReset* resetObject;
    VuruzEngine_ParticleSystem* pourOne;
    VuruzEngine_ParticleSystem* pourTwo;
    VuruzEngine_ParticleSystem* opening;
    VuruzEngine_GameObject* stateOne;
    VuruzEngine_GameObject* stateTwo;
    VuruzEngine_GameObject* winObject;
    VuruzEngine_Behaviour* blocker;
    Tweens_TweenAnimation* tweenDriver;
    ScriptingArray* ingredientPrefabs; // GameObject[4]: the values 1, 3, 5 and 6
    ManagedList<VuruzEngine_GameObject*>* added;
    // The ladle's object: the slot-row pieces read it and do not drop while the ladle is out.
    VuruzEngine_GameObject* blockingObject;
    int32_t turn;
    int32_t target;
    int32_t total;
};
VO2ROD_DECLARE_CLASS(Game_SumToTargetLevel);
VO2ROD_MANAGED_TYPE(Game_SumToTargetLevel*, "SumToTargetLevel", Game_SumToTargetLevel);

void SumToTargetLevel_Start(Game_SumToTargetLevel* self);
void SumToTargetLevel_OnLadleDropped(Game_SumToTargetLevel* self, VuruzEngine_Transform* zone);
void SumToTargetLevel_AddIngredient(Game_SumToTargetLevel* self, int32_t value);
void SumToTargetLevel_Pour(Game_SumToTargetLevel* self);
void SumToTargetLevel_Empty(Game_SumToTargetLevel* self);
void SumToTargetLevel_Cook(Game_SumToTargetLevel* self);
void SumToTargetLevel_Prompt(Game_SumToTargetLevel* self);
void SumToTargetLevel_Open(Game_SumToTargetLevel* self);
