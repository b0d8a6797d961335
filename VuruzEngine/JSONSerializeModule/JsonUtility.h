#pragma once
#include <type_traits>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// VuruzEngine.JsonUtility: new objects of plain managed types filled from JSON text by the engine.
struct VuruzEngine_JsonUtility
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_JsonUtility);

// Null for null or empty text, before the type is looked at; a null type raises
// ArgumentNullException, an abstract or engine-object type ArgumentException.
ScriptingObject* JsonUtility_FromJson(ScriptingString* json, ScriptingObject* type);

// A reader result that is not a klass: null when reference is set, else InvalidCastException.
// A null result for a value type raises NullReferenceException.
ScriptingObject* JsonUtility_ConvertResult(ScriptingObject* result, ScriptingClass* klass, bool reference);

// The typed form: a reference T (a pointer to its managed struct) by a type test, a value T unboxed.
template <typename T>
T JsonUtility_FromJson(ScriptingString* json)
{
    ScriptingClass* klass = ManagedTypeTraits<T>::Class();
    ScriptingObject* result = JsonUtility_ConvertResult(
        JsonUtility_FromJson(json, scripting_class_get_type_object(klass)), klass, std::is_pointer_v<T>);
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(result);
    else
        return *static_cast<T*>(scripting_object_unbox(result));
}
