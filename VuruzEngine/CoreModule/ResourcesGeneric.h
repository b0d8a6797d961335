#pragma once
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Resources.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

// The typed forms of VuruzEngine.Resources and of the object queries that return arrays.

// A new T[] of the same length; the first element that is not a T raises InvalidCastException.
ScriptingArray* Resources_ConvertObjects(ScriptingArray* objects, ScriptingClass* elementClass);

template <typename T>
ScriptingArray* Resources_ConvertObjects(ScriptingArray* objects)
{
    return Resources_ConvertObjects(objects, ManagedTypeTraits<T*>::Class());
}

// The engine answers only objects of the type, so another type under the path gives null.
template <typename T>
T* Resources_Load(ScriptingString* path)
{
    return EngineObject_Cast<T>(Resources_Load(path, EngineObject_TypeOf<T>()));
}

template <typename T>
T* Resources_GetBuiltinResource(ScriptingString* path)
{
    return EngineObject_Cast<T>(Resources_GetBuiltinResource(EngineObject_TypeOf<T>(), path));
}

template <typename T>
ScriptingArray* EngineObject_FindObjectsOfType()
{
    return Resources_ConvertObjects<T>(EngineObject_FindObjectsOfType(EngineObject_TypeOf<T>()));
}

template <typename T>
T* ScriptableObject_CreateInstance()
{
    return EngineObject_Cast<T>(ScriptableObject_CreateInstance(EngineObject_TypeOf<T>()));
}
