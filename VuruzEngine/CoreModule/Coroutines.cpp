/*
 * Implements the managed side of coroutines: the yield instruction classes and the two static
 * entry points that step an enumerator or call a method by name. SetupCoroutine_InvokeMoveNext
 * runs an enumerator's MoveNext through CallBoolRethrowing; for a PollingYieldInstruction that
 * leads to PollingYieldInstruction_MoveNext, which asks the subclass's get_IsStillWaiting in the
 * same way. SetupCoroutine_InvokeMember finds a method by name and argument count, and
 * BindArgument fits the optional argument to its parameter. WaitForSeconds merely carries its
 * value, while WaitForRealtimeSeconds keeps its own deadline between polls.
 */
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Platform/VO2ROD/ScriptingType.h"
#include "Platform/VO2ROD/ShadowStack.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
// A managed call from managed code: an exception of the callee continues in the caller.
ScriptingObject* CallRethrowing(ScriptingMethodPtr method, void* receiver, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject* result = scripting_method_invoke(method, receiver, arguments, &exception);
    // The invoker hands the exception back through the pointer instead of raising it, so it has to
    // be raised again here or it would be lost.
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

// The receiver's override of a parameterless bool method, called through its own body: the general
// invoker would box the result, and coroutine steps run every frame for every coroutine.
bool CallBoolRethrowing(ScriptingObject* receiver, ScriptingMethodPtr declared)
{
    ScriptingMethodPtr method = scripting_object_get_virtual_method(receiver, declared);
    // Without a direct body or an invoker the method takes the general route, where the result
    // comes back boxed; a null result counts as false.
    if (method->nativeFunction == nullptr || method->invoker == nullptr)
    {
        ScriptingObject* result = CallRethrowing(method, receiver, nullptr);
        return result != nullptr && *static_cast<bool*>(scripting_object_unbox(result));
    }
    // The direct call bypasses the general invoker, so the class is initialised here before its
    // code runs.
    scripting_runtime_class_init(method->klass);
    // A method of a value type works on the bare fields, so a boxed receiver is unboxed first; a
    // reference type gets the object itself.
    void* self = scripting_class_is_valuetype(method->klass) ? scripting_object_unbox(receiver) : receiver;
    // Keeps the method on the shadow stack for as long as its body runs; the frame is a local and
    // ends with this function, so it must be declared before the call.
    ShadowStackFrame frame(method);
    // An error of the body continues in the caller, as a managed call from managed code does.
    return reinterpret_cast<bool (*)(void*)>(method->nativeFunction)(self);
}

// Raises whichever core library exception the caller names, not just argument errors. Being
// noreturn, it lets the checks below stand without a return after them.
[[noreturn]] void ThrowArgument(const char* namespaze, const char* name, const char* message)
{
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), namespaze, name, message));
}

// Steps the enumerator once and stores whether it moved at the native address.
void SetupCoroutine_InvokeMoveNext(ScriptingObject* enumerator, intptr_t returnValueAddress)
{
    // The address is tested before the enumerator, so a call with both missing reports the
    // address. The result is stored after the step has returned; if MoveNext raises, the bool is
    // left as it was.
    if (returnValueAddress == 0)
        ThrowArgument("System", "ArgumentException", "Return value address cannot be 0.");
    if (enumerator == nullptr)
        ThrowArgument("System", "NullReferenceException", "");
    // Runs at every coroutine step: the declared method is looked up once.
    static ScriptingMethodPtr moveNext =
        scripting_class_get_method_from_name(VO2ROD_CLASS(System_Collections_IEnumerator), "MoveNext", 0);
    *reinterpret_cast<bool*>(returnValueAddress) = CallBoolRethrowing(enumerator, moveNext);
}

