/*
 * Reads and writes six on/off switches, and reads the chapter count, straight from the player
 * preferences, so the next call sees a change with no cached copy to refresh. The getters share
 * one helper that tests for exactly 1, and the setters share another that writes through the
 * progress store's save wrapper. One of the flags overrides the chapter count without touching the
 * stored number. The class block at the end registers the same functions for managed callers.
 */
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/ProgressStore.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/PlayerPrefs.h"

// A const pointer at namespace scope would have internal linkage by itself; the extern declaration
// in the header is what lets other sources link to this one.
const char* const kGameChapterCountKey = "ChapterCount";

namespace
{
const char* const kUnlockAllChaptersKey = "UnlockAllChapters";
const char* const kNoAnalyticsNoLocksKey = "NoAnalyticsNoLocks";
const char* const kLogConsoleKey = "LogConsole";
const char* const kDebugToggleKey = "DebugToggle";
const char* const kChapterUnlockPendingKey = "ChapterUnlockPending";
const char* const kFirstRunKey = "FirstRun";
const int32_t kAllChapters = 4;
} // namespace

// The size 6 is repeated in the header, so a new flag needs its key here and both sizes raised.
// With too few keys the array would end in null pointers.
const char* const kGameFlagKeys[6] = {kUnlockAllChaptersKey, kNoAnalyticsNoLocksKey, kLogConsoleKey,
                                      kDebugToggleKey,       kChapterUnlockPendingKey, kFirstRunKey};

namespace
{

// A stored 2 or -1 reads as off. The default passes through the same test, so absent = 1 turns a
// missing key on and 0 turns it off.
bool IsOn(const char* key, int32_t absent)
{
    return PlayerPrefs_GetInt(scripting_string_new(key), absent) == 1;
}

// The lambda captures both parameters by reference, so it is valid only while this call runs.
void Store(const char* key, bool value)
{
    SavePreferences("GameFlags", key, [&] { PlayerPrefs_SetInt(scripting_string_new(key), value ? 1 : 0); });
}
} // namespace

bool GameFlags_get_UnlockAllChapters()
{
    return IsOn(kUnlockAllChaptersKey, 0);
}

bool GameFlags_get_NoAnalyticsNoLocks()
{
    return IsOn(kNoAnalyticsNoLocksKey, 0);
}

bool GameFlags_get_LogConsoleEnabled()
{
    return IsOn(kLogConsoleKey, 0);
}

bool GameFlags_get_DebugToggleEnabled()
{
    return IsOn(kDebugToggleKey, 0);
}

bool GameFlags_get_ChapterUnlockPending()
{
    return IsOn(kChapterUnlockPendingKey, 0);
}

bool GameFlags_get_FirstRun()
{
    return IsOn(kFirstRunKey, 1);
}

void GameFlags_SetUnlockAllChapters(bool value)
{
    Store(kUnlockAllChaptersKey, value);
}

void GameFlags_SetNoAnalyticsNoLocks(bool value)
{
    Store(kNoAnalyticsNoLocksKey, value);
}

void GameFlags_SetLogConsoleEnabled(bool value)
{
    Store(kLogConsoleKey, value);
}

void GameFlags_SetDebugToggleEnabled(bool value)
{
    Store(kDebugToggleKey, value);
}

void GameFlags_SetChapterUnlockPending(bool value)
{
    Store(kChapterUnlockPendingKey, value);
}

// Stores 0 rather than deleting the key, because a missing key reads as a first run.
void GameFlags_ClearFirstRun()
{
    Store(kFirstRunKey, false);
}

// With a stored count of 2 this returns 4 while the unlock flag is on, and 2 again once it is off.
int32_t GameFlags_get_ChapterCount()
{
    return GameFlags_get_UnlockAllChapters() ? kAllChapters : GameFlags_get_StoredChapterCount();
}

// Without the key one chapter is reported; a stored number is returned as it is, with no clamping.
int32_t GameFlags_get_StoredChapterCount()
{
    return PlayerPrefs_GetInt(scripting_string_new(kGameChapterCountKey), 1);
}

// Abstract and sealed together are how metadata expresses a static class.
VO2ROD_CLASS_BEGIN(GameFlags, VUZ_GAME_IMAGE, "", "GameFlags", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t api = kMethodAttrPublic | kMethodAttrStatic;
    // The special-name bit marks a method as a property accessor.
    const uint32_t getter = api | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_UnlockAllChapters", GameFlags_get_UnlockAllChapters, "System.Boolean", "", getter);
    VO2ROD_METHOD("get_NoAnalyticsNoLocks", GameFlags_get_NoAnalyticsNoLocks, "System.Boolean", "", getter);
    VO2ROD_METHOD("get_LogConsoleEnabled", GameFlags_get_LogConsoleEnabled, "System.Boolean", "", getter);
    VO2ROD_METHOD("get_DebugToggleEnabled", GameFlags_get_DebugToggleEnabled, "System.Boolean", "", getter);
    VO2ROD_METHOD("get_ChapterUnlockPending", GameFlags_get_ChapterUnlockPending, "System.Boolean", "", getter);
    VO2ROD_METHOD("get_FirstRun", GameFlags_get_FirstRun, "System.Boolean", "", getter);
    VO2ROD_METHOD("get_ChapterCount", GameFlags_get_ChapterCount, "System.Int32", "", getter);
    VO2ROD_METHOD("get_StoredChapterCount", GameFlags_get_StoredChapterCount, "System.Int32", "", getter);
    VO2ROD_METHOD("SetUnlockAllChapters", GameFlags_SetUnlockAllChapters, "System.Void", "System.Boolean", api);
    VO2ROD_METHOD("SetNoAnalyticsNoLocks", GameFlags_SetNoAnalyticsNoLocks, "System.Void", "System.Boolean", api);
    VO2ROD_METHOD("SetLogConsoleEnabled", GameFlags_SetLogConsoleEnabled, "System.Void", "System.Boolean", api);
    VO2ROD_METHOD("SetDebugToggleEnabled", GameFlags_SetDebugToggleEnabled, "System.Void", "System.Boolean", api);
    VO2ROD_METHOD("SetChapterUnlockPending", GameFlags_SetChapterUnlockPending, "System.Void", "System.Boolean",
                  api);
    VO2ROD_METHOD("ClearFirstRun", GameFlags_ClearFirstRun, "System.Void", "", api);
VO2ROD_CLASS_END()
