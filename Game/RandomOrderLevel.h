#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// RandomOrderLevel: the pointers ask for the five targets one by one in a random order; five hits in
// a row clear the level, a miss starts a new order.
struct Game_RandomOrderLevel
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* doneObject;
    ScriptingArray* targetRotations; // Vector3[5], Euler angles
    ScriptingArray* targetAnimators; // Animator[5]
    ManagedList<VuruzEngine_Behaviour*>* targetBehaviours;
    VuruzEngine_Transform* pointerOne;
    VuruzEngine_Transform* pointerTwo;
    ManagedList<int32_t>* remaining;
    int32_t current;
};
VO2ROD_DECLARE_CLASS(Game_RandomOrderLevel);
VO2ROD_MANAGED_TYPE(Game_RandomOrderLevel*, "RandomOrderLevel", Game_RandomOrderLevel);

void RandomOrderLevel_Start(Game_RandomOrderLevel* self);
void RandomOrderLevel_Pick(Game_RandomOrderLevel* self, int32_t target);
