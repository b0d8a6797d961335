#pragma once
#include "Game/HeightGauge.h"

// LvlScript093: A slider whose value the focus level reads every frame.
struct Game_LvlScript093
{
    Game_HeightGauge base;
};
VO2ROD_DECLARE_CLASS(Game_LvlScript093);
