/*
 * Resolves a borrowed list of instance IDs to live behaviours and calls their script methods with
 * message arguments. Every access goes through At, which looks the ID up again, so a behaviour
 * destroyed between two calls shows up as null instead of a stale pointer.
 */
#include "Runtime/Animation/Director/MonoBehaviourStateMachineInstances.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

size_t MonoBehaviourStateMachineInstances::GetCount() const
{
    return m_List != nullptr ? m_List->size() : 0;
}

MonoBehaviour* MonoBehaviourStateMachineInstances::At(size_t i) const
{
    // The index is not checked and the list must be set, so callers keep i below GetCount, which
    // is 0 without a list.
    Object* object = InstanceIDToObjectMap::find((*m_List)[i]);
    return object != nullptr && object->Is<MonoBehaviour>() ? static_cast<MonoBehaviour*>(object) : nullptr;
}

bool MonoBehaviourStateMachineInstances::IsCallable(size_t i) const
{
    MonoBehaviour* behaviour = At(i);
    return behaviour != nullptr && behaviour->GetInstance() != nullptr && behaviour->GetEnabled();
}

ScriptingMethodPtr MonoBehaviourStateMachineInstances::GetMethod(size_t i, int32_t slot) const
{
    MonoBehaviour* behaviour = At(i);
    return behaviour != nullptr ? behaviour->GetMethod(slot) : nullptr;
}

uint32_t MonoBehaviourStateMachineInstances::GetParameterCount(ScriptingMethodPtr method) const
{
    return scripting_method_get_param_count(method);
}

bool MonoBehaviourStateMachineInstances::Invoke(size_t i, ScriptingMethodPtr method,
                                                const StateMachineBehaviourArguments& arguments,
                                                const HPlayable* playable)
{
    // The behaviour is used without a null test here, so IsCallable(i) must have been true just
    // before.
    MonoBehaviour* behaviour = At(i);
    ScriptingInvocation invocation(behaviour->GetInstance(), method);
    invocation.SetLogContext(behaviour->GetInstanceID());
    invocation.AddObject(arguments.animator);
    // The info and handle copies sit at function scope because their addresses go to AddStruct and
    // must stay good until Invoke has run.
    AnimatorStateInfo info;
    int32_t layer = arguments.layer;
    int32_t pathHash = arguments.pathHash;
    HPlayable handle;
    // A set stateInfo selects the state signature (animator, info, layer); otherwise it is
    // (animator, path hash). The Add calls follow the order of the script parameters.
    if (arguments.stateInfo != nullptr)
    {
        info = *arguments.stateInfo;
        invocation.AddStruct(&info);
        invocation.AddInt(layer);
    }
    else
        invocation.AddInt(pathHash);
    if (playable != nullptr)
    {
        handle = *playable;
        invocation.AddStruct(&handle);
    }
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}
