#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// StepControllerRelay: passes a tap on to the scene's step controller (the level's main script),
// which cancels a started sequence.
struct Game_StepControllerRelay
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(Game_StepControllerRelay);

void StepControllerRelay_Tap(Game_StepControllerRelay* self);
