#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// GameAnalytics: the game's moments as custom analytics events, each also written to the log. Static
// operations only; the callers decide whether analytics is wanted.
struct GameAnalytics
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(GameAnalytics);

void GameAnalytics_SendStartupEvent();
void GameAnalytics_SendSceneEvent(ScriptingString* sceneName);
void GameAnalytics_SendBackKeyEvent(ScriptingString* text);
// A replay sends the replayed-clear event, a first clear the first-clear event; both then send the
// play-time event.
void GameAnalytics_SendLevelResult(ScriptingString* levelName, bool replay, float seconds);
void GameAnalytics_SendTimedLevelEvent(ScriptingString* levelName, float seconds);
void GameAnalytics_SendSettingsEvent(ScriptingString* text);
void GameAnalytics_SendMenuEvent(ScriptingString* text);
void GameAnalytics_SendChapterEvent(ScriptingString* text);
void GameAnalytics_SendLanguageEvent(ScriptingString* languageName);
// The label of the play-time range holding the seconds; negative and not-a-number fall in the last.
ScriptingString* GameAnalytics_PlayTimeBucket(float seconds);
