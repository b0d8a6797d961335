/*
 * Runs one managed call and turns its outcome into a plain native result. The constructors set the
 * method and receiver, the base class collects the arguments, and the typed Invoke forms all go
 * through Invoke, which catches and optionally logs the exception. Only InvokeIfValid runs Check
 * first; the other forms rely on the caller for a method and matching arguments.
 */
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"

namespace
{
ScriptingMethodPtr FindMethodByName(ScriptingClassPtr klass, const char* name)
{
    // The count -1 accepts any number of parameters. A null class or name gives a null method,
    // which the constructors store and Check later reports.
    return klass != nullptr && name != nullptr ? scripting_class_get_method_from_name(klass, name, -1) : nullptr;
}
} // namespace

void ScriptingInvocation::Initialize(ScriptingMethodPtr method, ScriptingObjectPtr object)
{
    m_Method = method;
    m_Object = object;
    m_TargetValue = nullptr;
    m_LogContext = 0;
    m_ScriptClass = nullptr;
    m_ScriptObject = nullptr;
    m_ConstructedFlag = 1;
    m_LogException = 1;
}

ScriptingInvocation::ScriptingInvocation(ScriptingMethodPtr method)
{
    Initialize(method, nullptr);
}

ScriptingInvocation::ScriptingInvocation(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    Initialize(method, object);
}

ScriptingInvocation::ScriptingInvocation(ScriptingObjectPtr object, const char* methodName)
{
    Initialize(FindMethodByName(object != nullptr ? scripting_object_get_class(object) : nullptr, methodName), object);
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
{
    Initialize(FindMethodByName(klass, methodName), nullptr);
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingExceptionPtr* exception)
{
    ScriptingExceptionPtr local = nullptr;
    // The slot is never null from here on and is cleared first, so an old exception in the
    // caller's variable is not taken for one from this call.
    ScriptingExceptionPtr* slot = exception != nullptr ? exception : &local;
    *slot = nullptr;
    // The object wins over a value receiver; with neither set the receiver is null, as for a
    // static method.
    void* receiver = m_Object != nullptr ? static_cast<void*>(m_Object) : m_TargetValue;
    ScriptingObjectPtr result = scripting_method_invoke(m_Method, receiver, *this, slot);
    if (*slot != nullptr)
    {
        if (m_LogException != 0)
            LogScriptingException(*slot, m_LogContext, nullptr, true);
        return nullptr;
    }
    return result;
}

ScriptingObjectPtr ScriptingInvocation::InvokeChecked(ScriptingExceptionPtr* exception)
{
    // Makes no check of its own; InvokeIfValid is the form that does.
    return Invoke(exception);
}

bool ScriptingInvocation::InvokeReturningBool(ScriptingExceptionPtr* exception)
{
    ScriptingExceptionPtr local = nullptr;
    ScriptingExceptionPtr* slot = exception != nullptr ? exception : &local;
    ScriptingObjectPtr result = Invoke(slot);
    // A null result must not be unboxed. False can thus mean a returned false, no result or an
    // exception; a caller that must tell them apart passes a slot.
    if (*slot != nullptr || result == nullptr)
        return false;
    return *static_cast<const bool*>(scripting_object_unbox(result));
}

int32_t ScriptingInvocation::InvokeReturningInt(ScriptingExceptionPtr* exception)
{
    ScriptingExceptionPtr local = nullptr;
    ScriptingExceptionPtr* slot = exception != nullptr ? exception : &local;
    ScriptingObjectPtr result = Invoke(slot);
    if (*slot != nullptr || result == nullptr)
        return 0;
    // The bytes are read as 32 bits without a type check, so the method must return an integer of
    // that size.
    return *static_cast<const int32_t*>(scripting_object_unbox(result));
}

ScriptingStringPtr ScriptingInvocation::InvokeReturningString(ScriptingExceptionPtr* exception)
{
    // Only a cast: the method must return a string, and null comes back after an exception.
    return reinterpret_cast<ScriptingStringPtr>(Invoke(exception));
}

bool ScriptingInvocation::Check()
{
    // Tested first, because the parameter count is taken from the method.
    if (m_Method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return false;
    }
    return MatchesParameterCount(m_Method);
}

ScriptingObjectPtr ScriptingInvocation::InvokeIfValid(ScriptingExceptionPtr* exception)
{
    // A failed check leaves the caller's slot untouched, since Invoke is what clears it;
    // initialise it to null before the call.
    if (!Check())
        return nullptr;
    return Invoke(exception);
}

ScriptingObjectPtr scripting_method_invoke(ScriptingMethodPtr method, void* receiver, ScriptingArguments& arguments,
                                           ScriptingExceptionPtr* exception)
{
    return scripting_method_invoke(method, receiver, arguments.GetArgumentArray(), exception);
}
