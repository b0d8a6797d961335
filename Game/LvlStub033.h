#pragma once
#include "Game/LvlMajorityRounds.h"

// LvlStub033: the round clips' event entries, passed on to the majority level.
struct Game_LvlStub033
{
    VuruzEngine_MonoBehaviour base;
    Game_LvlMajorityRounds* level;
};
VO2ROD_DECLARE_CLASS(Game_LvlStub033);

void LvlStub033_ResetItems(Game_LvlStub033* self);
void LvlStub033_FinalCheck(Game_LvlStub033* self);
