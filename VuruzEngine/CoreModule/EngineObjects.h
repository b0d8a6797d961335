#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The managed base classes of engine objects. VuruzEngine.Object's first field is "m_CachedPtr",
// the native object's address (the object model reads it at a fixed offset).

struct VuruzEngine_Object
{
    ScriptingObject header;
    intptr_t m_CachedPtr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Object);

struct VuruzEngine_Component
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Component);

struct VuruzEngine_Behaviour
{
    VuruzEngine_Component base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Behaviour);

struct VuruzEngine_MonoBehaviour
{
    VuruzEngine_Behaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_MonoBehaviour);

struct VuruzEngine_GameObject
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GameObject);
// The first component of the type through the engine's fast path, or null.
ScriptingObject* GameObject_GetComponentFastPath(VuruzEngine_GameObject* self, ScriptingObject* type);
ScriptingObject* Component_GetComponentFastPath(VuruzEngine_Component* self, ScriptingObject* type);
// Only the engine's add rules stand between the call and the new component.
VuruzEngine_Component* GameObject_AddComponent(VuruzEngine_GameObject* self, ScriptingObject* componentType);

// Enumerable over its children (System.Collections.IEnumerable).
struct VuruzEngine_Transform
{
    VuruzEngine_Component base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Transform);

// Transform/ChildEnumerator: the children in order, read through the transform's internal calls.
struct VuruzEngine_Transform_Enumerator
{
    ScriptingObject header;
    VuruzEngine_Transform* outer;
    int32_t currentIndex;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Transform_Enumerator);

struct VuruzEngine_ScriptableObject
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ScriptableObject);

// Marks a behaviour class of which a game object may hold one instance only.
struct VuruzEngine_DisallowMultipleInclusion
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_DisallowMultipleInclusion);
