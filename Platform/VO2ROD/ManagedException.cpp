#include "Platform/VO2ROD/ManagedException.h"
#include <exception>
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ShadowStack.h"

namespace
{
uint32_t s_OutOfMemoryHandle = 0;
}

ManagedException::ManagedException(ScriptingObject* exception) : m_Handle(scripting_gchandle_new(exception, false))
{
}

ManagedException::ManagedException(const ManagedException& other)
    : m_Handle(scripting_gchandle_new(other.GetException(), false))
{
}

ManagedException::~ManagedException()
{
    scripting_gchandle_free(m_Handle);
}

ScriptingObject* ManagedException::GetException() const
{
    return scripting_gchandle_get_target(m_Handle);
}

void CreateOutOfMemoryException()
{
    if (s_OutOfMemoryHandle != 0)
        return;
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                   "OutOfMemoryException", "Out of memory");
    s_OutOfMemoryHandle = scripting_gchandle_new(exception, false);
}

void RaiseOutOfMemory()
{
    throw ManagedException(scripting_gchandle_get_target(s_OutOfMemoryHandle));
}

void RaiseCorlibException(const char* namespaze, const char* name, const char* message)
{
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), namespaze, name, message));
}

void RaiseArgumentException(const char* message, const char* parameter)
{
    ScriptingExceptionPtr exception =
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "ArgumentException", message);
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

void scripting_raise_exception(ScriptingExceptionPtr exception)
{
    if (exception == nullptr)
        exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System", "NullReferenceException",
                                                      "Object reference not set to an instance of an object.");
    System_Exception* managed = reinterpret_cast<System_Exception*>(exception);
    // A rethrow keeps the trace of the first throw.
    if (managed->_stackTraceString == nullptr && exception->klass->HasParent(VO2ROD_CLASS(System_Exception)))
    {
        std::string trace = FormatShadowStackTrace();
        managed->_stackTraceString = scripting_string_new_len(trace.data(), trace.size());
    }
    throw ManagedException(exception);
}

ScriptingExceptionPtr scripting_exception_from_name_msg(const ScriptingImage* image, const char* namespaze,
                                                        const char* name, const char* message)
{
    ScriptingClass* klass = scripting_class_from_name(image, namespaze, name);
    if (klass == nullptr || !klass->HasParent(VO2ROD_CLASS(System_Exception)))
        return nullptr;
    ScriptingObject* object = scripting_object_new(klass);
    if (object == nullptr)
        return nullptr;
    System_Exception* exception = reinterpret_cast<System_Exception*>(object);
    exception->_message = message != nullptr ? scripting_string_new(message) : nullptr;
    exception->_HResult = static_cast<int32_t>(0x80131500);
    return object;
}

ScriptingExceptionPtr scripting_exception_argument_null(const char* parameterName)
{
    ScriptingObject* object = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "ArgumentNullException", "Value cannot be null.");
    if (object != nullptr && parameterName != nullptr)
        reinterpret_cast<System_ArgumentException*>(object)->m_paramName = scripting_string_new(parameterName);
    return object;
}

ScriptingObjectPtr scripting_method_invoke(ScriptingMethodPtr method, void* receiver, void** arguments,
                                           ScriptingExceptionPtr* exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    try
    {
        if (method == nullptr)
            RaiseCorlibException("System", "NullReferenceException", "The method to invoke is null.");
        // A method without body of its own is reached through the receiver's method table.
        if (method->invoker == nullptr && receiver != nullptr && !method->klass->IsValueType())
            method = scripting_object_get_virtual_method(static_cast<ScriptingObject*>(receiver), method);
        if (method->invoker == nullptr)
        {
            std::string text = method->klass->fullName + "::" + method->name;
            RaiseCorlibException("System", "MissingMethodException", text.c_str());
        }
        scripting_runtime_class_init(method->klass);
        return method->invoker(method, receiver, arguments);
    }
    catch (const ManagedException& thrown)
    {
        if (exception != nullptr)
            *exception = thrown.GetException();
    }
    catch (const std::exception& native)
    {
        // Native faults must not unwind into the engine either; they surface as managed ones.
        if (exception != nullptr)
            *exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                           "ExecutionEngineException", native.what());
    }
    catch (...)
    {
        if (exception != nullptr)
            *exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                           "ExecutionEngineException", "native exception");
    }
    return nullptr;
}

std::string scripting_get_stack_trace()
{
    return FormatShadowStackTrace();
}
