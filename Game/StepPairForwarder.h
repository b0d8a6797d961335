#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// StepPairForwarder: two animation-event entries, each passed on to one step of the main script.
struct Game_StepPairForwarder
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* main;
};
VO2ROD_DECLARE_CLASS(Game_StepPairForwarder);
VO2ROD_MANAGED_TYPE(Game_StepPairForwarder*, "StepPairForwarder", Game_StepPairForwarder);

extern const char* const kFirstStepOperation;
extern const char* const kSecondStepOperation;

void StepPairForwarder_StepA(Game_StepPairForwarder* self);
void StepPairForwarder_StepB(Game_StepPairForwarder* self);
