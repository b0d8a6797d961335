#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"

// The typed look-ups of VuruzEngine.GameObject over its untyped ones and the components query.

// Through the engine's result slot: no boxing and no managed type test, the engine answers only Ts.
template <typename T>
T* GameObject_GetComponent(VuruzEngine_GameObject* self)
{
    return reinterpret_cast<T*>(GameObject_GetComponentFastPath(self, EngineObject_TypeOf<T>()));
}

template <typename T>
T* GameObject_GetComponentInChildren(VuruzEngine_GameObject* self, bool includeInactive = false)
{
    return EngineObject_Cast<T>(GameObject_GetComponentInChildren(self, EngineObject_TypeOf<T>(), includeInactive));
}

template <typename T>
T* GameObject_GetComponentInParent(VuruzEngine_GameObject* self)
{
    return EngineObject_Cast<T>(GameObject_GetComponentInParent(self, EngineObject_TypeOf<T>()));
}

// A T[]: inactive components included, the object itself only.
template <typename T>
ScriptingArray* GameObject_GetComponents(VuruzEngine_GameObject* self)
{
    return GameObject_GetComponentsInternal(self, EngineObject_TypeOf<T>(), true, false, true, false, nullptr);
}

// The list is replaced by the matches, so no match leaves it empty.
template <typename T>
void GameObject_GetComponents(VuruzEngine_GameObject* self, ManagedList<T*>* results)
{
    GameObject_GetComponentsInternal(self, EngineObject_TypeOf<T>(), false, false, true, false,
                                     reinterpret_cast<ScriptingObject*>(results));
}

template <typename T>
ScriptingArray* GameObject_GetComponentsInChildren(VuruzEngine_GameObject* self, bool includeInactive = false)
{
    return GameObject_GetComponentsInternal(self, EngineObject_TypeOf<T>(), true, true, includeInactive, false,
                                            nullptr);
}

template <typename T>
void GameObject_GetComponentsInChildren(VuruzEngine_GameObject* self, bool includeInactive, ManagedList<T*>* results)
{
    GameObject_GetComponentsInternal(self, EngineObject_TypeOf<T>(), true, true, includeInactive, false,
                                     reinterpret_cast<ScriptingObject*>(results));
}

// The object itself and its chain of parents.
template <typename T>
void GameObject_GetComponentsInParent(VuruzEngine_GameObject* self, bool includeInactive, ManagedList<T*>* results)
{
    GameObject_GetComponentsInternal(self, EngineObject_TypeOf<T>(), true, true, includeInactive, true,
                                     reinterpret_cast<ScriptingObject*>(results));
}

// Null when the engine refused the add or added something that is not a T.
template <typename T>
T* GameObject_AddComponent(VuruzEngine_GameObject* self)
{
    return EngineObject_As<T>(GameObject_AddComponent(self, EngineObject_TypeOf<T>()));
}

// The dropdowns' helper: a destroyed component counts as missing, so a fresh one is added.
template <typename T>
T* GetOrAddComponent(VuruzEngine_GameObject* gameObject)
{
    T* component = GameObject_GetComponent<T>(gameObject);
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(component)))
        component = GameObject_AddComponent<T>(gameObject);
    return component;
}
