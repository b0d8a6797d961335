#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct Game_LevelSceneController;

// LevelClearOnce: the scene's one way out of a level, taken once; later calls do nothing. The
// level's clear sequence leaves the level (analytics, transition, next scene).
struct Game_LevelClearOnce
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Behaviour* stopBehaviour;
    Game_LevelSceneController* controller;
    bool done;
};
VO2ROD_DECLARE_CLASS(Game_LevelClearOnce);

void LevelClearOnce_Clear(Game_LevelClearOnce* self);
