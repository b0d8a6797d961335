#pragma once
#include <cstddef>
#include <memory>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ScriptingArguments.h"

class ScriptingGCHandle;

// How Game Center results reach the managed GameCenterPlatform: at once, on whatever thread the
// framework answered on, or queued for the main thread, one per frame.
namespace GameCenter
{
// Attaches the calling thread and calls the static method of that name with the arguments.
void InvokeCallback(const char* methodName, ScriptingArguments& arguments);
// The same for an instance method of a managed object (a leaderboard filling itself).
void InvokeMethod(ScriptingObjectPtr target, const char* methodName, ScriptingArguments& arguments);
// Appends a call; callback is kept alive until the call has run. Any thread.
void QueueCallback(const char* methodName, ScriptingObjectPtr callback, const ScriptingArguments& arguments);
// Queues the call with the request's callback object as first argument and, where given, the result
// value; attaches the calling thread.
void QueueResult(const char* methodName, const std::shared_ptr<ScriptingGCHandle>& callback);
void QueueResult(const char* methodName, const std::shared_ptr<ScriptingGCHandle>& callback, int32_t value);
// A request's strong hold on its callback object until its result is delivered; shared, since the
// framework copies completions.
std::shared_ptr<ScriptingGCHandle> HoldCallback(ScriptingObjectPtr callback);
// Main thread: runs the oldest queued call, if any.
void ExecuteCallbacks();
size_t GetQueuedCallbackCount();
// Drops queued calls without running them (shutdown).
void ClearQueuedCallbacks();
// Makes ExecuteCallbacks the step of "PostLateUpdate/ExecuteGameCenterCallbacks".
void InstallGameCenterCallbackStep();
} // namespace GameCenter
