#include "VuruzEngine/CoreModule/ResourcesGeneric.h"

ScriptingArray* Resources_ConvertObjects(ScriptingArray* objects, ScriptingClass* elementClass)
{
    if (objects == nullptr)
        return nullptr;
    const int64_t length = scripting_array_length(objects);
    // Converted before the new array exists, so a bad element leaves nothing half built.
    for (int64_t i = 0; i < length; ++i)
        EngineObject_CastTo(*static_cast<ScriptingObject**>(scripting_array_element_address(
                                objects, sizeof(ScriptingObject*), static_cast<uintptr_t>(i))),
                            elementClass);
    ScriptingArray* converted =
        scripting_array_new(elementClass, sizeof(ScriptingObject*), static_cast<uintptr_t>(length));
    for (int64_t i = 0; i < length; ++i)
        *static_cast<ScriptingObject**>(
            scripting_array_element_address(converted, sizeof(ScriptingObject*), static_cast<uintptr_t>(i))) =
            *static_cast<ScriptingObject**>(
                scripting_array_element_address(objects, sizeof(ScriptingObject*), static_cast<uintptr_t>(i)));
    return converted;
}
