/*
 * Runs parameterless constructors on managed objects for native callers and logs a thrown
 * exception instead of passing it on. One function allocates and constructs, the other works on an
 * object that already exists.
 */
#include "Runtime/Scripting/ScriptingObjectConstruction.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"

ScriptingObjectPtr NewObjectLoggingException(ScriptingClassPtr klass)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr object = scripting_object_new_and_construct(klass, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0);
    return object;
}

void scripting_object_invoke_default_ctor(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    // The 0 asks for the constructor without parameters; a class that has none leaves the object
    // as it is, without an error.
    ScriptingMethodPtr constructor = scripting_class_get_method_from_name_ex(
        scripting_object_get_class(object), ".ctor", 0, kMethodFilterInstanceOnly, nullptr);
    if (constructor == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    scripting_method_invoke(constructor, object, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0);
}
