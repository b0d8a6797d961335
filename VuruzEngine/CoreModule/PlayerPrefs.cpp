/*
 * Reads and writes preferences by forwarding to the engine's store through the internal-call
 * bindings. The three setters share one path: the binding reports whether the value was stored,
 * and ThrowIfRefused turns a zero answer into a managed exception. The getters, HasKey, DeleteAll
 * and Save pass straight through and raise nothing themselves.
 */
#include "VuruzEngine/CoreModule/PlayerPrefs.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/PlayerPrefsException.h"

namespace
{
// Does not return when stored is 0, so a setter that comes back normally has had its value
// accepted.
void ThrowIfRefused(ScriptingBool stored)
{
    if (stored != 0)
        return;
    VuruzEngine_PlayerPrefsException* exception = reinterpret_cast<VuruzEngine_PlayerPrefsException*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_PlayerPrefsException)));
    // The constructor is called explicitly to set the message, which has to happen before the
    // raise hands the object over.
    PlayerPrefsException_ctor(exception, scripting_string_new(kPlayerPrefsSetFailedMessage));
    scripting_raise_exception(&exception->base.header);
}
} // namespace

void PlayerPrefs_SetInt(ScriptingString* key, int32_t value)
{
    ThrowIfRefused(Binding::PlayerPrefs_TrySetInt::Call(key, value));
}

void PlayerPrefs_SetFloat(ScriptingString* key, float value)
{
    ThrowIfRefused(Binding::PlayerPrefs_TrySetFloat::Call(key, value));
}

void PlayerPrefs_SetString(ScriptingString* key, ScriptingString* value)
{
    ThrowIfRefused(Binding::PlayerPrefs_TrySetSetString::Call(key, value));
}

int32_t PlayerPrefs_GetInt(ScriptingString* key, int32_t defaultValue)
{
    return Binding::PlayerPrefs_GetInt::Call(key, defaultValue);
}

// Supplies 0 as the default, so a result of 0 can mean a stored 0 or a missing key; HasKey tells
// them apart.
int32_t PlayerPrefs_GetInt(ScriptingString* key)
{
    return PlayerPrefs_GetInt(key, 0);
}

float PlayerPrefs_GetFloat(ScriptingString* key, float defaultValue)
{
    return Binding::PlayerPrefs_GetFloat::Call(key, defaultValue);
}

ScriptingString* PlayerPrefs_GetString(ScriptingString* key, ScriptingString* defaultValue)
{
    return Binding::PlayerPrefs_GetString::Call(key, defaultValue);
}

ScriptingString* PlayerPrefs_GetString(ScriptingString* key)
{
    return PlayerPrefs_GetString(key, scripting_string_new(""));
}

bool PlayerPrefs_HasKey(ScriptingString* key)
{
    return Binding::PlayerPrefs_HasKey::Call(key) != 0;
}

void PlayerPrefs_DeleteAll()
{
    Binding::PlayerPrefs_DeleteAll::Call();
}

void PlayerPrefs_Save()
{
    Binding::PlayerPrefs_Save::Call();
}

VO2ROD_CLASS_BEGIN(VuruzEngine_PlayerPrefs, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "PlayerPrefs",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()
