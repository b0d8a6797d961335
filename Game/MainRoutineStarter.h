#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// MainRoutineStarter: runs the main script's routine as a coroutine of its own whenever its object is
// shown, so the routine stops when this object is destroyed or disabled rather than with the main script.
struct Game_MainRoutineStarter
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* main;
};
VO2ROD_DECLARE_CLASS(Game_MainRoutineStarter);
VO2ROD_MANAGED_TYPE(Game_MainRoutineStarter*, "MainRoutineStarter", Game_MainRoutineStarter);

// The main script's operation that makes the routine (an enumerator).
extern const char* const kMainRoutineOperation;

void MainRoutineStarter_OnEnable(Game_MainRoutineStarter* self);
