#pragma once
#include <cstdint>
#include "Game/ColorTweenButton.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/SpriteAtlas.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// LevelLockSprite: one page tile of the level strip: the level's number from the atlas and, while the
// level is locked, one of the lock pictures.
struct Game_LevelLockSprite
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_U2D_SpriteAtlas* numberAtlas;
    VuruzEngine_SpriteRenderer* numberRenderer;
    VuruzEngine_SpriteRenderer* lockRenderer;
    ScriptingArray* lockSprites; // VuruzEngine.Sprite[]
    Game_ColorTweenButton* pressFeedback;
    bool unlocked;
};
VO2ROD_DECLARE_CLASS(Game_LevelLockSprite);
VO2ROD_MANAGED_TYPE(Game_LevelLockSprite*, "LevelLockSprite", Game_LevelLockSprite);

// The sprite name of a level's number: shared with the level thumbnails' pictures.
ScriptingString* LevelNumberName(int32_t levelId);

void LevelLockSprite_Setup(Game_LevelLockSprite* self, int32_t levelId);
void LevelLockSprite_Press(Game_LevelLockSprite* self);
void LevelLockSprite_Release(Game_LevelLockSprite* self);
