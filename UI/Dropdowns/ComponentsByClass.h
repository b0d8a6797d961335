#pragma once
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// Component look-ups by class record, for the engine and UI types the generic collections carry no
// type record of: the builders of whole hierarchies need a dozen of them.
template <typename T>
T* ComponentOfClass(VuruzEngine_GameObject* gameObject, ScriptingClass* klass)
{
    return reinterpret_cast<T*>(
        EngineObject_AsType(GameObject_GetComponent(gameObject, scripting_class_get_type_object(klass)), klass));
}

// Null when the engine refused the add.
template <typename T>
T* AddComponentOfClass(VuruzEngine_GameObject* gameObject, ScriptingClass* klass)
{
    return reinterpret_cast<T*>(EngineObject_AsType(
        reinterpret_cast<ScriptingObject*>(GameObject_AddComponent(gameObject, scripting_class_get_type_object(klass))),
        klass));
}

// A destroyed component counts as missing, so a fresh one is added.
template <typename T>
T* GetOrAddComponentOfClass(VuruzEngine_GameObject* gameObject, ScriptingClass* klass)
{
    T* component = ComponentOfClass<T>(gameObject, klass);
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(component)))
        component = AddComponentOfClass<T>(gameObject, klass);
    return component;
}

// new GameObject(name) with a rectangle transform in place of its transform, at the top of the scene.
inline VuruzEngine_GameObject* NewRectObject(const char* name)
{
    auto* gameObject = vo2rod_collections::NewObject<VuruzEngine_GameObject>(VO2ROD_CLASS(VuruzEngine_GameObject));
    GameObject_ctor(gameObject, scripting_string_new(name));
    AddComponentOfClass<VuruzEngine_RectTransform>(gameObject, VO2ROD_CLASS(VuruzEngine_RectTransform));
    return gameObject;
}
