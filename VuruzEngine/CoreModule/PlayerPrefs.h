#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.PlayerPrefs: the persistent key-value store of the game. No state here: every read
// goes to the engine's store, and a value set is visible to the next read before any Save.
struct VuruzEngine_PlayerPrefs
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PlayerPrefs);

// The one message of the exception the three setters raise when the store refuses a value.
constexpr const char* kPlayerPrefsSetFailedMessage = "Could not store preference value";

// A refused value raises PlayerPrefsException; the key keeps what the store held.
void PlayerPrefs_SetInt(ScriptingString* key, int32_t value);
void PlayerPrefs_SetFloat(ScriptingString* key, float value);
void PlayerPrefs_SetString(ScriptingString* key, ScriptingString* value);
// The default when the key is missing or holds another type.
int32_t PlayerPrefs_GetInt(ScriptingString* key, int32_t defaultValue);
int32_t PlayerPrefs_GetInt(ScriptingString* key);
float PlayerPrefs_GetFloat(ScriptingString* key, float defaultValue);
// Never null: a null default reads as the empty string.
ScriptingString* PlayerPrefs_GetString(ScriptingString* key, ScriptingString* defaultValue);
ScriptingString* PlayerPrefs_GetString(ScriptingString* key);
bool PlayerPrefs_HasKey(ScriptingString* key);
void PlayerPrefs_DeleteAll();
void PlayerPrefs_Save();
