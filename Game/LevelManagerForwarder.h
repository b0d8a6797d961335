#pragma once
#include "Game/LevelManager.h"

// Sits on the leave animation's object, whose end event names this forward to the level manager.
struct Game_LevelManagerForwarder
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelManager* levelManager;
};
VO2ROD_DECLARE_CLASS(Game_LevelManagerForwarder);

void LevelManagerForwarder_LoadNext(Game_LevelManagerForwarder* self);
