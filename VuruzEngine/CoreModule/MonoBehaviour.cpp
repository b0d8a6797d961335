/*
 * Puts argument checks in front of the engine's delayed calls and coroutines, then hands each
 * request to a Binding wrapper, so no schedule or coroutine state is kept here. Starting a
 * coroutine, or stopping one by enumerator or handle, tests the argument first and the receiver
 * second. A failed check leaves by raising a managed exception, so the engine call after it does
 * not run. DescribeMonoBehaviourMembers ties the functions to their managed names, several of
 * which are shared by overloads that have distinct names in C++.
 */
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/VuruzException.h"

namespace
{
// One message for the start and stop checks alike.
constexpr const char* kNotAScriptBehaviourMessage = "Coroutines can only be started or stopped on a MonoBehaviour.";
// The nearest single-precision value to 1e-5.
constexpr float kMinimumRepeatRate = 0.00001f;

// Changes the pointer's type only: null stays null and nothing is looked up.
ScriptingObject* Self(VuruzEngine_MonoBehaviour* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// Being noreturn, it works as a plain guard: callers need no else branch and no return value after
// it.
[[noreturn]] void ThrowArgumentNull(const char* parameter)
{
    scripting_raise_exception(scripting_exception_argument_null(parameter));
}

// Asks the engine, not the managed class, whether self counts as a script behaviour. The parameter
// name is only text for the exception: callers pass the name of their own argument, although it is
// the receiver that is tested.
void CheckIsScriptBehaviour(VuruzEngine_MonoBehaviour* self, const char* parameter)
{
    if (Binding::MonoBehaviour_IsObjectMonoBehaviour::Call(Self(self)) != 0)
        return;
    ScriptingExceptionPtr exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                        "ArgumentException", kNotAScriptBehaviourMessage);
    // The exception was made from a class name and a message, which leaves no place for a
    // parameter name, so it is written into the field before the raise. The cast holds because the
    // class asked for above is System.ArgumentException.
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

// The null test has to stay on the left, so that the length is not asked of a null string.
bool IsNullOrEmpty(ScriptingString* text)
{
    return text == nullptr || scripting_string_length(text) == 0;
}

// Null is tested before the receiver, so a null routine raises ArgumentNullException even when the
// receiver would fail too. The untyped pointer lets enumerators and coroutine handles share this
// check.
void CheckRoutine(VuruzEngine_MonoBehaviour* self, const void* routine)
{
    if (routine == nullptr)
        ThrowArgumentNull("routine");
    CheckIsScriptBehaviour(self, "routine");
}

void MonoBehaviour_print(ScriptingObject* message)
{
    Debug_Log(message);
}

// The binding answers with an integer, and comparing it with 0 makes any other value true.
bool MonoBehaviour_get_useGUILayout(VuruzEngine_MonoBehaviour* self)
{
    return Binding::MonoBehaviour_get_useGUILayout::Call(Self(self)) != 0;
}

void MonoBehaviour_set_useGUILayout(VuruzEngine_MonoBehaviour* self, bool value)
{
    Binding::MonoBehaviour_set_useGUILayout::Call(Self(self), value ? 1 : 0);
}

ScriptingString* MonoBehaviour_GetScriptClassName(VuruzEngine_MonoBehaviour* self)
{
    return Binding::MonoBehaviour_GetScriptClassName::Call(Self(self));
}

bool MonoBehaviour_IsObjectMonoBehaviour(ScriptingObject* object)
{
    return Binding::MonoBehaviour_IsObjectMonoBehaviour::Call(object) != 0;
}

} // namespace

// A repeat rate of 0 is what makes this a single call, since delayed and repeating calls share one
// engine entry.
void MonoBehaviour_Invoke(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName, float time)
{
    Binding::MonoBehaviour_InvokeDelayed::Call(Self(self), methodName, time, 0.0f);
}

// A rate of 0.5 passes, while 0.00001 and -1 both raise. A rate of 0 passes too and ends in the
// same engine call as MonoBehaviour_Invoke. The time argument is passed on unchecked.
void MonoBehaviour_InvokeRepeating(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName, float time,
                                   float repeatRate)
{
    // Written so that NaN passes, as a rate of exactly 0 does.
    if (repeatRate <= kMinimumRepeatRate && repeatRate != 0.0f)
        ThrowVuruzException("Invoke repeat rate has to be larger than 0.00001F");
    Binding::MonoBehaviour_InvokeDelayed::Call(Self(self), methodName, time, repeatRate);
}

void MonoBehaviour_CancelInvokeAll(VuruzEngine_MonoBehaviour* self)
{
    Binding::MonoBehaviour_Internal_CancelInvokeAll::Call(Self(self));
}

// The name is not checked here, so null and empty names reach the engine as they are.
void MonoBehaviour_CancelInvoke(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName)
{
    Binding::MonoBehaviour_CancelInvoke::Call(Self(self), methodName);
}

bool MonoBehaviour_IsInvokingAll(VuruzEngine_MonoBehaviour* self)
{
    return Binding::MonoBehaviour_Internal_IsInvokingAll::Call(Self(self)) != 0;
}

bool MonoBehaviour_IsInvoking(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName)
{
    return Binding::MonoBehaviour_IsInvoking::Call(Self(self), methodName) != 0;
}

// Stands for a call without an argument by passing a null value; the name and receiver checks
// happen in the function it calls.
VuruzEngine_Coroutine* MonoBehaviour_StartCoroutineByName(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName)
{
    return MonoBehaviour_StartCoroutineByNameWithValue(self, methodName, nullptr);
}

// An empty name raises the same ArgumentNullException as a null one, and the name is judged before
// the receiver. A null value is allowed and goes to the engine unchanged.
VuruzEngine_Coroutine* MonoBehaviour_StartCoroutineByNameWithValue(VuruzEngine_MonoBehaviour* self,
                                                                  ScriptingString* methodName, ScriptingObject* value)
{
    if (IsNullOrEmpty(methodName))
        ThrowArgumentNull("methodName");
    CheckIsScriptBehaviour(self, "methodName");
    return reinterpret_cast<VuruzEngine_Coroutine*>(
        Binding::MonoBehaviour_StartCoroutineManaged::Call(Self(self), methodName, value));
}

// Takes an enumerator object instead of a name, so it needs a different engine entry from the
// by-name form but the same order of checks.
VuruzEngine_Coroutine* MonoBehaviour_StartCoroutine(VuruzEngine_MonoBehaviour* self, ScriptingObject* routine)
{
    CheckRoutine(self, routine);
    return reinterpret_cast<VuruzEngine_Coroutine*>(Binding::MonoBehaviour_StartCoroutineManaged2::Call(Self(self), routine));
}

void MonoBehaviour_StopCoroutineByEnumerator(VuruzEngine_MonoBehaviour* self, ScriptingObject* routine)
{
    CheckRoutine(self, routine);
    Binding::MonoBehaviour_StopCoroutineFromEnumeratorManaged::Call(Self(self), routine);
}

// Stops by the handle that a start call returned, whereas the enumerator form takes the object
// that was passed in to start.
void MonoBehaviour_StopCoroutine(VuruzEngine_MonoBehaviour* self, VuruzEngine_Coroutine* routine)
{
    CheckRoutine(self, routine);
    Binding::MonoBehaviour_StopCoroutineManaged::Call(Self(self), reinterpret_cast<ScriptingObject*>(routine));
}

void MonoBehaviour_StopCoroutineByName(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName)
{
    Binding::MonoBehaviour_StopCoroutine::Call(Self(self), methodName);
}

void MonoBehaviour_StopAllCoroutines(VuruzEngine_MonoBehaviour* self)
{
    Binding::MonoBehaviour_StopAllCoroutines::Call(Self(self));
}

// Entries with one managed name, such as the three for StopCoroutine, are told apart by their
// parameter strings, so a changed C++ signature needs its string changed as well. Instance methods
// leave self out of that string: MonoBehaviour_Invoke has three C++ parameters and lists two.
void DescribeMonoBehaviourMembers(ClassBuilder& builder)
{
    constexpr uint32_t kPublic = kMethodAttrPublic;
    // The special-name flag is how .NET metadata marks property accessors.
    constexpr uint32_t kAccessor = kMethodAttrPublic | kMethodAttrSpecialName;
    constexpr uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("IsInvoking", MonoBehaviour_IsInvokingAll, "System.Boolean", "", kPublic);
    VO2ROD_METHOD("CancelInvoke", MonoBehaviour_CancelInvokeAll, "System.Void", "", kPublic);
    VO2ROD_METHOD("Invoke", MonoBehaviour_Invoke, "System.Void", "System.String,System.Single", kPublic);
    VO2ROD_METHOD("InvokeRepeating", MonoBehaviour_InvokeRepeating, "System.Void",
                  "System.String,System.Single,System.Single", kPublic);
    VO2ROD_METHOD("CancelInvoke", MonoBehaviour_CancelInvoke, "System.Void", "System.String", kPublic);
    VO2ROD_METHOD("IsInvoking", MonoBehaviour_IsInvoking, "System.Boolean", "System.String", kPublic);
    VO2ROD_METHOD("StartCoroutine", MonoBehaviour_StartCoroutineByName, "VuruzEngine.Coroutine", "System.String",
                  kPublic);
    VO2ROD_METHOD("StartCoroutine", MonoBehaviour_StartCoroutineByNameWithValue, "VuruzEngine.Coroutine",
                  "System.String,System.Object", kPublic);
    VO2ROD_METHOD("StartCoroutine", MonoBehaviour_StartCoroutine, "VuruzEngine.Coroutine",
                  "System.Collections.IEnumerator", kPublic);
    // A second managed name for the same function, so both names run the same checks.
    VO2ROD_METHOD("StartCoroutine_Auto", MonoBehaviour_StartCoroutine, "VuruzEngine.Coroutine",
                  "System.Collections.IEnumerator", kPublic);
    VO2ROD_METHOD("StopCoroutine", MonoBehaviour_StopCoroutineByEnumerator, "System.Void",
                  "System.Collections.IEnumerator", kPublic);
    VO2ROD_METHOD("StopCoroutine", MonoBehaviour_StopCoroutine, "System.Void", "VuruzEngine.Coroutine", kPublic);
    VO2ROD_METHOD("StopCoroutine", MonoBehaviour_StopCoroutineByName, "System.Void", "System.String", kPublic);
    VO2ROD_METHOD("StopAllCoroutines", MonoBehaviour_StopAllCoroutines, "System.Void", "", kPublic);
    VO2ROD_METHOD("get_useGUILayout", MonoBehaviour_get_useGUILayout, "System.Boolean", "", kAccessor);
    VO2ROD_METHOD("set_useGUILayout", MonoBehaviour_set_useGUILayout, "System.Void", "System.Boolean", kAccessor);
    VO2ROD_METHOD("GetScriptClassName", MonoBehaviour_GetScriptClassName, "System.String", "", kMethodAttrPrivate);
    // A static method has no receiver, so its one C++ parameter does appear in the list.
    VO2ROD_METHOD("IsObjectMonoBehaviour", MonoBehaviour_IsObjectMonoBehaviour, "System.Boolean",
                  "VuruzEngine.Object", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("print", MonoBehaviour_print, "System.Void", "System.Object", kStatic);
}
