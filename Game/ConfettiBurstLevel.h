#pragma once
#include <cstdint>
#include "Game/GameRoutine.h"
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// ConfettiBurstLevel: the launch sends the mover off; the burst scatters count copies of the prefab
// over the ranges, a few hundredths of a second apart, and the level clears right after the last.
struct Game_ConfettiBurstLevel
{
    Game_LevelSceneController base;
    VuruzEngine_Events_VuruzEvent* onLaunch;
    float minX;
    float maxX;
    float minY;
    float maxY;
    VuruzEngine_GameObject* prefab;
    int32_t count;
    VuruzEngine_Behaviour* mover;
};
VO2ROD_DECLARE_CLASS(Game_ConfettiBurstLevel);
VO2ROD_MANAGED_TYPE(Game_ConfettiBurstLevel*, "ConfettiBurstLevel", Game_ConfettiBurstLevel);

// The burst's spawning, one copy per step.
struct Game_ConfettiSpawnRoutine
{
    GameRoutine base;
    Game_ConfettiBurstLevel* owner;
    int32_t spawned;
};
VO2ROD_DECLARE_CLASS(Game_ConfettiSpawnRoutine);

void ConfettiBurstLevel_Launch(Game_ConfettiBurstLevel* self);
void ConfettiBurstLevel_Burst(Game_ConfettiBurstLevel* self);
bool ConfettiSpawnRoutine_MoveNext(Game_ConfettiSpawnRoutine* self);
