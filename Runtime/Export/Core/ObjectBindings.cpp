/*
 * Carries out the managed Object calls for destruction, search, naming and copying. Calls that
 * need a live object resolve it with GetRequiredEngineObject, DestroyImmediate and ToString let
 * null through with GetOptionalEngineObject, and Destroy works from the instance id alone. The
 * search, text and id lookups then pass through the VuruzEngineObjectBindings functions, which
 * hold no receiver checks of their own. The copying calls produce a native object and wrap it
 * before returning, so the managed caller never sees a native pointer. Nothing is remembered here
 * between calls.
 */
#include "Runtime/Export/Core/ObjectBindings.h"
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/SceneManager/SceneManagerHooks.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/Scripting/ScriptingObjectRules.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
// The pose arrives as the addresses of the caller's values; read them once, as whole values.
Vector3f ReadPosition(const void* address)
{
    Vector3f position;
    // Copying bytes asks nothing of the address's alignment, but the address must lead to a whole
    // Vector3f, since null is not tested here.
    std::memcpy(&position, address, sizeof(position));
    return position;
}

Quaternionf ReadRotation(const void* address)
{
    Quaternionf rotation;
    std::memcpy(&rotation, address, sizeof(rotation));
    return rotation;
}
} // namespace

namespace VuruzEngineObjectBindings
{
ScriptingArrayPtr FindObjectsOfType(ScriptingObjectPtr type)
{
    // The same search as Resources_FindObjectsOfTypeAll, which passes kFindAnyObject instead; the
    // mode is the only difference between the two calls.
    return FindAllObjectsOfType(type, kFindActiveSceneObjects);
}

// Takes a pointer, unlike GetName, because a null object is a valid input with a text of its own.
ScriptingStringPtr ToString(Object* object)
{
    return CreateScriptingString(ObjectToString(object));
}

ScriptingStringPtr GetName(Object& object)
{
    return scripting_string_new(object.GetName());
}

void SetName(Object& object, const core::string& name)
{
    // Passing a C string means a name with a zero character inside is cut at that character.
    object.SetName(name.c_str());
}

ScriptingObjectPtr FindObjectFromInstanceID(int32_t instanceID)
{
    return GetScriptingWrapperForInstanceIDFast(instanceID);
}
} // namespace VuruzEngineObjectBindings

void InternalCalls::Object_Destroy(ScriptingObjectPtr object, float delay)
{
    // Null and destroyed objects are id 0, which the destruction ignores.
    Scripting::DestroyObjectFromScripting(GetInstanceIDFromScriptingWrapper(object), delay);
}

void InternalCalls::Object_DestroyImmediate(ScriptingObjectPtr object, ScriptingBool allowDestroyingAssets)
{
    ScriptingExceptionPtr exception = nullptr;
    // A null reference is passed on as a null pointer, so how to answer it is the engine's
    // decision, not this function's.
    Scripting::DestroyObjectFromScriptingImmediate(GetOptionalEngineObject<Object>(object), allowDestroyingAssets != 0,
                                                   &exception);
    // The failure comes back through the out parameter and is raised only here, once the
    // destruction call has returned and its own frames are gone.
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

ScriptingArrayPtr InternalCalls::Object_FindObjectsOfType(ScriptingObjectPtr type)
{
    return VuruzEngineObjectBindings::FindObjectsOfType(type);
}

void InternalCalls::Object_DontDestroyOnLoad(ScriptingObjectPtr object)
{
    // Resolved before the hook is looked up, so the check on the receiver applies even in a
    // program without a scene manager.
    Object& target = GetRequiredEngineObject<Object>(object);
    const SceneManagerHooks& hooks = GetSceneManagerHooks();
    if (hooks.dontDestroyOnLoad != nullptr)
    {
        hooks.dontDestroyOnLoad(target);
        return;
    }
    // Without a scene manager nothing is ever unloaded; say so once rather than pretend to have moved it.
    PostLogRecordOnce("DontDestroyOnLoad: there is no scene manager in this program; the object stays where it is.",
                      kLogModeScriptingWarning, target.GetInstanceID());
}

void InternalCalls::Object_set_hideFlags(ScriptingObjectPtr self, int32_t flags)
{
    GetRequiredEngineObject<Object>(self).SetHideFlags(flags);
}

int32_t InternalCalls::Object_GetOffsetOfInstanceIDInCPlusPlusObject()
{
    // Asked of the native class rather than written as a constant, so the answer follows Object's
    // layout when its fields change.
    return static_cast<int32_t>(Object::GetOffsetOfInstanceIDMember());
}

ScriptingObjectPtr InternalCalls::Object_Internal_CloneSingle(ScriptingObjectPtr data)
{
    Object& source = GetRequiredEngineObject<Object>(data);
    return GetOrCreateScriptingWrapper(CloneObject(&source));
}

ScriptingObjectPtr InternalCalls::Object_Internal_CloneSingleWithParent(ScriptingObjectPtr data,
                                                                        ScriptingObjectPtr parent,
                                                                        ScriptingBool worldPositionStays)
{
    Object& source = GetRequiredEngineObject<Object>(data);
    // Both references are resolved before anything is cloned; a bad parent therefore cannot leave
    // behind a clone that no one holds.
    Transform& parentTransform = GetRequiredEngineObject<Transform>(parent);
    // ScriptingBool is an integer type here, and any value other than 0 counts as true.
    return GetOrCreateScriptingWrapper(CloneObjectWithParent(&source, &parentTransform, worldPositionStays != 0));
}

ScriptingObjectPtr InternalCalls::Object_Internal_InstantiateSingle_Injected(ScriptingObjectPtr data, void* position,
                                                                             void* rotation)
{
    Object& source = GetRequiredEngineObject<Object>(data);
    // C++ leaves the order of the two reads open, but both finish before InstantiateObject starts,
    // so nothing it does can alter the pose.
    return GetOrCreateScriptingWrapper(InstantiateObject(&source, ReadPosition(position), ReadRotation(rotation)));
}

ScriptingObjectPtr InternalCalls::Object_Internal_InstantiateSingleWithParent_Injected(ScriptingObjectPtr data,
                                                                                       ScriptingObjectPtr parent,
                                                                                       void* position, void* rotation)
{
    Object& source = GetRequiredEngineObject<Object>(data);
    Transform& parentTransform = GetRequiredEngineObject<Transform>(parent);
    return GetOrCreateScriptingWrapper(
        InstantiateObjectWithParent(&source, &parentTransform, ReadPosition(position), ReadRotation(rotation)));
}

ScriptingStringPtr InternalCalls::Object_ToString(ScriptingObjectPtr object)
{
    return VuruzEngineObjectBindings::ToString(GetOptionalEngineObject<Object>(object));
}

ScriptingStringPtr InternalCalls::Object_GetName(ScriptingObjectPtr object)
{
    // Needs a live object, where Object_ToString would answer a null one with text.
    return VuruzEngineObjectBindings::GetName(GetRequiredEngineObject<Object>(object));
}

void InternalCalls::Object_SetName(ScriptingObjectPtr object, ScriptingStringPtr name)
{
    Object& target = GetRequiredEngineObject<Object>(object);
    // A named local keeps the converted text alive through the SetName call, whether ToUTF8
    // returns a copy or a reference into it.
    ScriptingStringArgument text(name);
    VuruzEngineObjectBindings::SetName(target, text.ToUTF8());
}

ScriptingObjectPtr InternalCalls::Object_FindObjectFromInstanceID(int32_t instanceID)
{
    return VuruzEngineObjectBindings::FindObjectFromInstanceID(instanceID);
}
