#pragma once
#include "Game/StageCheckForwarder.h"

// LvlStub042: Passes the step clips' end events on to the step level.
struct Game_LvlStub042
{
    Game_StageCheckForwarder base;
};
VO2ROD_DECLARE_CLASS(Game_LvlStub042);
