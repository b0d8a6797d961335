#pragma once
#include "Platform/VO2ROD/ClassBuilder.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The managed members of VuruzEngine.Component: lookups that forward to the component's game
// object, and the forwards to its internal calls.

ScriptingObject* Component_get_transform(VuruzEngine_Component* self);
ScriptingObject* Component_get_gameObject(VuruzEngine_Component* self);
// The game object's lookups; a component without a game object raises NullReferenceException.
ScriptingObject* Component_GetComponent(VuruzEngine_Component* self, ScriptingObject* type);
ScriptingObject* Component_GetComponentInChildren(VuruzEngine_Component* self, ScriptingObject* type,
                                                  bool includeInactive);
ScriptingObject* Component_GetComponentInParent(VuruzEngine_Component* self, ScriptingObject* type);
// The engine puts the matches into the list.
void Component_GetComponents(VuruzEngine_Component* self, ScriptingObject* type, ScriptingObject* results);
void Component_SendMessage(VuruzEngine_Component* self, ScriptingString* methodName, int32_t options);
void Component_SendMessage(VuruzEngine_Component* self, ScriptingString* methodName, ScriptingObject* value,
                           int32_t options);

void DescribeComponentMembers(ClassBuilder& builder);
