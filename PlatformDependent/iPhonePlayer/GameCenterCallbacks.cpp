/*
 * Carries calls to static methods of the managed platform class, either right away on the calling
 * thread or through a native queue. A queued record keeps its managed objects alive with strong
 * handles until the step installed in the player loop removes it, invokes it and releases them,
 * one record per run. One recursive mutex guards the queue for adding, running, counting and
 * clearing.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include <deque>
#include <memory>
#include <vector>
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Scripting/GameCenterScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/ScriptingBackend/ScopedThreadAttach.h"
#include "Runtime/Threads/Mutex.h"

namespace GameCenter
{
namespace
{
struct QueuedCallback
{
    // Kept as a bare pointer, so the name must outlive the queued call; a string literal does.
    const char* methodName;
    ScriptingArguments arguments;
    // The callback and every reference argument: the queue lives in native memory the collector
    // does not scan.
    std::vector<std::unique_ptr<ScriptingGCHandle>> handles;
};

bool IsReference(int32_t type)
{
    return type == ScriptingArguments::kArgString || type == ScriptingArguments::kArgObject ||
           type == ScriptingArguments::kArgArray;
}

// Recursive: a callback run from the queue may queue again.
Mutex& QueueMutex()
{
    // Allocated once and never deleted, so threads still answering while the process exits find a
    // live mutex.
    static Mutex* s_Mutex = new Mutex();
    return *s_Mutex;
}

std::deque<QueuedCallback>& Queue()
{
    static std::deque<QueuedCallback>* s_Queue = new std::deque<QueuedCallback>();
    return *s_Queue;
}

void Hold(QueuedCallback& record, ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    std::unique_ptr<ScriptingGCHandle> handle(new ScriptingGCHandle());
    handle->AcquireStrong(object);
    record.handles.push_back(std::move(handle));
}
} // namespace

void InvokeCallback(const char* methodName, ScriptingArguments& arguments)
{
    ScopedThreadAttach attach(scripting_domain_get());
    ScriptingClassPtr platform = GetGameCenterScriptingClassesPublic().gameCenterPlatform;
    if (platform == nullptr)
        return;
    ScriptingInvocation invocation(platform, methodName);
    invocation.CopyFrom(arguments);
    invocation.Invoke();
}

void InvokeMethod(ScriptingObjectPtr target, const char* methodName, ScriptingArguments& arguments)
{
    ScopedThreadAttach attach(scripting_domain_get());
    if (target == nullptr)
        return;
    ScriptingInvocation invocation(target, methodName);
    if (invocation.method() == nullptr)
        return;
    invocation.CopyFrom(arguments);
    invocation.Invoke();
}

void QueueCallback(const char* methodName, ScriptingObjectPtr callback, const ScriptingArguments& arguments)
{
    QueuedCallback record;
    record.methodName = methodName;
    record.arguments.CopyFrom(arguments);
    Hold(record, callback);
    // A callback that is also the first argument, as in QueueResultWith, gets two handles; both
    // are released after the call.
    for (int i = 0; i < arguments.GetCount(); ++i)
    {
        if (IsReference(arguments.GetTypeAt(i)))
            Hold(record, static_cast<ScriptingObjectPtr>(arguments.GetArgumentAt(i)));
    }
    // The record is complete before the lock is taken, so the main thread can never pop one whose
    // objects are not yet held.
    Mutex::AutoLock lock(QueueMutex());
    Queue().push_back(std::move(record));
}

namespace
{
void QueueResultWith(const char* methodName, const std::shared_ptr<ScriptingGCHandle>& callback, const int32_t* value)
{
    ScopedThreadAttach attach(scripting_domain_get());
    // The queue takes its own handles on the resolved object, so the request's shared handle may
    // be dropped as soon as this returns.
    ScriptingObjectPtr target = callback->Resolve();
    ScriptingArguments arguments;
    arguments.AddObject(target);
    if (value != nullptr)
        arguments.AddInt(*value);
    QueueCallback(methodName, target, arguments);
}
} // namespace

void QueueResult(const char* methodName, const std::shared_ptr<ScriptingGCHandle>& callback)
{
    QueueResultWith(methodName, callback, nullptr);
}

void QueueResult(const char* methodName, const std::shared_ptr<ScriptingGCHandle>& callback, int32_t value)
{
    QueueResultWith(methodName, callback, &value);
}

std::shared_ptr<ScriptingGCHandle> HoldCallback(ScriptingObjectPtr callback)
{
    // The last copy to go releases the handle, on whatever thread that happens.
    std::shared_ptr<ScriptingGCHandle> handle(new ScriptingGCHandle(),
                                              [](ScriptingGCHandle* h)
                                              {
                                                  h->Release();
                                                  delete h;
                                              });
    handle->AcquireStrong(callback);
    return handle;
}

void ExecuteCallbacks()
{
    Mutex::AutoLock lock(QueueMutex());
    if (Queue().empty())
        return;
    // Taken off first: the callback may queue, and a deque may move its elements when it grows.
    QueuedCallback record = std::move(Queue().front());
    Queue().pop_front();
    // Runs with the lock still held: other threads wait to queue, while this thread can enter
    // again. With A and B queued, an A that queues C leaves B and C for later calls.
    InvokeCallback(record.methodName, record.arguments);
    // Released only now, since the arguments need their objects until the managed call has
    // returned.
    for (std::unique_ptr<ScriptingGCHandle>& handle : record.handles)
        handle->Release();
}

size_t GetQueuedCallbackCount()
{
    Mutex::AutoLock lock(QueueMutex());
    return Queue().size();
}

void ClearQueuedCallbacks()
{
    Mutex::AutoLock lock(QueueMutex());
    // Handles first, because clearing the deque drops the only pointers to them.
    for (QueuedCallback& record : Queue())
        for (std::unique_ptr<ScriptingGCHandle>& handle : record.handles)
            handle->Release();
    Queue().clear();
}

void InstallGameCenterCallbackStep()
{
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_ExecuteGameCenterCallbacks] = &ExecuteCallbacks;
}
} // namespace GameCenter
