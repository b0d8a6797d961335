#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The class library's thread synchronisation beyond Monitor: the per-thread synchronisation context,
// its callback delegate and the manual-reset event that blocking sends wait on.

// delegate void SendOrPostCallback(object state)
struct System_Threading_SendOrPostCallback
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(System_Threading_SendOrPostCallback);

// Built on the object's monitor, so it needs no native memory and nothing to release.
struct System_Threading_ManualResetEvent
{
    ScriptingObject header;
    bool m_Signalled;
    bool m_Disposed;
};
VO2ROD_DECLARE_CLASS(System_Threading_ManualResetEvent);

System_Threading_ManualResetEvent* ManualResetEvent_New(bool initialState);
void ManualResetEvent_ctor(System_Threading_ManualResetEvent* self, bool initialState);
// Set and Reset raise ObjectDisposedException after Dispose.
bool ManualResetEvent_Set(System_Threading_ManualResetEvent* self);
bool ManualResetEvent_Reset(System_Threading_ManualResetEvent* self);
// A negative time-out waits for ever; false when the time ran out before the event was set.
bool ManualResetEvent_WaitOne(System_Threading_ManualResetEvent* self, int32_t millisecondsTimeout);
void ManualResetEvent_Dispose(System_Threading_ManualResetEvent* self);

struct System_Threading_SynchronizationContext
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(System_Threading_SynchronizationContext);

void SynchronizationContext_ctor(System_Threading_SynchronizationContext* self);
// The base class runs both inline: the library has no thread pool to post to.
void SynchronizationContext_Send(System_Threading_SynchronizationContext* self,
                                 System_Threading_SendOrPostCallback* callback, ScriptingObject* state);
void SynchronizationContext_Post(System_Threading_SynchronizationContext* self,
                                 System_Threading_SendOrPostCallback* callback, ScriptingObject* state);
System_Threading_SynchronizationContext*
SynchronizationContext_CreateCopy(System_Threading_SynchronizationContext* self);
// The calling thread's context (null when none was set); kept through a strong handle per thread.
System_Threading_SynchronizationContext* SynchronizationContext_get_Current();
void SynchronizationContext_SetSynchronizationContext(System_Threading_SynchronizationContext* context);

// The virtual calls, as a callvirt makes them.
void SynchronizationContext_VirtualSend(System_Threading_SynchronizationContext* self,
                                        System_Threading_SendOrPostCallback* callback, ScriptingObject* state);
void SynchronizationContext_VirtualPost(System_Threading_SynchronizationContext* self,
                                        System_Threading_SendOrPostCallback* callback, ScriptingObject* state);

// Calls the delegate's list with the state; the first exception propagates to the caller.
void SendOrPostCallback_Invoke(System_Threading_SendOrPostCallback* callback, ScriptingObject* state);

// System.Environment.CurrentManagedThreadId: small numbers from 1, given out on first use per thread.
int32_t Environment_get_CurrentManagedThreadId();
VO2ROD_DECLARE_CLASS(System_Environment);
