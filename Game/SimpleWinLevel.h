#pragma once
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SimpleWinLevel: the scene says when the level is won; the win shows and the level clears.
struct Game_SimpleWinLevel
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* winObject;
};
VO2ROD_DECLARE_CLASS(Game_SimpleWinLevel);
VO2ROD_MANAGED_TYPE(Game_SimpleWinLevel*, "SimpleWinLevel", Game_SimpleWinLevel);

void SimpleWinLevel_Win(Game_SimpleWinLevel* self);
