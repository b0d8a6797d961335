#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// TapSpriteSwap: a tap shows the pressed sprite, tells the level's step and then plays the tap sound.
struct Game_TapSpriteSwap
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_SpriteRenderer* view;
    VuruzEngine_Sprite* pressedSprite;
    VuruzEngine_Sprite* normalSprite;
};
VO2ROD_DECLARE_CLASS(Game_TapSpriteSwap);

// Both variants' tap sound.
extern const char* const kTapSwapSound;

void TapSpriteSwap_Tap(Game_TapSpriteSwap* self);
void TapSpriteSwap_Restore(Game_TapSpriteSwap* self);
