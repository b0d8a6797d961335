#pragma once
#include "Game/LvlEchoSequence.h"

// LvlTweenMove038: replays the round's calls once while armed, then turns one of its behaviours
// off (its tap), so that a replay cannot be asked for again before the scene arms it.
struct Game_LvlTweenMove038
{
    VuruzEngine_MonoBehaviour base;
    Game_LvlEchoSequence* level;
    VuruzEngine_Behaviour* behaviour;
    bool armed;
};
VO2ROD_DECLARE_CLASS(Game_LvlTweenMove038);

void LvlTweenMove038_Play(Game_LvlTweenMove038* self);
void LvlTweenMove038_Arm(Game_LvlTweenMove038* self);
