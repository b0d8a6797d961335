#pragma once
#include "Game/LvlEchoSequence.h"

// LvlTweenMove040: the piece that starts the first demo; it does so once, later taps ask nothing.
struct Game_LvlTweenMove040
{
    VuruzEngine_MonoBehaviour base;
    Game_LvlEchoSequence* level;
    bool pending;
};
VO2ROD_DECLARE_CLASS(Game_LvlTweenMove040);

void LvlTweenMove040_ctor(Game_LvlTweenMove040* self);
void LvlTweenMove040_Play(Game_LvlTweenMove040* self);
