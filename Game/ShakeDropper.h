#pragma once
#include "Game/LevelSceneController.h"
#include "Game/PointerRotator.h"
#include "Game/ShakenOffItem.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ShakeDropper: a tree that drops some of its fruit on each fast stroke that changes direction. The
// shake source is the pointer rotator that swings the tree: the magnitude of its turn in the frame is
// compared with the threshold.
struct Game_ShakeDropper
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_Animator* animator;
    PointerRotator* shakeSource;
    int32_t minDrop;
    int32_t maxDrop;
    float speedThreshold;
    ManagedList<Game_ShakenOffItem*>* items;
    ScriptingArray* itemPrefabs; // GameObject[]
    VuruzEngine_Transform* itemParent;
    bool finished;
    int32_t lastDropDir;
    int32_t shownDir;
};
VO2ROD_DECLARE_CLASS(Game_ShakeDropper);

void ShakeDropper_ctor(Game_ShakeDropper* self);
void ShakeDropper_SpawnItems(Game_ShakeDropper* self);
void ShakeDropper_Update(Game_ShakeDropper* self);
void ShakeDropper_CheckShake(Game_ShakeDropper* self);
void ShakeDropper_DropSome(Game_ShakeDropper* self);
void ShakeDropper_UpdatePose(Game_ShakeDropper* self);
void ShakeDropper_CheckEmpty(Game_ShakeDropper* self);
