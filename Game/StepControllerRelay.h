#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// StepControllerRelay: passes a tap on to the scene's step controller, which cancels a started
// sequence. The controller is looked up by its class name when the tap comes.
struct Game_StepControllerRelay
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(Game_StepControllerRelay);

extern const char* const kStepControllerClass;

void StepControllerRelay_Tap(Game_StepControllerRelay* self);