// Takes type kinds, not classes. Signed sources do not widen to unsigned types, and equal kinds
// mostly give false because BindArgument has already handled identical classes. For example I4 to
// R4 is accepted although large integers lose digits, while I4 to U4 and R8 to R4 are refused.
bool IsWideningConversion(int32_t from, int32_t to)
{
    switch (from)
    {
    case kTypeKindI1:
        return to == kTypeKindI2 || to == kTypeKindI4 || to == kTypeKindI8 || to == kTypeKindR4 || to == kTypeKindR8;
    case kTypeKindU1:
        return to == kTypeKindChar || to == kTypeKindU2 || to == kTypeKindI2 || to == kTypeKindU4 || to == kTypeKindI4 ||
               to == kTypeKindU8 || to == kTypeKindI8 || to == kTypeKindR4 || to == kTypeKindR8;
    case kTypeKindI2: return to == kTypeKindI4 || to == kTypeKindI8 || to == kTypeKindR4 || to == kTypeKindR8;
    case kTypeKindU2:
    case kTypeKindChar:
        return to == kTypeKindU2 || to == kTypeKindU4 || to == kTypeKindI4 || to == kTypeKindU8 || to == kTypeKindI8 ||
               to == kTypeKindR4 || to == kTypeKindR8;
    case kTypeKindI4: return to == kTypeKindI8 || to == kTypeKindR4 || to == kTypeKindR8;
    case kTypeKindU4: return to == kTypeKindU8 || to == kTypeKindI8 || to == kTypeKindR4 || to == kTypeKindR8;
    case kTypeKindI8:
    case kTypeKindU8: return to == kTypeKindR4 || to == kTypeKindR8;
    case kTypeKindR4: return to == kTypeKindR8;
    default: return false;
    }
}

// Every widening goes through the widest form of its source kind.
void WidenInto(int32_t from, const void* source, int32_t to, void* destination)
{
    // One of these three receives the source value, and the two flags tell which. They are kept
    // apart because a large unsigned 64-bit value would turn negative if it reached a floating
    // type through the signed one.
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double real = 0.0;
    bool isSigned = true;
    bool isReal = false;
    switch (from)
    {
    case kTypeKindI1: integer = *static_cast<const int8_t*>(source); break;
    case kTypeKindU1: unsignedInteger = *static_cast<const uint8_t*>(source); isSigned = false; break;
    case kTypeKindI2: integer = *static_cast<const int16_t*>(source); break;
    case kTypeKindU2:
    case kTypeKindChar: unsignedInteger = *static_cast<const uint16_t*>(source); isSigned = false; break;
    case kTypeKindI4: integer = *static_cast<const int32_t*>(source); break;
    case kTypeKindU4: unsignedInteger = *static_cast<const uint32_t*>(source); isSigned = false; break;
    case kTypeKindI8: integer = *static_cast<const int64_t*>(source); break;
    case kTypeKindU8: unsignedInteger = *static_cast<const uint64_t*>(source); isSigned = false; break;
    // R4 is the one remaining source kind that IsWideningConversion accepts, so the default case
    // reads a float.
    default: real = *static_cast<const float*>(source); isReal = true; break;
    }
    // Lets the integer targets below read a single variable whatever the source's sign. A U1 of
    // 200 becomes integer 200 and is stored as an I2 of 200; an I1 of -5 keeps its sign through
    // the int64_t.
    if (!isReal && !isSigned)
        integer = static_cast<int64_t>(unsignedInteger);
    switch (to)
    {
    case kTypeKindR8:
        *static_cast<double*>(destination) =
            isReal ? real : isSigned ? static_cast<double>(integer) : static_cast<double>(unsignedInteger);
        break;
    // Needs no case for a real source: a float widens to R8 alone.
    case kTypeKindR4:
        *static_cast<float*>(destination) =
            isSigned ? static_cast<float>(integer) : static_cast<float>(unsignedInteger);
        break;
    case kTypeKindI2: *static_cast<int16_t*>(destination) = static_cast<int16_t>(integer); break;
    case kTypeKindU2:
    case kTypeKindChar: *static_cast<uint16_t*>(destination) = static_cast<uint16_t>(integer); break;
    case kTypeKindI4: *static_cast<int32_t*>(destination) = static_cast<int32_t>(integer); break;
    case kTypeKindU4: *static_cast<uint32_t*>(destination) = static_cast<uint32_t>(integer); break;
    // Covers I8 and U8 together, since both take the same 64 bits.
    default: *static_cast<int64_t*>(destination) = integer; break;
    }
}

