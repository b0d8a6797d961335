#pragma once
#include "Platform/VO2ROD/ClassBuilder.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Scene.h"

// The managed members of VuruzEngine.GameObject: constructors that have the engine create and bind
// the native game object, and the forwards to its internal calls.

void GameObject_ctor(VuruzEngine_GameObject* self);
void GameObject_ctor(VuruzEngine_GameObject* self, ScriptingString* name);
// One component per type, in array order; a null array raises NullReferenceException once the
// game object exists.
void GameObject_ctor(VuruzEngine_GameObject* self, ScriptingString* name, ScriptingArray* components);
VuruzEngine_GameObject* GameObject_get_gameObject(VuruzEngine_GameObject* self);
ScriptingObject* GameObject_get_transform(VuruzEngine_GameObject* self);
int32_t GameObject_get_layer(VuruzEngine_GameObject* self);
void GameObject_set_layer(VuruzEngine_GameObject* self, int32_t layer);
bool GameObject_get_activeInHierarchy(VuruzEngine_GameObject* self);
void GameObject_SetActive(VuruzEngine_GameObject* self, bool value);
bool GameObject_get_activeSelf(VuruzEngine_GameObject* self);
VuruzEngine_SceneManagement_Scene GameObject_get_scene(VuruzEngine_GameObject* self);
// The first active game object of that name in the loaded scenes; null when there is none.
ScriptingObject* GameObject_Find(ScriptingString* name);
ScriptingObject* GameObject_GetComponent(VuruzEngine_GameObject* self, ScriptingObject* type);
ScriptingObject* GameObject_GetComponentInChildren(VuruzEngine_GameObject* self, ScriptingObject* type,
                                                   bool includeInactive);
ScriptingObject* GameObject_GetComponentInParent(VuruzEngine_GameObject* self, ScriptingObject* type);

// The components query: with a result list the engine replaces its contents and returns null,
// without one it returns a new array (of the searched type when the array flag is set).
ScriptingArray* GameObject_GetComponentsInternal(VuruzEngine_GameObject* self, ScriptingObject* type,
                                                 bool useSearchTypeAsArrayReturnType, bool recursive,
                                                 bool includeInactive, bool reverse, ScriptingObject* resultList);

void DescribeGameObjectMembers(ClassBuilder& builder);
