#pragma once
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObjectGeneric.h"

// The typed look-ups of VuruzEngine.Component: the component's game object answers them.

template <typename T>
T* Component_GetComponent(VuruzEngine_Component* self)
{
    return reinterpret_cast<T*>(Component_GetComponentFastPath(self, EngineObject_TypeOf<T>()));
}

template <typename T>
T* Component_GetComponentInChildren(VuruzEngine_Component* self)
{
    return EngineObject_Cast<T>(Component_GetComponentInChildren(self, EngineObject_TypeOf<T>(), false));
}

template <typename T>
T* Component_GetComponentInParent(VuruzEngine_Component* self)
{
    return EngineObject_Cast<T>(Component_GetComponentInParent(self, EngineObject_TypeOf<T>()));
}

template <typename T>
void Component_GetComponents(VuruzEngine_Component* self, ManagedList<T*>* results)
{
    Component_GetComponents(self, EngineObject_TypeOf<T>(), reinterpret_cast<ScriptingObject*>(results));
}

// The component's game object; the engine raises NullReferenceException for a destroyed component.
inline VuruzEngine_GameObject* Component_GameObjectOf(VuruzEngine_Component* self)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(self));
}

template <typename T>
ScriptingArray* Component_GetComponents(VuruzEngine_Component* self)
{
    return GameObject_GetComponents<T>(Component_GameObjectOf(self));
}

template <typename T>
ScriptingArray* Component_GetComponentsInChildren(VuruzEngine_Component* self, bool includeInactive = false)
{
    return GameObject_GetComponentsInChildren<T>(Component_GameObjectOf(self), includeInactive);
}

template <typename T>
void Component_GetComponentsInChildren(VuruzEngine_Component* self, bool includeInactive, ManagedList<T*>* results)
{
    GameObject_GetComponentsInChildren<T>(Component_GameObjectOf(self), includeInactive, results);
}

template <typename T>
void Component_GetComponentsInChildren(VuruzEngine_Component* self, ManagedList<T*>* results)
{
    Component_GetComponentsInChildren<T>(self, false, results);
}

template <typename T>
void Component_GetComponentsInParent(VuruzEngine_Component* self, bool includeInactive, ManagedList<T*>* results)
{
    GameObject_GetComponentsInParent<T>(Component_GameObjectOf(self), includeInactive, results);
}
