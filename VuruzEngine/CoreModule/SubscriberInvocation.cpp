#include "VuruzEngine/CoreModule/SubscriberInvocation.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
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
