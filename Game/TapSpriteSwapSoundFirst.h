#pragma once
#include "Game/TapSpriteSwap.h"

// TapSpriteSwapSoundFirst: the variant whose tap plays the sound before it tells the level.
struct Game_TapSpriteSwapSoundFirst
{
    Game_TapSpriteSwap base;
};
VO2ROD_DECLARE_CLASS(Game_TapSpriteSwapSoundFirst);

void TapSpriteSwapSoundFirst_Tap(Game_TapSpriteSwapSoundFirst* self);
