#pragma once
#include "Game/GameRoutine.h"

// Waits, then loads the scene of the build index in single mode.
struct Game_SceneIndexLoadRoutine
{
    GameRoutine base;
    int32_t buildIndex;
};
VO2ROD_DECLARE_CLASS(Game_SceneIndexLoadRoutine);

Game_SceneIndexLoadRoutine* SceneIndexLoadRoutine_New(int32_t buildIndex, float delay);
bool SceneIndexLoadRoutine_MoveNext(Game_SceneIndexLoadRoutine* self);
