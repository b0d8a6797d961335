/*
 * Runs a delegate for the engine's notifications: without subscribers it returns quietly, and an
 * exception caught during the invocation is raised again afterwards.
 */
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsDelegates.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

void InvokeAnalyticsNotification(System_MulticastDelegate* handlers, void** arguments)
{
    if (handlers == nullptr)
        return;
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(handlers, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}
