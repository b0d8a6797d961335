/*
 * Runs the class test behind the header's typed casts; the two entry points share it and differ
 * only on a mismatch, where CastTo raises and AsType gives null.
 */
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include <string>
#include "Platform/VO2ROD/ManagedException.h"

namespace
{
// value must not be null, because its class is read here. klass is the target side of the test, so
// an instance of a derived class passes too.
bool IsInstanceOf(ScriptingObject* value, ScriptingClass* klass)
{
    return scripting_class_is_assignable_from(klass, scripting_object_get_class(value));
}
} // namespace

ScriptingObject* EngineObject_CastTo(ScriptingObject* value, ScriptingClass* klass)
{
    // Null counts as a successful cast and must be tested first, before IsInstanceOf reads the
    // class.
    if (value == nullptr || IsInstanceOf(value, klass))
        return value;
    const std::string message = std::string("Unable to cast object of type '") +
                                scripting_class_get_full_name(scripting_object_get_class(value)) + "' to type '" +
                                scripting_class_get_full_name(klass) + "'.";
    RaiseCorlibException("System", "InvalidCastException", message.c_str());
}

ScriptingObject* EngineObject_AsType(ScriptingObject* value, ScriptingClass* klass)
{
    return value != nullptr && IsInstanceOf(value, klass) ? value : nullptr;
}
