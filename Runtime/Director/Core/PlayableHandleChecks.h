#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Director/Core/DirectorHandles.h"

// The managed PlayableHandle's checks. The null handle passes the validity check, so that its own
// argument-null error can be told apart from a disposed handle.
bool IsPlayableHandleValid(const HPlayable& handle);
// The managed type object of the node's class; null with `exception` set for a stale or null handle.
ScriptingObjectPtr GetPlayableTypeObject(const HPlayable& handle, ScriptingExceptionPtr* exception);
