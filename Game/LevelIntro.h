#pragma once
#include "Game/IntroSequence.h"

// LevelIntro: The first-run prologue under the name the game's flow knows it by.
struct Game_LevelIntro
{
    Game_IntroSequence base;
};
VO2ROD_DECLARE_CLASS(Game_LevelIntro);
