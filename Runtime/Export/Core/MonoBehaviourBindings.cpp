#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourInvoke.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
// The managed name as text for the native side; null stays "no text".
const char* NameOrNull(ScriptingStringArgument& name)
{
    return name.IsNull() ? nullptr : name.ToUTF8().c_str();
}

MonoBehaviour& GetBehaviour(ScriptingObjectPtr self)
{
    // Releases queued by the finaliser thread are run wherever the main thread enters the
    // coroutine API.
    Coroutine::ProcessDeferredReleases();
    return GetRequiredEngineObject<MonoBehaviour>(self);
}
} // namespace

void InternalCalls::MonoBehaviour_InvokeDelayed(ScriptingObjectPtr self, ScriptingStringPtr methodName, float time,
                                                float repeatRate)
{
    MonoBehaviour& behaviour = GetRequiredEngineObject<MonoBehaviour>(self);
    ScriptingStringArgument name(methodName);
    InvokeMethodDelayed(behaviour, NameOrNull(name), time, repeatRate);
}

void InternalCalls::MonoBehaviour_CancelInvoke(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    MonoBehaviour& behaviour = GetRequiredEngineObject<MonoBehaviour>(self);
    ScriptingStringArgument name(methodName);
    CancelInvokeMethod(behaviour, NameOrNull(name));
}

void InternalCalls::MonoBehaviour_Internal_CancelInvokeAll(ScriptingObjectPtr self)
{
    CancelInvokeAllMethods(GetRequiredEngineObject<MonoBehaviour>(self));
}

ScriptingBool InternalCalls::MonoBehaviour_IsInvoking(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    MonoBehaviour& behaviour = GetRequiredEngineObject<MonoBehaviour>(self);
    ScriptingStringArgument name(methodName);
    return IsInvokingMethod(behaviour, NameOrNull(name)) ? 1 : 0;
}

ScriptingBool InternalCalls::MonoBehaviour_Internal_IsInvokingAll(ScriptingObjectPtr self)
{
    return IsInvokingAnyMethod(GetRequiredEngineObject<MonoBehaviour>(self)) ? 1 : 0;
}

ScriptingObjectPtr InternalCalls::MonoBehaviour_StartCoroutineManaged(ScriptingObjectPtr self,
                                                                     ScriptingStringPtr methodName,
                                                                     ScriptingObjectPtr value)
{
    MonoBehaviour& behaviour = GetBehaviour(self);
    ScriptingStringArgument name(methodName);
    if (name.IsNull())
        return nullptr;
    return CreateManagedCoroutine(behaviour.StartCoroutineByName(name.ToUTF8().c_str(), value));
}

ScriptingObjectPtr InternalCalls::MonoBehaviour_StartCoroutineManaged2(ScriptingObjectPtr self,
                                                                      ScriptingObjectPtr enumerator)
{
    return CreateManagedCoroutine(GetBehaviour(self).StartCoroutineFromEnumerator(enumerator));
}

void InternalCalls::MonoBehaviour_StopCoroutine(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    MonoBehaviour& behaviour = GetBehaviour(self);
    ScriptingStringArgument name(methodName);
    behaviour.StopCoroutineByName(NameOrNull(name));
}

void InternalCalls::MonoBehaviour_StopCoroutineManaged(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    MonoBehaviour& behaviour = GetBehaviour(self);
    Coroutine* record = GetCoroutineFromManaged(routine);
    // A record that has ended is kept only for its managed object; there is nothing to stop.
    if (record != nullptr && record->m_RefCount > 0)
        behaviour.StopCoroutine(record);
}

void InternalCalls::MonoBehaviour_StopCoroutineFromEnumeratorManaged(ScriptingObjectPtr self,
                                                                    ScriptingObjectPtr routine)
{
    GetBehaviour(self).StopCoroutineByEnumerator(routine);
}

void InternalCalls::MonoBehaviour_StopAllCoroutines(ScriptingObjectPtr self)
{
    GetBehaviour(self).StopAllCoroutines();
}

ScriptingBool InternalCalls::MonoBehaviour_get_useGUILayout(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<MonoBehaviour>(self).GetUseGUILayout() ? 1 : 0;
}

void InternalCalls::MonoBehaviour_set_useGUILayout(ScriptingObjectPtr self, ScriptingBool value)
{
    GetRequiredEngineObject<MonoBehaviour>(self).SetUseGUILayout(value != 0);
}

ScriptingBool InternalCalls::MonoBehaviour_IsObjectMonoBehaviour(ScriptingObjectPtr object)
{
    Object& native = GetRequiredEngineObject(object);
    return native.GetInstanceID() != 0 && IsObjectMonoBehaviour(&native) ? 1 : 0;
}

ScriptingStringPtr InternalCalls::MonoBehaviour_GetScriptClassName(ScriptingObjectPtr self)
{
    MonoBehaviour& behaviour = GetRequiredEngineObject<MonoBehaviour>(self);
    return CreateScriptingString(GetManagedReferenceClassName(behaviour.GetManagedBehaviourRef()));
}

// Called by the managed Coroutine's finaliser, so usually on the finaliser thread.
void InternalCalls::Coroutine_ReleaseCoroutine(intptr_t record)
{
    Coroutine::ReleaseFromAnyThread(reinterpret_cast<Coroutine*>(record));
}
