#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

class GameObject;

// The engine side of VuruzEngine.GameObject's internal calls, after the receiver checks. Failures of
// the component queries are raised into the managed caller.
namespace GameObjectBindings
{
// The first component of the type on the game object itself, or null.
ScriptingObjectPtr GetComponentFromType(GameObject& gameObject, ScriptingObjectPtr type);
// The same, with engine component types found by one scan of the component list.
ScriptingObjectPtr GetComponentFastPath(GameObject& gameObject, ScriptingObjectPtr type);
ScriptingObjectPtr GetComponentInChildren(GameObject& gameObject, ScriptingObjectPtr type, bool includeInactive);
// Active game objects only.
ScriptingObjectPtr GetComponentInParent(GameObject& gameObject, ScriptingObjectPtr type);
// Fills the list and gives null, or gives a new array when there is no list.
ScriptingArrayPtr GetComponentsInternal(GameObject& gameObject, ScriptingObjectPtr type,
                                        bool useSearchTypeAsArrayReturnType, bool recursive, bool includeInactive,
                                        bool reverse, ScriptingObjectPtr resultList);
ScriptingObjectPtr AddComponentWithType(GameObject& gameObject, ScriptingObjectPtr componentType);
// The wrapper of the first component, the game object's Transform.
ScriptingObjectPtr GetTransform(GameObject& gameObject);
ScriptingArrayPtr FindGameObjectsWithTag(const core::string& tag);
// A null name makes "New Game Object".
void Internal_CreateGameObject(ScriptingObjectPtr self, const char* name);
ScriptingObjectPtr Find(const core::string& path);
// The handle of the scene that holds the root of the game object's hierarchy; 0 for none.
int32_t GetScene(GameObject& gameObject);
} // namespace GameObjectBindings
