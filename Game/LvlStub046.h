#pragma once
#include <cstdint>
#include "Game/LvlMeterBalance.h"

// LvlStub046: one of the meter level's actions (0 raises the meter, 1 and 2 lower it); a tap on the
// piece asks the level for its action.
struct Game_LvlStub046
{
    VuruzEngine_MonoBehaviour base;
    Game_LvlMeterBalance* level;
    int32_t actionType;
};
VO2ROD_DECLARE_CLASS(Game_LvlStub046);

void LvlStub046_Act(Game_LvlStub046* self);
