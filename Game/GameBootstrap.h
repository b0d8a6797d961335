#pragma once
#include <cstdint>
#include "Game/DelayedAction.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// GameBootstrap: the first scene's root behaviour. It wakes before any menu, fixes the frame rate,
// keeps its listed objects across scene loads, brings the tables and the progress store up in their
// order, and then holds the play state for the whole process. The play state is never stored: it
// lives as long as the kept object does. Delayed actions run as its coroutines, so they survive the
// scene that started them.
struct Game_GameBootstrap
{
    VuruzEngine_MonoBehaviour base;
    bool unlockAllSetting;
    bool menuIntroPlayed;
    bool menuHighlightPending;
    bool endingPending;
    ScriptingArray* keepAlive; // engine objects; the bootstrap's own object among them
    int32_t currentChapter;
    int32_t currentLevel;
    ScriptingString* currentLevelScene;
};
struct Game_GameBootstrap_StaticFields
{
    Game_GameBootstrap* s_Instance;
};
VO2ROD_DECLARE_CLASS(Game_GameBootstrap);
VO2ROD_MANAGED_TYPE(Game_GameBootstrap*, "GameBootstrap", Game_GameBootstrap);

// The game's frame rate.
constexpr int32_t kGameFrameRate = 60;

// Null until the first scene wakes; every script relies on that scene having one.
Game_GameBootstrap* GameBootstrap_get_Instance();
// The instance for a call on it: none raises the null reference a call on it would.
Game_GameBootstrap* GameBootstrap_Require();
void GameBootstrap_Awake(Game_GameBootstrap* self);
// Other running actions go on.
void GameBootstrap_StartDelayedAction(Game_GameBootstrap* self, Game_DelayedAction* action, float delay);
void GameBootstrap_AdvanceChapter(Game_GameBootstrap* self);
void GameBootstrap_SetCurrent(Game_GameBootstrap* self, int32_t chapter, int32_t level);
