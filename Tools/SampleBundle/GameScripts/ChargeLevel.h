#pragma once
#include "Game/LevelSceneController.h"

// The image of the sample level scripts.
#define VUZ_GAME_SAMPLE_IMAGE "GameSample.dll"

// GameSample.ChargeLevel: the main script of a level with one hold-to-charge control. It logs each
// armed press ("ChargeLevel: hold") and, when the charge is complete, logs it and clears the level
// 2 s later, as the game's own level scripts do.
struct GameSample_ChargeLevel
{
    Game_LevelSceneController base;
};
VO2ROD_DECLARE_CLASS(GameSample_ChargeLevel);

void ChargeLevel_DestroyDoomed(GameSample_ChargeLevel* self);
void ChargeLevel_Finish(GameSample_ChargeLevel* self);
