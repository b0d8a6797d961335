#pragma once
#include <cstdint>
#include "Runtime/Scripting/ScriptingArguments.h"

// One call of a managed method: the arguments, the method, the receiver and what to do with a
// managed exception. A managed exception never propagates into native code: the Invoke forms return
// null (false, 0) and the exception is logged (log exception on, the default) and left in the
// caller's slot when one is given.
class ScriptingInvocation : public ScriptingArguments
{
public:
    explicit ScriptingInvocation(ScriptingMethodPtr method);
    ScriptingInvocation(ScriptingObjectPtr object, ScriptingMethodPtr method);
    // The first method of that name with any parameter count, in the object's class or its bases.
    ScriptingInvocation(ScriptingObjectPtr object, const char* methodName);
    // The same search in a class, without receiver.
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    // The result object: the returned reference, a boxed value for a value result, null for none and
    // after an exception. A null slot means a local one (the exception is still logged when logging
    // is on). The method must be set (see Check).
    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception = nullptr);
    ScriptingObjectPtr InvokeChecked(ScriptingExceptionPtr* exception = nullptr);
    // The same call for the call sites that forward the result as a handle of their own.
    ScriptingObjectPtr InvokeForwarder(ScriptingExceptionPtr* exception = nullptr) { return Invoke(exception); }
    ScriptingObjectPtr InvokeForwarder2(ScriptingExceptionPtr* exception = nullptr) { return Invoke(exception); }
    // True when no exception was thrown and the method returned true (it must return a boolean).
    bool InvokeReturningBool(ScriptingExceptionPtr* exception = nullptr);
    // The returned 32-bit integer, 0 after an exception.
    int32_t InvokeReturningInt(ScriptingExceptionPtr* exception = nullptr);
    ScriptingStringPtr InvokeReturningString(ScriptingExceptionPtr* exception = nullptr);

    // Whether the call can be made: a method is set ("Failed to call function because it was null"
    // is posted otherwise) and the count equals its parameter count.
    bool Check();
    // Check, then Invoke; null when the check fails.
    ScriptingObjectPtr InvokeIfValid(ScriptingExceptionPtr* exception = nullptr);
    void AdjustArgumentsToMatchMethod() { AdjustArgumentCount(m_Method); }

    ScriptingMethodPtr method() const { return m_Method; }
    void SetMethod(ScriptingMethodPtr method) { m_Method = method; }
    ScriptingObjectPtr targetObject() const { return m_Object; }
    void SetTargetObject(ScriptingObjectPtr object) { m_Object = object; }
    // An unboxed value receiver, used when the target object is null.
    void SetTargetValue(void* value) { m_TargetValue = value; }
    // The instance id an exception log carries (0 none).
    void SetLogContext(int32_t instanceID) { m_LogContext = instanceID; }
    int32_t GetLogContext() const { return m_LogContext; }
    // Callers that handle an exception themselves pass their own slot and switch this off.
    void SetLogException(bool log) { m_LogException = log ? 1 : 0; }
    bool GetLogException() const { return m_LogException != 0; }

    // For the coroutine code's own use; invocation does not read them.
    void* GetScriptClass() const { return m_ScriptClass; }
    void SetScriptClass(void* scriptClass) { m_ScriptClass = scriptClass; }
    void* GetScriptObject() const { return m_ScriptObject; }
    void SetScriptObject(void* scriptObject) { m_ScriptObject = scriptObject; }

private:
    void Initialize(ScriptingMethodPtr method, ScriptingObjectPtr object);

    ScriptingMethodPtr m_Method;
    ScriptingObjectPtr m_Object;
    void* m_TargetValue;
    int32_t m_LogContext;
    void* m_ScriptClass;
    void* m_ScriptObject;
    uint8_t m_ConstructedFlag;
    uint8_t m_LogException;
};

// The runtime call with the block's argument pointers.
ScriptingObjectPtr scripting_method_invoke(ScriptingMethodPtr method, void* receiver, ScriptingArguments& arguments,
                                           ScriptingExceptionPtr* exception);
