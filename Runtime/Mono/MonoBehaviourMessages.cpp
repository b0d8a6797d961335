#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

// A plain call until coroutines exist: a returned enumerator is not run.
Coroutine* MonoBehaviour::CallMethodOrStartCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || method == nullptr)
        return nullptr;
    ScriptingInvocation invocation(instance, method);
    invocation.SetLogContext(GetInstanceID());
    if (argument != nullptr)
        invocation.AddObject(argument);
    invocation.AdjustArgumentsToMatchMethod();
    invocation.Invoke();
    return nullptr;
}

void MonoBehaviour::StopAllCoroutines() {}
