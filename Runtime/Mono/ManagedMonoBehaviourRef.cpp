/*
 * Connects a behaviour to its script by passing on what the script cache knows and deciding which
 * scripts an owner may carry. SetScriptCache is the point where the method table changes;
 * GetMethod and the message calls built on it read that table afterwards. A rebuild therefore
 * takes the owner out of its managers under the old table and puts it back under the new one. The
 * type checks sort scripts into component scripts and scriptable-object scripts, and the set and
 * validate methods rest on that split.
 */
#include "Runtime/Mono/ManagedMonoBehaviourRef.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Utilities/Format.h"

namespace
{
bool IsScriptableObjectType(int32_t type)
{
    return type == kScriptTypeScriptableObjectDerived || type == kScriptTypeEditorScriptableObjectDerived;
}

// An ID of 0, an object that can't be found and an object that is no MonoScript all give resolved
// = false. MaySetScript needs that flag, because a loaded script may itself report the
// not-initialized type.
int32_t ScriptTypeOf(int32_t scriptInstanceID, bool& resolved)
{
    Object* object = scriptInstanceID != 0 ? InstanceIDToObject(scriptInstanceID) : nullptr;
    resolved = object != nullptr && object->Is<MonoScript>();
    return resolved ? static_cast<MonoScript*>(object)->GetScriptType() : kScriptTypeNotInitialized;
}
} // namespace

int32_t ManagedMonoBehaviourRef::GetScriptType() const
{
    return GetScriptCache() != nullptr ? GetScriptCache()->GetScriptType() : kScriptTypeNotInitialized;
}

bool ManagedMonoBehaviourRef::IsStateMachineBehaviour() const
{
    return GetScriptCache() != nullptr && GetScriptCache()->IsStateMachineBehaviour();
}

bool ManagedMonoBehaviourRef::IsSharedBetweenAnimators() const
{
    return GetScriptCache() != nullptr && GetScriptCache()->IsSharedBetweenAnimators();
}

int32_t ManagedMonoBehaviourRef::GetExecutionOrder() const
{
    return GetScriptCache() != nullptr ? GetScriptCache()->GetExecutionOrder() : 0;
}

ScriptingClassPtr ManagedMonoBehaviourRef::GetClass() const
{
    return GetScriptCache() != nullptr ? GetScriptCache()->GetClass() : nullptr;
}

// False means the managed instance died during the messages sent here. An owner without an
// instance has nothing to lose and answers true.
bool ManagedMonoBehaviourRef::CheckHost(Object& owner)
{
    ScriptingObjectPtr instance = GetInstance(owner);
    if (instance == nullptr)
        return true;
    // A state machine behaviour gets the messages when it is shared between animators or isn't
    // persistent, the same test AwakeFromLoad uses before waking one. Other behaviours get them
    // only with a scriptable-object script; component scripts get OnDisable from
    // RemoveFromManager.
    const bool stateMachine = IsStateMachineBehaviour();
    const bool sends =
        stateMachine ? IsSharedBetweenAnimators() || !owner.IsPersistent() : IsScriptableObjectType(GetScriptType());
    if (sends && owner.Is<MonoBehaviour>())
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(owner);
        if (ScriptingMethodPtr onDisable = GetMethod(kSlotOnDisable))
            behaviour.InvokeScriptMethod(onDisable);
        // OnDisable is script code and may destroy its own object, so the instance is tested again
        // before the second message.
        if (!IsManagedInstanceAlive(instance))
            return false;
        if (ScriptingMethodPtr onDisableInternal = GetMethod(kSlotOnDisableInternal))
            behaviour.InvokeScriptMethod(onDisableInternal);
    }
    return IsManagedInstanceAlive(instance);
}

void ManagedMonoBehaviourRef::RebuildMonoInstanceForScript(Object& owner, ScriptingClass* scriptClass,
                                                           ScriptingObjectPtr instance, Object* script)
{
    // RemoveFromManager sends OnDisable and looks up its slots in the old method table, so it has
    // to run before the base call replaces the cache. For an owner that is no Behaviour wasAdded
    // stays false, which also guards the pointer below.
    Behaviour* behaviour = owner.Is<Behaviour>() ? static_cast<Behaviour*>(&owner) : nullptr;
    const bool wasAdded = behaviour != nullptr && behaviour->IsAddedToManager();
    if (wasAdded)
        behaviour->RemoveFromManager();
    SerializableManagedRef::RebuildMonoInstanceForScript(owner, scriptClass, instance, script);
    if (wasAdded && behaviour->IsAddedToManager())
        behaviour->AddToManager();
}

