#pragma once
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ControllerButtons: three buttons that pass their taps on to the face-tile level's operations of the
// same names.
struct Game_ControllerButtons
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
};
VO2ROD_DECLARE_CLASS(Game_ControllerButtons);

void ControllerButtons_Confirm(Game_ControllerButtons* self);
void ControllerButtons_ApplySelection(Game_ControllerButtons* self);
void ControllerButtons_EnableAll(Game_ControllerButtons* self);
