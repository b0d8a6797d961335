#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ProximityReveal: a piece that, brought within the level's reveal distance of its outline, shows
// the outline, asks the level to check the outlines and goes.
struct Game_ProximityReveal
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_Component* outline;
};
VO2ROD_DECLARE_CLASS(Game_ProximityReveal);

extern const char* const kRevealDistanceField;
extern const char* const kRevealSound;

void ProximityReveal_Check(Game_ProximityReveal* self);
