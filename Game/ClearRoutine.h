/*
 * A shared routine base carries the wait; this type adds only whose level to clear.
 */
#pragma once
#include "Game/GameRoutine.h"
#include "Game/LevelSceneController.h"

// Waits, then clears the owner's level.
struct Game_ClearRoutine
{
    // Must stay first for the cast in ClearRoutine_New.
    GameRoutine base;
    Game_LevelSceneController* owner;
};
VO2ROD_DECLARE_CLASS(Game_ClearRoutine);

Game_ClearRoutine* ClearRoutine_New(Game_LevelSceneController* owner, float delay);
bool ClearRoutine_MoveNext(Game_ClearRoutine* self);
