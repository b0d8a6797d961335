#include <cstdlib>
#include <cstring>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
// Delayed invocations carry their own copy of the method name: the managed string may be gone
// by the time the call falls due.
char* DuplicateName(ScriptingStringArgument& name)
{
    if (name.IsNull())
        return nullptr;
    const core::string& text = name.ToUTF8();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void FreeName(void* userData)
{
    std::free(userData);
}

int InvokeNamedMethod(Object* object, void* userData)
{
    // The call has done its work either way, so a non-repeating one is cleaned up.
    if (object == nullptr || userData == nullptr || !object->Is<MonoBehaviour>())
        return 1;
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
    // A collected managed instance has nothing left to call.
    ScriptingClassPtr klass = behaviour.GetClass();
    if (behaviour.GetInstance() == nullptr || klass == nullptr)
        return 1;
    if (ScriptingMethodPtr method = scripting_class_get_method_from_name_inherited(
            klass, static_cast<const char*>(userData), kMethodFilterInstanceOnly))
        behaviour.InvokeScriptMethod(method);
    return 1;
}

int MatchesInvokeName(void* recordUserData, void* name)
{
    return recordUserData != nullptr && name != nullptr &&
                   std::strcmp(static_cast<const char*>(recordUserData), static_cast<const char*>(name)) == 0
               ? 1
               : 0;
}

// The managed name as text for the comparisons; null stays "no text", which matches nothing.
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
    char* copy = DuplicateName(name);
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
    {
        FreeName(copy);
        return;
    }
    calls->CallDelayed(&InvokeNamedMethod, behaviour.GetInstanceID(), copy, &FreeName, kFixedPass | kDynamicPass, time,
                       repeatRate);
}

void InternalCalls::MonoBehaviour_CancelInvoke(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    MonoBehaviour& behaviour = GetRequiredEngineObject<MonoBehaviour>(self);
    ScriptingStringArgument name(methodName);
    const char* text = NameOrNull(name);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr(); calls != nullptr && text != nullptr)
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &InvokeNamedMethod, &MatchesInvokeName,
                                 const_cast<char*>(text));
}

void InternalCalls::MonoBehaviour_Internal_CancelInvokeAll(ScriptingObjectPtr self)
{
    MonoBehaviour& behaviour = GetRequiredEngineObject<MonoBehaviour>(self);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &InvokeNamedMethod, nullptr, nullptr);
}

ScriptingBool InternalCalls::MonoBehaviour_IsInvoking(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    MonoBehaviour& behaviour = GetRequiredEngineObject<MonoBehaviour>(self);
    ScriptingStringArgument name(methodName);
    const char* text = NameOrNull(name);
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && text != nullptr &&
                   calls->HasDelayedCall(behaviour.GetInstanceID(), &InvokeNamedMethod, &MatchesInvokeName,
                                         const_cast<char*>(text))
               ? 1
               : 0;
}

ScriptingBool InternalCalls::MonoBehaviour_Internal_IsInvokingAll(ScriptingObjectPtr self)
{
    MonoBehaviour& behaviour = GetRequiredEngineObject<MonoBehaviour>(self);
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && calls->HasDelayedCall(behaviour.GetInstanceID(), &InvokeNamedMethod, nullptr, nullptr)
               ? 1
               : 0;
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
