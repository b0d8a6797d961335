#pragma once
#include "Game/LevelSceneController.h"
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// FaceTile: shows a face the level gives it and reports its value and slot when tapped.
struct Game_FaceTile
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_SpriteRenderer* view;
    int32_t value;
    int32_t slot;
};
VO2ROD_DECLARE_CLASS(Game_FaceTile);

void FaceTile_SetFace(Game_FaceTile* self, VuruzEngine_Sprite* sprite, int32_t value);
void FaceTile_Tap(Game_FaceTile* self);
