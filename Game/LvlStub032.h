#pragma once
#include "Game/MainRoutineStarter.h"

// LvlStub032: The stirring object; the mix runs as its own routine.
struct Game_LvlStub032
{
    Game_MainRoutineStarter base;
};
VO2ROD_DECLARE_CLASS(Game_LvlStub032);
