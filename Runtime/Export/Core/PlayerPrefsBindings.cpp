/*
 * Gives managed code access to the stored preferences, converting keys and string values to UTF-8
 * on the way in and strings back on the way out. Storage itself is in PlayerPrefs; these functions
 * add only the conversions, the notifications around DeleteAll and the calls to Sync. No setter
 * here calls Sync, so managed code asks for a save through PlayerPrefs_Save.
 */
#include "Platform/Foundation/PlayerPrefs.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

ScriptingBool InternalCalls::PlayerPrefs_TrySetInt(ScriptingStringPtr key, int32_t value)
{
    ScriptingStringArgument keyText(key);
    // The result is handed back so that the managed caller can tell a refused write from a stored
    // one.
    return PlayerPrefs::SetInt(keyText.ToUTF8(), value);
}

ScriptingBool InternalCalls::PlayerPrefs_TrySetFloat(ScriptingStringPtr key, float value)
{
    ScriptingStringArgument keyText(key);
    return PlayerPrefs::SetFloat(keyText.ToUTF8(), value);
}

ScriptingBool InternalCalls::PlayerPrefs_TrySetSetString(ScriptingStringPtr key, ScriptingStringPtr value)
{
    ScriptingStringArgument keyText(key);
    ScriptingStringArgument valueText(value);
    return PlayerPrefs::SetString(keyText.ToUTF8(), valueText.ToUTF8());
}

int32_t InternalCalls::PlayerPrefs_GetInt(ScriptingStringPtr key, int32_t defaultValue)
{
    ScriptingStringArgument keyText(key);
    return PlayerPrefs::GetInt(keyText.ToUTF8(), defaultValue);
}

float InternalCalls::PlayerPrefs_GetFloat(ScriptingStringPtr key, float defaultValue)
{
    ScriptingStringArgument keyText(key);
    return PlayerPrefs::GetFloat(keyText.ToUTF8(), defaultValue);
}

ScriptingStringPtr InternalCalls::PlayerPrefs_GetString(ScriptingStringPtr key, ScriptingStringPtr defaultValue)
{
    ScriptingStringArgument keyText(key);
    ScriptingStringArgument defaultText(defaultValue);
    // A null default converts to the empty string, so the result is never null.
    const core::string value = PlayerPrefs::GetString(keyText.ToUTF8(), defaultText.ToUTF8());
    return CreateScriptingString(value);
}

ScriptingBool InternalCalls::PlayerPrefs_HasKey(ScriptingStringPtr key)
{
    ScriptingStringArgument keyText(key);
    return PlayerPrefs::HasKey(keyText.ToUTF8());
}

void InternalCalls::PlayerPrefs_DeleteAll()
{
    // Listeners run twice: with 0 while the old values can still be read, and with 1 once they are
    // gone.
    PlayerPrefs::GetNotificationList().Invoke(0);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::GetNotificationList().Invoke(1);
    // Comes after the second notification, so that a value stored by a listener in that round is
    // covered by the same save.
    PlayerPrefs::Sync();
}

void InternalCalls::PlayerPrefs_Save()
{
    // A failed save has been logged, and the file on disk is still the last one saved whole.
    PlayerPrefs::Sync();
}
