#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

class Object;

// The native side of the managed object rules: destruction, unloading and searching for objects.
namespace Scripting
{
// Disables the behaviours at once when the delay is not positive (a game object's own and its direct
// children's), then queues the destruction. Refused outside play mode.
void DestroyObjectFromScripting(int32_t instanceID, float delaySeconds);
// An asset (persistent object) is destroyed only when allowDestroyingAssets is set; otherwise an
// error is posted and the asset stays. The exception slot is cleared.
void DestroyObjectFromScriptingImmediate(Object* object, bool allowDestroyingAssets, ScriptingExceptionPtr* exception);
void UnloadAssetFromScripting(Object* object);
} // namespace Scripting

// Mode 1: scene objects in active hierarchies and scriptable objects, without hidden ones; mode 2:
// every loaded object. A managed array of the requested class, or null with an error.
ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr typeObject, int32_t mode);

constexpr int32_t kFindActiveSceneObjects = 1;
constexpr int32_t kFindAnyObject = 2;
