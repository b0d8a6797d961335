#pragma once
#include "Game/KnobAlphaLevel.h"
#include "VuruzEngine/CoreModule/Sprite.h"

// LvlSpriteSwap104: the knob picture's relay: a knob let go shows its resting sprite again and asks
// the level to check both knobs.
struct Game_LvlSpriteSwap104
{
    VuruzEngine_MonoBehaviour base;
    Game_KnobAlphaLevel* level;
    VuruzEngine_SpriteRenderer* view;
    VuruzEngine_Sprite* restSprite;
    VuruzEngine_Sprite* heldSprite;
};
VO2ROD_DECLARE_CLASS(Game_LvlSpriteSwap104);

void LvlSpriteSwap104_Hold(Game_LvlSpriteSwap104* self);
void LvlSpriteSwap104_Release(Game_LvlSpriteSwap104* self);