// The binder's rule for the one argument: a reference the parameter can hold, a value of the
// parameter's own type, or a widening primitive conversion into the caller's storage.
bool BindArgument(ScriptingMethodPtr method, ScriptingObject* variable, void*& argument, uint64_t& storage)
{
    ScriptingTypePtr parameterType = scripting_method_get_param_type(method, 0);
    ScriptingClassPtr parameterClass = scripting_class_from_type(parameterType);
    ScriptingClassPtr variableClass = scripting_object_get_class(variable);
    // A reference is passed as the object pointer itself, while a value is passed as a pointer to
    // its data. The argument may be set even when the result is false, so callers must look at the
    // result first.
    if (!scripting_class_is_valuetype(variableClass))
    {
        argument = variable;
        return scripting_class_is_assignable_from(parameterClass, variableClass);
    }
    if (!scripting_class_is_valuetype(parameterClass))
    {
        // A boxed value passed as object (or an interface it implements).
        argument = variable;
        return scripting_class_is_assignable_from(parameterClass, variableClass);
    }
    // Points into the box itself, so no copy is made and storage stays unused.
    if (parameterClass == variableClass)
    {
        argument = scripting_object_unbox(variable);
        return true;
    }
    const int32_t from = scripting_type_get_type(scripting_class_get_type(variableClass));
    const int32_t to = scripting_type_get_type(parameterType);
    if (!IsWideningConversion(from, to))
        return false;
    // The converted value lives in the caller's storage, which has to outlast the method call. Its
    // eight bytes hold the widest target, a 64-bit integer or a double.
    WidenInto(from, scripting_object_unbox(variable), to, &storage);
    argument = &storage;
    return true;
}

// Calls the behaviour's method of that name, with the variable as its one argument when given.
ScriptingObject* SetupCoroutine_InvokeMember(ScriptingObject* behaviour, ScriptingString* name, ScriptingObject* variable)
{
    if (behaviour == nullptr)
        ThrowArgument("System", "NullReferenceException", "");
    const std::string methodName = scripting_string_to_utf8(name);
    // A null variable means no argument, so it selects a method without parameters; null cannot be
    // passed on to a method that takes one.
    const int parameterCount = variable != nullptr ? 1 : 0;
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name(scripting_object_get_class(behaviour), methodName.c_str(), parameterCount);
    void* arguments[1] = {nullptr};
    uint64_t storage = 0;
    // The lookup goes by name and count, and the parameter type is checked afterwards on the
    // method found. A type that does not fit is reported in the same way as a missing method.
    if (method == nullptr || (variable != nullptr && !BindArgument(method, variable, arguments[0], storage)))
    {
        const std::string text = std::string("Method '") + methodName + "' not found.";
        ThrowArgument("System", "MissingMethodException", text.c_str());
    }
    // Resolved again on the object, so an override in a subclass is the one that runs.
    return CallRethrowing(scripting_object_get_virtual_method(behaviour, method), behaviour,
                          parameterCount > 0 ? arguments : nullptr);
}
// A polling instruction yields no value of its own; what counts is whether MoveNext asks for
// another step.
ScriptingObject* PollingYieldInstruction_get_Current(VuruzEngine_PollingYieldInstruction*)
{
    return nullptr;
}

void PollingYieldInstruction_Reset(VuruzEngine_PollingYieldInstruction*)
{
}

float WaitForRealtimeSeconds_get_waitTime(VuruzEngine_WaitForRealtimeSeconds* self)
{
    return self->m_WaitTime;
}

// Changes the length used when the next wait is armed. A wait already under way keeps the deadline
// it worked out.
void WaitForRealtimeSeconds_set_waitTime(VuruzEngine_WaitForRealtimeSeconds* self, float value)
{
    self->m_WaitTime = value;
}
} // namespace

void WaitForSeconds_ctor(VuruzEngine_WaitForSeconds* self, float seconds)
{
    // Unchecked: the scheduler reports a NaN when the value is yielded.
    self->m_Seconds = seconds;
}

// Takes the record out of the object before releasing it, so that m_Ptr no longer refers to it
// once the release begins.
void Coroutine_Finalize(VuruzEngine_Coroutine* self)
{
    const intptr_t record = self->m_Ptr;
    self->m_Ptr = 0;
    Binding::Coroutine_ReleaseCoroutine::Call(record);
}

