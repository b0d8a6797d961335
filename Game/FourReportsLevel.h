#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// FourReportsLevel: four reports from the scene win; while the scene marks itself busy the clear
// waits for the busy mark to go.
struct Game_FourReportsLevel
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* winObject;
    ScriptingArray* reported; // bool[4]
    int32_t reports;
    bool busy;
    bool pending;
};
VO2ROD_DECLARE_CLASS(Game_FourReportsLevel);
VO2ROD_MANAGED_TYPE(Game_FourReportsLevel*, "FourReportsLevel", Game_FourReportsLevel);

void FourReportsLevel_SetBusy(Game_FourReportsLevel* self);
// A fifth report is outside the four flags and raises IndexOutOfRangeException.
void FourReportsLevel_Report(Game_FourReportsLevel* self);
void FourReportsLevel_ClearBusy(Game_FourReportsLevel* self);
