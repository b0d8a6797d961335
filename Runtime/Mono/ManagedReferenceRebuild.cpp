/*
 * Builds, replaces and removes the managed instance behind a native object's script reference. The
 * SetScript functions choose a script, store its instance ID in the reference and start a rebuild;
 * RebuildManagedInstance then drops the old instance, finds a cache, checks the script type and
 * binds or constructs the new instance. The object model reaches this code through function
 * pointers set by InstallManagedReferenceHooks. Problems are logged against the owner's instance
 * ID and leave the reference without a new instance.
 */
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/SerializableManagedRef.h"
#include "Runtime/Utilities/Format.h"

namespace
{
MonoScript* AsMonoScript(Object* object)
{
    return object != nullptr && object->Is<MonoScript>() ? static_cast<MonoScript*>(object) : nullptr;
}

MonoScript* ResolveScript(int32_t instanceID)
{
    return instanceID != 0 ? AsMonoScript(InstanceIDToObject(instanceID)) : nullptr;
}

void RetainCache(MonoScriptCache* cache)
{
    cache->Retain();
}

void ReleaseCache(MonoScriptCache* cache)
{
    cache->Release();
}

// Null for an object that isn't a MonoScript, so the hook may be asked about any object.
ScriptingClass* ClassOfScript(Object& script)
{
    MonoScript* monoScript = AsMonoScript(&script);
    return monoScript != nullptr ? monoScript->GetClass() : nullptr;
}

// The text has at most one "%s"; anything else in it is taken literally.
core::string FillDisplayName(const char* text, const core::string& name)
{
    // The name is put in by replacement, not by formatting, so a '%' inside a name does no harm.
    // For "The class named '%s' does not exist!" the marker is found at 17 and its two characters
    // give way to the name, or to Unknown when the name is empty.
    core::string result(text);
    const size_t at = result.find("%s");
    if (at != core::string::npos)
        result.replace(at, 2, name.empty() ? core::string("Unknown") : name);
    return result;
}
} // namespace

void EnsureScriptCache(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass, Object* script)
{
    // A cache already in place wins, even when it is of another class than klass.
    if (reference.GetScriptCache() != nullptr)
        return;
    MonoScript* monoScript = AsMonoScript(script);
    MonoScriptCache* cache = monoScript != nullptr ? monoScript->GetScriptCache() : nullptr;
    // With a null klass the script's own cache is taken as it is. With a class given, it must
    // match, or the reference would call the methods of a different class.
    if (cache != nullptr && (klass == nullptr || cache->GetClass() == klass))
    {
        reference.SetScriptCache(cache);
        return;
    }
    if (klass == nullptr)
        return;
    // The lookup hands over a count of its own. It is given back only after SetScriptCache has
    // stored the cache, so the cache can't vanish in between.
    MonoScriptCache* found =
        GetScriptCacheForClass(klass, &owner, monoScript != nullptr ? monoScript->GetExecutionOrder() : 0);
    reference.SetScriptCache(found);
    if (found != nullptr)
        found->Release();
}

void RebuildManagedInstance(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass,
                            ScriptingObjectPtr instance, Object* script)
{
    reference.ReleaseMonoInstance(owner);
    EnsureScriptCache(reference, owner, klass, script);
    MonoScriptCache* cache = reference.GetScriptCache();
    // A caller may pass only a script; the class then comes from the cache just ensured.
    if (klass == nullptr && cache != nullptr)
        klass = cache->GetClass();
    if (klass == nullptr || cache == nullptr)
    {
        reference.ReportMissingScript(owner);
        return;
    }
    const int32_t scriptType = cache->GetScriptType();
    // An abstract, generic or otherwise unusable class stops here, before anything is constructed.
    // The warning appears only in play mode.
    if (!reference.IsSupportedScriptType(scriptType))
    {
        if (IsPlaying())
        {
            const core::string text = FillDisplayName(reference.GetScriptErrorText(scriptType),
                                                      GetManagedReferenceDisplayName(reference, &owner));
            if (!text.empty())
                WarningStringObject(text.c_str(), owner.GetInstanceID());
        }
        return;
    }
    // A given instance was constructed elsewhere, so it is only tied to the owner and no
    // constructor runs here.
    if (instance != nullptr)
    {
        BindScriptingWrapper(instance, &owner);
        return;
    }
    // Bound before the constructor runs, so a constructor that asks for its native object finds it.
    ScriptingExceptionPtr exception = nullptr;
    instance = scripting_object_new_bound_and_construct(klass, &owner, &exception);
    // The exception and the null instance are tested separately, because a throwing constructor
    // doesn't by itself mean that no instance was made.
    if (exception != nullptr)
        LogScriptingException(exception, owner.GetInstanceID());
    if (instance == nullptr && IsPlaying())
        WarningStringObject(FormatString("The script '%s' could not be instantiated!",
                                         GetManagedReferenceDisplayName(reference, &owner).c_str())
                                .c_str(),
                            owner.GetInstanceID());
}

