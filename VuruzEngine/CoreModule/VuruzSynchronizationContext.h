#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibThreading.h"

// One piece of work for the main thread: a posted callback has no wait handle, a sent one has the
// event its sender waits on.
struct VuruzEngine_VuruzSynchronizationContext_QueuedWork
{
    System_Threading_SendOrPostCallback* callback;
    ScriptingObject* state;
    System_Threading_ManualResetEvent* waitHandle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_VuruzSynchronizationContext_QueuedWork);
VO2ROD_MANAGED_TYPE(VuruzEngine_VuruzSynchronizationContext_QueuedWork,
                    "VuruzEngine.VuruzSynchronizationContext/QueuedWork",
                    VuruzEngine_VuruzSynchronizationContext_QueuedWork);
typedef VuruzEngine_VuruzSynchronizationContext_QueuedWork QueuedWork;

// Runs the callback; an exception is logged, not passed on. The wait handle is set either way.
void QueuedWork_Invoke(QueuedWork* self);

// VuruzEngine.VuruzSynchronizationContext: the main thread's context. Any thread posts or sends into
// pendingWork (under its monitor); the engine drains it once per frame on the main thread.
struct VuruzEngine_VuruzSynchronizationContext
{
    System_Threading_SynchronizationContext base;
    ManagedList<QueuedWork>* pendingWork;      // may be shared with copies of this context
    ManagedList<QueuedWork>* currentFrameWork; // the draining thread's only
    int32_t mainThreadId;
};
struct VuruzEngine_VuruzSynchronizationContext_StaticFields
{
    // How long a worker's Send waits for the main thread to start its work.
    int32_t sendTimeoutMilliseconds;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_VuruzSynchronizationContext);

// The default of sendTimeoutMilliseconds. A Send from another thread blocks until the main thread's
// next drain; when no drain has started the work within this time (the main thread is stuck, or
// waits for the sender), the work is withdrawn and the Send raises InvalidOperationException instead
// of blocking for ever. Work that a drain has already started is always waited for.
constexpr int32_t kDefaultSendTimeoutMilliseconds = 30000;

VuruzEngine_VuruzSynchronizationContext* VuruzSynchronizationContext_New(int32_t mainThreadId);
void VuruzSynchronizationContext_ctor(VuruzEngine_VuruzSynchronizationContext* self, int32_t mainThreadId);
void VuruzSynchronizationContext_ctor_queue(VuruzEngine_VuruzSynchronizationContext* self,
                                            ManagedList<QueuedWork>* queue, int32_t mainThreadId);
void VuruzSynchronizationContext_Send(VuruzEngine_VuruzSynchronizationContext* self,
                                      System_Threading_SendOrPostCallback* callback, ScriptingObject* state);
void VuruzSynchronizationContext_Post(VuruzEngine_VuruzSynchronizationContext* self,
                                      System_Threading_SendOrPostCallback* callback, ScriptingObject* state);
System_Threading_SynchronizationContext*
VuruzSynchronizationContext_CreateCopy(VuruzEngine_VuruzSynchronizationContext* self);
// Runs what was pending when it started, in order; work queued meanwhile waits for the next drain.
void VuruzSynchronizationContext_Exec(VuruzEngine_VuruzSynchronizationContext* self);
void VuruzSynchronizationContext_InitializeSynchronizationContext();
void VuruzSynchronizationContext_ExecuteTasks();
