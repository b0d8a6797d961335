#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Object.h"

// The engine-object tests the text components share: a destroyed object counts as null, objects are
// the same when their instance ids are.
namespace typeset_objects
{
inline VuruzEngine_Object* AsObject(const void* object)
{
    return static_cast<VuruzEngine_Object*>(const_cast<void*>(object));
}

inline bool IsNull(const void* object)
{
    return EngineObject_op_Equality(AsObject(object), nullptr);
}

inline int32_t IdOf(const void* object)
{
    return EngineObject_GetInstanceID(AsObject(object));
}

inline ScriptingObject* TypeOf(ScriptingClass* klass)
{
    return scripting_class_get_type_object(klass);
}

// The component of the class on the component's game object; null when there is none.
inline ScriptingObject* FindOn(const void* component, ScriptingClass* klass)
{
    ScriptingObject* found = Component_GetComponent(
        static_cast<VuruzEngine_Component*>(const_cast<void*>(component)), TypeOf(klass));
    return IsNull(found) ? nullptr : found;
}

inline int32_t Len(ScriptingArray* array)
{
    return array != nullptr ? static_cast<int32_t>(array->length) : 0;
}
} // namespace typeset_objects
