#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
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

ScriptingClass* ClassOfScript(Object& script)
{
    MonoScript* monoScript = AsMonoScript(&script);
    return monoScript != nullptr ? monoScript->GetClass() : nullptr;
}

// The text has at most one "%s"; anything else in it is taken literally.
core::string FillDisplayName(const char* text, const core::string& name)
{
    core::string result(text);
    const size_t at = result.find("%s");
    if (at != core::string::npos)
        result.replace(at, 2, name.empty() ? core::string("Unknown") : name);
    return result;
}
} // namespace

void RebuildManagedInstance(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass,
                            ScriptingObjectPtr instance, Object* script)
{
    reference.ReleaseInstance(owner);
    MonoScript* monoScript = AsMonoScript(script);
    MonoScriptCache* cache = monoScript != nullptr ? monoScript->GetScriptCache() : nullptr;
    if (cache != nullptr && klass != nullptr && cache->GetClass() != klass)
        cache = nullptr;
    if (cache != nullptr)
        reference.SetScriptCache(cache);
    else if (klass != nullptr)
    {
        MonoScriptCache* found =
            GetScriptCacheForClass(klass, &owner, monoScript != nullptr ? monoScript->GetExecutionOrder() : 0);
        reference.SetScriptCache(found);
        if (found != nullptr)
            found->Release();
        cache = found;
    }
    if (klass == nullptr && cache != nullptr)
        klass = cache->GetClass();
    if (klass == nullptr || cache == nullptr)
    {
        reference.ReportMissingScript(owner);
        return;
    }
    const int32_t scriptType = cache->GetScriptType();
    if (!reference.IsUsableScriptType(scriptType))
    {
        if (IsPlaying())
        {
            const core::string text = FillDisplayName(reference.GetScriptTypeErrorText(scriptType),
                                                      GetManagedReferenceDisplayName(reference, &owner));
            if (!text.empty())
                WarningStringObject(text.c_str(), owner.GetInstanceID());
        }
        return;
    }
    if (instance == nullptr)
        instance = scripting_object_new(klass);
    if (instance == nullptr)
        return;
    LockObjectCreation();
    SetCachedPtrOfScriptingWrapper(instance, &owner);
    reference.SetInstance(owner, instance);
    UnlockObjectCreation();
}

bool SetScriptFromClass(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass,
                        ScriptingObjectPtr instance)
{
    MonoScript* script = nullptr;
    if (klass != nullptr && GetMonoManagerPtr() != nullptr)
    {
        script = FindMonoScriptByClass(GetMonoManager().GetScriptInstanceIDs(), klass);
        if (script == nullptr)
            script = CreateMonoScriptForClass(klass);
    }
    if (!reference.MayInstantiate(script, klass))
    {
        reference.SetScriptInstanceID(0);
        reference.ReleaseInstance(owner);
        return false;
    }
    const int32_t scriptID = script != nullptr ? script->GetInstanceID() : 0;
    if (!reference.MayAssignScript(owner, scriptID))
    {
        reference.SetScriptInstanceID(0);
        return false;
    }
    reference.SetScriptInstanceID(scriptID);
    reference.RebuildMonoInstance(owner, klass, instance, script);
    return true;
}

void SetScript(SerializableManagedRef& reference, Object& owner, MonoScript* script)
{
    const int32_t scriptID = script != nullptr ? script->GetInstanceID() : 0;
    if (!reference.MayAssignScript(owner, scriptID))
    {
        reference.SetScriptInstanceID(0);
        reference.RebuildMonoInstance(owner, nullptr, nullptr, nullptr);
        return;
    }
    reference.SetScriptInstanceID(scriptID);
    reference.RebuildMonoInstance(owner, script != nullptr ? script->GetClass() : nullptr, nullptr, script);
}

core::string GetManagedReferenceDisplayName(const SerializableManagedRef& reference, const Object* owner)
{
    const char* name = owner != nullptr ? owner->GetName() : nullptr;
    if (name != nullptr && name[0] != '\0')
        return core::string(name);
    return GetManagedReferenceClassName(reference);
}

core::string GetManagedReferenceClassName(const SerializableManagedRef& reference)
{
    if (MonoScript* script = ResolveScript(reference.GetScriptInstanceID()))
        return script->GetScriptClassName();
    MonoScriptCache* cache = reference.GetScriptCache();
    if (cache != nullptr && cache->GetClass() != nullptr)
        return core::string(scripting_class_get_name(cache->GetClass()));
    return core::string();
}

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