void ManagedMonoBehaviourRef::ReportMissingScript(Object& owner)
{
    // Silent outside play mode, and also when a class is known, since then the script isn't
    // missing.
    if (!IsPlaying() || GetClass() != nullptr)
        return;
    const GameObject* gameObject =
        owner.Is<Vuruz::Component>() ? static_cast<Vuruz::Component&>(owner).GetGameObjectPtr() : nullptr;
    const char* name = gameObject != nullptr ? gameObject->GetName() : nullptr;
    const core::string text = FormatString("The referenced script on this Behaviour (Game Object '%s') is missing!",
                                           name != nullptr ? name : "<null>");
    WarningStringObject(text.c_str(), owner.GetInstanceID());
}

// Each text holds one "%s", which the rebuild fills with the display name. The empty default means
// that there is nothing to report, and the caller then logs no warning.
const char* ManagedMonoBehaviourRef::GetScriptErrorText(int32_t scriptType) const
{
    switch (scriptType)
    {
    case kScriptTypeScriptMissing:
        return "The referenced script (%s) on this Behaviour is missing!";
    case kScriptTypeClassIsGeneric:
        return "The class named '%s' is generic. Generic MonoBehaviours are not supported!";
    case kScriptTypeClassIsInterface:
        return "The class named '%s' is an interface. The script can't be an interface!";
    case kScriptTypeClassIsAbstract:
        return "The class named '%s' is abstract. The script class can't be abstract!";
    case kScriptTypeClassDoesNotExist:
        return "The class named '%s' does not exist!";
    case kScriptTypeClassNotDerivedFromMonoBehaviour:
        return "The class named '%s' is not derived from MonoBehaviour or ScriptableObject!";
    case kScriptTypeNotInitialized:
        return "The class named '%s' is not yet initialized!";
    default:
        return "";
    }
}

bool ManagedMonoBehaviourRef::MaySetScript(Object& owner, int32_t scriptInstanceID)
{
    bool resolved = false;
    const int32_t type = ScriptTypeOf(scriptInstanceID, resolved);
    // A script that can't be loaded now has no known kind, so it is accepted rather than losing
    // the stored reference.
    if (!resolved)
        return true;
    const GameObject* gameObject =
        owner.Is<Vuruz::Component>() ? static_cast<Vuruz::Component&>(owner).GetGameObjectPtr() : nullptr;
    if (gameObject != nullptr)
        return !IsScriptableObjectType(type);
    // Without a game object the present script decides. A scriptable object refuses only a
    // MonoBehaviour-derived script, so one that is abstract or doesn't exist is still accepted; a
    // present script of another kind refuses scriptable-object scripts.
    bool currentResolved = false;
    const int32_t currentType = ScriptTypeOf(GetScriptInstanceID(), currentResolved);
    if (currentResolved)
        return IsScriptableObjectType(currentType) ? type != kScriptTypeMonoBehaviourDerived
                                                   : !IsScriptableObjectType(type);
    return true;
}

bool ManagedMonoBehaviourRef::ValidateClassForInstance(Object* script, ScriptingClass* scriptClass)
{
    // A missing script or one without a cache counts as not initialized and ends in the last error
    // below, so true is returned only for a script with a cache and a usable type.
    MonoScript* monoScript = script != nullptr && script->Is<MonoScript>() ? static_cast<MonoScript*>(script) : nullptr;
    const int32_t type = monoScript != nullptr && monoScript->GetScriptCache() != nullptr ? monoScript->GetScriptType()
                                                                                          : kScriptTypeNotInitialized;
    const char* className = scriptClass != nullptr ? scripting_class_get_name(scriptClass) : "";
    if (type == kScriptTypeClassIsAbstract)
    {
        ErrorString(FormatString("Can not create instance of abstract class '%s'.", className).c_str());
        return false;
    }
    if (type == kScriptTypeMonoBehaviourDerived || IsScriptableObjectType(type))
        return true;
    ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                             "ScriptableObject.",
                             className)
                    .c_str());
    return false;
}

bool ManagedMonoBehaviourRef::IsSupportedScriptType(int32_t scriptType) const
{
    return scriptType == kScriptTypeMonoBehaviourDerived || IsScriptableObjectType(scriptType);
}

// The table belongs to the cache, so pointer and count are replaced together with it. With a null
// cache the count becomes 0 and GetMethod answers null for every slot.
void ManagedMonoBehaviourRef::SetScriptCache(MonoScriptCache* cache)
{
    SerializableManagedRef::SetScriptCache(cache);
    m_Methods = cache != nullptr ? cache->GetMethodTable() : nullptr;
    m_MethodCount = cache != nullptr ? cache->GetMethodCount() : 0;
}
