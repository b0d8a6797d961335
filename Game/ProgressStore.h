#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "Game/LevelRecord.h"
#include "Platform/VO2ROD/CorlibList.h"

// ProgressStore: per level, unlocked and cleared, mirrored in the player preferences after every
// change; plus the interface language. The list position of a record is its storage index, not
// its level number.
struct ProgressStore
{
    ScriptingObject header;
    ManagedList<LevelRecord>* records;
};
struct ProgressStore_StaticFields
{
    ProgressStore* s_Instance;
};
VO2ROD_DECLARE_CLASS(ProgressStore);

enum : int32_t
{
    kLevelFieldUnlocked = 0,
    kLevelFieldCleared = 1,
};

// The preference of the language column.
extern const char* const kLanguagePreferenceKey;

// Runs the preference writes of one save. A store that refuses them (a preferences folder that
// cannot be made) raises PlayerPrefsException: that is logged here, once for the save, and the game
// goes on with what it holds, as no save may stop a level's clear. False when refused.
bool SavePreferences(const char* who, const std::string& what, const std::function<void()>& writes);

// Made and loaded on the first call.
ProgressStore* ProgressStore_get_Instance();
void ProgressStore_Load(ProgressStore* self);
void ProgressStore_SeedFromTable(ProgressStore* self);
void ProgressStore_Save(ProgressStore* self);
// False when no record has the level.
bool ProgressStore_IsLevelUnlocked(ProgressStore* self, int32_t levelId);
bool ProgressStore_IsLevelCleared(ProgressStore* self, int32_t levelId);
// Field 0 sets unlocked; field 1 sets cleared, unlocks the next record and raises the highest
// cleared level; another field only flushes. Nothing when no record has the level.
void ProgressStore_SetLevelState(ProgressStore* self, int32_t levelId, bool value, int32_t field);
void ProgressStore_IncrementChapterCount(ProgressStore* self);
// Erases every preference and empties the list, which is not seeded again until the next start.
void ProgressStore_Reset(ProgressStore* self);
void ProgressStore_SaveLanguage(ProgressStore* self);
void ProgressStore_LoadLanguage(ProgressStore* self);
void ProgressStore_LogReady(ProgressStore* self);
int32_t ProgressStore_get_HighestClearedLevel(ProgressStore* self);
