#pragma once
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PullApartLevel: two objects dragged apart along x, each held inside its limits every frame; the
// level clears once, the first frame both are past their thresholds.
struct Game_PullApartLevel
{
    Game_LevelSceneController base;
    VuruzEngine_Transform* objectA;
    VuruzEngine_Transform* objectB;
    ScriptingArray* disabledOnClear; // Behaviour[]
    float upperA;
    float lowerA;
    float lowerB;
    float upperB;
    float thresholdA; // A must be left of it
    float thresholdB; // B must be right of it
    bool done;
};
VO2ROD_DECLARE_CLASS(Game_PullApartLevel);

void PullApartLevel_Update(Game_PullApartLevel* self);
