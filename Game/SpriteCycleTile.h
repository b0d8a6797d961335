#pragma once
#include "Game/LevelSceneController.h"
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// SpriteCycleTile: a tile that steps through the level's sprite list when tapped and asks the level
// to check the tiles. Its start already takes one step, so it shows the sprite after its scene index.
struct Game_SpriteCycleTile
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_SpriteRenderer* view;
    Game_LevelSceneController* level;
    VuruzEngine_Animator* animator;
    ScriptingArray* sprites; // Sprite[], the level's
    int32_t index;
};
VO2ROD_DECLARE_CLASS(Game_SpriteCycleTile);
VO2ROD_MANAGED_TYPE(Game_SpriteCycleTile*, "SpriteCycleTile", Game_SpriteCycleTile);

extern const char* const kSpriteListField;
extern const char* const kTileStepTrigger;
extern const char* const kTileFinishTrigger;

void SpriteCycleTile_Start(Game_SpriteCycleTile* self);
void SpriteCycleTile_Tap(Game_SpriteCycleTile* self);
void SpriteCycleTile_Advance(Game_SpriteCycleTile* self);
void SpriteCycleTile_Finish(Game_SpriteCycleTile* self);
