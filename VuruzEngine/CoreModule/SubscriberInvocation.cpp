#include "VuruzEngine/CoreModule/SubscriberInvocation.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"

void InvokeEachSubscriber(System_MulticastDelegate* subscribers, void** arguments)
{
    if (subscribers == nullptr)
        return;
    const uintptr_t count = ManagedDelegate::GetInvocationCount(subscribers);
    for (uintptr_t i = 0; i < count; ++i)
    {
        ScriptingObject* exception = nullptr;
        ManagedDelegate::Invoke(ManagedDelegate::GetInvocationEntry(subscribers, i), arguments, &exception);
        if (exception != nullptr)
            Debug_LogException(exception);
    }
}

ScriptingObject* InvokeSubscribersOrRaise(System_MulticastDelegate* subscribers, void** arguments)
{
    if (subscribers == nullptr)
        return nullptr;
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = ManagedDelegate::Invoke(subscribers, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

void UpdateSubscriberField(System_MulticastDelegate** field, System_MulticastDelegate* value, bool add,
                           ScriptingClass* delegateClass)
{
    System_MulticastDelegate* current = __atomic_load_n(field, __ATOMIC_ACQUIRE);
    for (;;)
    {
        System_MulticastDelegate* next =
            add ? ManagedDelegate::Combine(current, value) : ManagedDelegate::Remove(current, value);
        if (next != nullptr && next->base.header.klass != delegateClass)
            RaiseCorlibException("System", "InvalidCastException", "Specified cast is not valid.");
        if (__atomic_compare_exchange_n(field, &current, next, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return;
    }
}
