#pragma once
#include "Game/LevelManager.h"

// The Escape key, which is the hardware back key where there is one, takes the level's way back,
// once per scene.
struct Game_BackKeyHandler
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelManager* levelManager;
    bool fired;
};
VO2ROD_DECLARE_CLASS(Game_BackKeyHandler);

constexpr int32_t kBackKeyCode = 27;

void BackKeyHandler_Update(Game_BackKeyHandler* self);