// Still waiting means there is a further step, so the subclass's answer is returned unchanged. The
// lookup starts from the abstract declaration, and CallBoolRethrowing finds the override in the
// receiver's class.
bool PollingYieldInstruction_MoveNext(VuruzEngine_PollingYieldInstruction* self)
{
    ScriptingMethodPtr declared = scripting_class_get_method_from_name(
        VO2ROD_CLASS(VuruzEngine_PollingYieldInstruction), "get_IsStillWaiting", 0);
    return CallBoolRethrowing(&self->header, declared);
}

void WaitForRealtimeSeconds_ctor(VuruzEngine_WaitForRealtimeSeconds* self, float time)
{
    self->m_WaitTime = time;
    // A negative deadline means not armed. Time therefore counts from the first poll, not from
    // construction.
    self->m_WaitUntilTime = -1.0f;
}

// Arms the deadline on the first poll and compares against it on later ones. With a wait of 2
// first polled at 10.0, the deadline is 12.0: a poll at 11.9 still waits, and one at 12.0 ends the
// wait because the comparison is strict. Reading this property changes state, so an extra read can
// start or finish a wait.
bool WaitForRealtimeSeconds_get_IsStillWaiting(VuruzEngine_WaitForRealtimeSeconds* self)
{
    if (self->m_WaitUntilTime < 0.0f)
        self->m_WaitUntilTime = Time_get_realtimeSinceStartup() + self->m_WaitTime;
    const bool waiting = Time_get_realtimeSinceStartup() < self->m_WaitUntilTime;
    // Disarmed again, so the same instance can be yielded once more and waits afresh.
    if (!waiting)
        self->m_WaitUntilTime = -1.0f;
    return waiting;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_YieldInstruction, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "YieldInstruction",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Coroutine, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Coroutine",
                   VO2ROD_DEF(VuruzEngine_YieldInstruction), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    // Registered as a virtual method under the name Finalize, the finalizer that System.Object
    // declares.
    VO2ROD_METHOD("Finalize", Coroutine_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_WaitForSeconds, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "WaitForSeconds",
                   VO2ROD_DEF(VuruzEngine_YieldInstruction), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Seconds, "System.Single", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", WaitForSeconds_ctor, "System.Void", "System.Single", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_PollingYieldInstruction, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "PollingYieldInstruction",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract)
    builder.Interface("System.Collections.IEnumerator");
    // PollingYieldInstruction_MoveNext looks this method up by its exact name and with no
    // parameters, so a rename has to be made in both places.
    VO2ROD_ABSTRACT_METHOD("get_IsStillWaiting", "System.Boolean", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Current", PollingYieldInstruction_get_Current, "System.Object", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("MoveNext", PollingYieldInstruction_MoveNext, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Reset", PollingYieldInstruction_Reset, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_WaitForRealtimeSeconds, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "WaitForRealtimeSeconds",
                   VO2ROD_DEF(VuruzEngine_PollingYieldInstruction), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_WaitTime, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_WaitUntilTime, "System.Single", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", WaitForRealtimeSeconds_ctor, "System.Void", "System.Single",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_waitTime", WaitForRealtimeSeconds_get_waitTime, "System.Single", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_waitTime", WaitForRealtimeSeconds_set_waitTime, "System.Void", "System.Single",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    // Must stay virtual and keep the base's name and signature, since this is how the polling call
    // reaches it.
    VO2ROD_METHOD("get_IsStillWaiting", WaitForRealtimeSeconds_get_IsStillWaiting, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_WaitForFixedUpdate, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "WaitForFixedUpdate",
                   VO2ROD_DEF(VuruzEngine_YieldInstruction), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_WaitForEndOfFrame, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "WaitForEndOfFrame",
                   VO2ROD_DEF(VuruzEngine_YieldInstruction), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_SetupCoroutine, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SetupCoroutine",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("InvokeMoveNext", SetupCoroutine_InvokeMoveNext, "System.Void",
                  "System.Collections.IEnumerator,System.IntPtr", kMethodAttrPublic | kMethodAttrStatic);
    // Sealed and abstract together make a static class, so both methods are static and take the
    // enumerator or behaviour as an ordinary first parameter.
    VO2ROD_METHOD("InvokeMember", SetupCoroutine_InvokeMember, "System.Object", "System.Object,System.String,System.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
