#pragma once
#include "Game/GameRoutine.h"
#include "Game/RandomRevealLevel.h"

// The reveal of RandomRevealLevel: a second's wait and the sound, then one random hidden item per
// step with a random gap, then the level's next operation on the bootstrap.
struct Game_RandomRevealRoutine
{
    GameRoutine base;
    Game_RandomRevealLevel* owner;
    bool sounded;
};
VO2ROD_DECLARE_CLASS(Game_RandomRevealRoutine);

Game_RandomRevealRoutine* RandomRevealRoutine_New(Game_RandomRevealLevel* owner);
bool RandomRevealRoutine_MoveNext(Game_RandomRevealRoutine* self);