MonoScript* FindScriptForClass(SerializableManagedRef& reference, ScriptingClassPtr klass)
{
    if (klass == nullptr)
    {
        ErrorString("Instance couldn't be created because type was null.");
        return nullptr;
    }
    MonoScript* script = FindMonoScriptForClass(klass);
    // ValidateClassForInstance logs its own error, so a refusal needs no further message here.
    if (script == nullptr || !reference.ValidateClassForInstance(script, klass))
        return nullptr;
    if (script->GetScriptCache() != nullptr && script->GetClass() != nullptr)
        return script;
    ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                             scripting_class_get_name(klass))
                    .c_str());
    return nullptr;
}

bool SetScriptFromClass(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass,
                        ScriptingObjectPtr instance)
{
    if (klass == nullptr)
    {
        reference.ReportMissingScript(owner);
        return false;
    }
    // A class without an asset gets a script of its own, so its behaviours can be saved and copied.
    if (GetMonoManagerPtr() != nullptr && FindMonoScriptForClass(klass) == nullptr)
        CreateMonoScriptForClass(klass);
    // Looked up again after the creation above, so a script just made for the class goes through
    // the same validation as a listed one.
    MonoScript* script = FindScriptForClass(reference, klass);
    if (script == nullptr)
    {
        // Refused: the reference is left without a script and without an instance.
        reference.SetScriptInstanceID(0);
        reference.ReleaseMonoInstance(owner);
        return false;
    }
    // SetScript may refuse the script for this owner, for example a scriptable-object script on a
    // game object. Comparing the stored ID afterwards tells whether it was taken.
    reference.SetScript(owner, script->GetInstanceID(), instance);
    return reference.GetScriptInstanceID() == script->GetInstanceID();
}

void SetScriptFromReference(SerializableManagedRef& reference, Object& owner, const SerializableManagedRef& other)
{
    if (other.GetScriptInstanceID() != 0)
    {
        reference.SetScript(owner, other.GetScriptInstanceID());
        return;
    }
    // Without a cache the class is null, and SetScriptFromClass then reports a missing script and
    // leaves the reference as it was.
    MonoScriptCache* cache = other.GetScriptCache();
    SetScriptFromClass(reference, owner, cache != nullptr ? cache->GetClass() : nullptr, nullptr);
}

void SetScript(SerializableManagedRef& reference, Object& owner, MonoScript* script)
{
    const int32_t scriptID = script != nullptr ? script->GetInstanceID() : 0;
    // Asked before the new ID is stored, because MaySetScript compares the new script with the one
    // the reference still holds.
    if (!reference.MaySetScript(owner, scriptID))
    {
        reference.SetScriptInstanceID(0);
        // A rebuild with nothing to build still releases the old instance, so a refused script
        // doesn't leave the former one running.
        reference.RebuildMonoInstance(owner, nullptr, nullptr, nullptr);
        return;
    }
    reference.SetScriptInstanceID(scriptID);
    reference.RebuildMonoInstance(owner, script != nullptr ? script->GetClass() : nullptr, nullptr, script);
}

core::string GetManagedReferenceDisplayName(const SerializableManagedRef& reference, const Object* owner)
{
    const char* name = owner != nullptr ? owner->GetName() : nullptr;
    // An empty name counts as no name, so messages about unnamed objects show the class instead.
    if (name != nullptr && name[0] != '\0')
        return core::string(name);
    return GetManagedReferenceClassName(reference);
}

core::string GetManagedReferenceClassName(const SerializableManagedRef& reference)
{
    // The script asset is asked first, since it can name its class even when no cache exists.
    if (MonoScript* script = ResolveScript(reference.GetScriptInstanceID()))
        return script->GetScriptClassName();
    MonoScriptCache* cache = reference.GetScriptCache();
    if (cache != nullptr && cache->GetClass() != nullptr)
        return core::string(scripting_class_get_name(cache->GetClass()));
    return core::string();
}

// Called from MonoBehaviour::InitializeClass; until then the object model's references have no way
// to build instances or to count caches.
void InstallManagedReferenceHooks()
{
    SerializableManagedRef::SetRebuildMonoInstanceFunction(&RebuildManagedInstance);
    SerializableManagedRef::SetScriptCacheCounting(&RetainCache, &ReleaseCache);
    SetScriptClassOfScriptFunction(&ClassOfScript);
}

void RemoveManagedReferenceHooks()
{
    SerializableManagedRef::SetRebuildMonoInstanceFunction(nullptr);
    SetScriptClassOfScriptFunction(nullptr);
    // The counting stays: references that outlive the class still give their counts back.
}
