#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// StageCheckForwarder: an animation-event entry passed on to the main script's stage check.
struct Game_StageCheckForwarder
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* main;
};
VO2ROD_DECLARE_CLASS(Game_StageCheckForwarder);
VO2ROD_MANAGED_TYPE(Game_StageCheckForwarder*, "StageCheckForwarder", Game_StageCheckForwarder);

extern const char* const kStageCheckOperation;

void StageCheckForwarder_Step(Game_StageCheckForwarder* self);
