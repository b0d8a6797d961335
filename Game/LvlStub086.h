#pragma once
#include "Game/StepControllerRelay.h"

// LvlStub086: The area outside the dots; touching it breaks the stroke.
struct Game_LvlStub086
{
    Game_StepControllerRelay base;
};
VO2ROD_DECLARE_CLASS(Game_LvlStub086);
