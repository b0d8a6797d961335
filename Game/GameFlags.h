#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// GameFlags: switches and counters kept in the player preferences. Nothing is held here: every call
// reads or writes the preference. A flag is on only when it holds exactly 1; setters store 1 or 0
// and leave the flush to the next store change or to the engine's own on pause and quit.
struct GameFlags
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(GameFlags);

// Shared with the progress store, which raises the count.
extern const char* const kGameChapterCountKey;
// The preference of each flag, in the order of the getters below.
extern const char* const kGameFlagKeys[6];

bool GameFlags_get_UnlockAllChapters();
bool GameFlags_get_NoAnalyticsNoLocks();
bool GameFlags_get_LogConsoleEnabled();
bool GameFlags_get_DebugToggleEnabled();
bool GameFlags_get_ChapterUnlockPending();
// On when absent: a fresh installation is a first run.
bool GameFlags_get_FirstRun();
void GameFlags_SetUnlockAllChapters(bool value);
void GameFlags_SetNoAnalyticsNoLocks(bool value);
void GameFlags_SetLogConsoleEnabled(bool value);
void GameFlags_SetDebugToggleEnabled(bool value);
void GameFlags_SetChapterUnlockPending(bool value);
void GameFlags_ClearFirstRun();
// 4 while every chapter is unlocked for testing, else the stored count.
int32_t GameFlags_get_ChapterCount();
int32_t GameFlags_get_StoredChapterCount();
