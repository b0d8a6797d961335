#pragma once
#include "Game/DelayedAction.h"
#include "Game/GameRoutine.h"

// Waits, then runs the action. The bootstrap runs these, so they outlive the scene that asked.
struct Game_DelayedActionRoutine
{
    GameRoutine base;
    Game_DelayedAction* action;
};
VO2ROD_DECLARE_CLASS(Game_DelayedActionRoutine);

Game_DelayedActionRoutine* DelayedActionRoutine_New(Game_DelayedAction* action, float delay);
bool DelayedActionRoutine_MoveNext(Game_DelayedActionRoutine* self);
