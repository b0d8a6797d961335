#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ShellGameLevel: deals the items into the containers so that one holds three, one two and every
// other one a single item; the player must pick the one with three. Six won turns clear the level; a
// wrong pick only resets the turn.
struct Game_ShellGameLevel
{
    Game_LevelSceneController base;
    VuruzEngine_Animator* reaction;
    VuruzEngine_GameObject* feedback;
    VuruzEngine_Behaviour* blocker;
    VuruzEngine_GameObject* hint;
    VuruzEngine_Transform* prizeParent;
    VuruzEngine_GameObject* prizePrefab;
    ScriptingArray* rewardSpawns; // Transform[], one per container
    VuruzEngine_GameObject* rewardPrefab;
    ManagedList<VuruzEngine_Transform*>* items;
    ManagedList<VuruzEngine_Transform*>* containers; // each with at least three child slots
    ManagedList<VuruzEngine_Behaviour*>* choices;    // the containers' touch components
    ScriptingArray* itemRenderers;                   // Renderer[]
    ScriptingArray* markers;                         // GameObject[]
    ManagedList<Tweens_TweenAnimation*>* containerTweens;
    ManagedList<int32_t>* resetCount; // its length is the number of items put back
    int32_t correct;
    int32_t turnsWon;
    VuruzEngine_GameObject* reward;
};
VO2ROD_DECLARE_CLASS(Game_ShellGameLevel);
VO2ROD_MANAGED_TYPE(Game_ShellGameLevel*, "ShellGameLevel", Game_ShellGameLevel);

void ShellGameLevel_StartRound(Game_ShellGameLevel* self);
void ShellGameLevel_Deal(Game_ShellGameLevel* self);
void ShellGameLevel_Choose(Game_ShellGameLevel* self, int32_t index);
void ShellGameLevel_RewardArrived(Game_ShellGameLevel* self);
void ShellGameLevel_EnableChoices(Game_ShellGameLevel* self);
void ShellGameLevel_DisableChoices(Game_ShellGameLevel* self);
