#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Game/TapCatcher.h"
#include "Game/WanderingTarget.h"

// CatchCountLevel: the creatures come out one at a time; six caught in a row clear the level, a
// missed tap lets them all go and starts over from the first.
struct Game_CatchCountLevel
{
    Game_LevelSceneController base;
    ScriptingArray* catchers;  // TapCatcher[], one per creature
    ScriptingArray* creatures; // WanderingTarget[], in the order they come out
    int32_t catchCount;
};
VO2ROD_DECLARE_CLASS(Game_CatchCountLevel);
VO2ROD_MANAGED_TYPE(Game_CatchCountLevel*, "CatchCountLevel", Game_CatchCountLevel);

void CatchCountLevel_Caught(Game_CatchCountLevel* self);
void CatchCountLevel_ResetCatches(Game_CatchCountLevel* self);
