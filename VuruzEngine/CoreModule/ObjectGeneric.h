#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Object.h"

// The typed forms of VuruzEngine.Object's operations over the untyped ones. T is the managed
// struct of an engine type with a ManagedTypeTraits<T*> record.

// The runtime's type object of T.
template <typename T>
ScriptingObject* EngineObject_TypeOf()
{
    return scripting_class_get_type_object(ManagedTypeTraits<T*>::Class());
}

// A non-null value that is not a klass raises InvalidCastException naming both types.
ScriptingObject* EngineObject_CastTo(ScriptingObject* value, ScriptingClass* klass);
// The type test: null for a value that is not a klass.
ScriptingObject* EngineObject_AsType(ScriptingObject* value, ScriptingClass* klass);

template <typename T>
T* EngineObject_Cast(const void* value)
{
    return reinterpret_cast<T*>(
        EngineObject_CastTo(static_cast<ScriptingObject*>(const_cast<void*>(value)), ManagedTypeTraits<T*>::Class()));
}

template <typename T>
T* EngineObject_As(const void* value)
{
    return reinterpret_cast<T*>(
        EngineObject_AsType(static_cast<ScriptingObject*>(const_cast<void*>(value)), ManagedTypeTraits<T*>::Class()));
}

template <typename T>
T* EngineObject_Instantiate(T* original)
{
    return EngineObject_Cast<T>(EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(original)));
}

template <typename T>
T* EngineObject_Instantiate(T* original, VuruzEngine_Transform* parent, bool worldPositionStays)
{
    return EngineObject_Cast<T>(
        EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(original), parent, worldPositionStays));
}

template <typename T>
T* EngineObject_Instantiate(T* original, VuruzEngine_Transform* parent)
{
    return EngineObject_Instantiate<T>(original, parent, false);
}

template <typename T>
T* EngineObject_Instantiate(T* original, VuruzEngine_Vector3 position, VuruzEngine_Quaternion rotation)
{
    return EngineObject_Cast<T>(
        EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(original), position, rotation));
}

template <typename T>
T* EngineObject_Instantiate(T* original, VuruzEngine_Vector3 position, VuruzEngine_Quaternion rotation,
                            VuruzEngine_Transform* parent)
{
    return EngineObject_Cast<T>(
        EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(original), position, rotation, parent));
}

template <typename T>
T* EngineObject_FindObjectOfType()
{
    return EngineObject_Cast<T>(EngineObject_FindObjectOfType(EngineObject_TypeOf<T>()));
}
