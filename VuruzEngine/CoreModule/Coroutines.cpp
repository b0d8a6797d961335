#include "VuruzEngine/CoreModule/Coroutines.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// A managed call from managed code: an exception of the callee continues in the caller.
ScriptingObject* CallRethrowing(ScriptingMethodPtr method, void* receiver, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject* result = scripting_method_invoke(method, receiver, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

[[noreturn]] void ThrowArgument(const char* namespaze, const char* name, const char* message)
{
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), namespaze, name, message));
}

// Steps the enumerator once and stores whether it moved at the native address.
void SetupCoroutine_InvokeMoveNext(ScriptingObject* enumerator, intptr_t returnValueAddress)
{
    if (returnValueAddress == 0)
        ThrowArgument("System", "ArgumentException", "Return value address cannot be 0.");
    if (enumerator == nullptr)
        ThrowArgument("System", "NullReferenceException", "");
    ScriptingMethodPtr moveNext =
        scripting_class_get_method_from_name(VO2ROD_CLASS(System_Collections_IEnumerator), "MoveNext", 0);
    ScriptingObject* moved = CallRethrowing(scripting_object_get_virtual_method(enumerator, moveNext), enumerator, nullptr);
    *reinterpret_cast<bool*>(returnValueAddress) = moved != nullptr && *static_cast<bool*>(scripting_object_unbox(moved));
}

// Calls the behaviour's method of that name, with the variable as its one argument when given.
ScriptingObject* SetupCoroutine_InvokeMember(ScriptingObject* behaviour, ScriptingString* name, ScriptingObject* variable)
{
    if (behaviour == nullptr)
        ThrowArgument("System", "NullReferenceException", "");
    const std::string methodName = scripting_string_to_utf8(name);
    const int parameterCount = variable != nullptr ? 1 : 0;
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name(scripting_object_get_class(behaviour), methodName.c_str(), parameterCount);
    if (method == nullptr)
    {
        const std::string text = std::string("Method '") + methodName + "' not found.";
        ThrowArgument("System", "MissingMethodException", text.c_str());
    }
    void* arguments[1] = {variable};
    if (variable != nullptr && scripting_class_is_valuetype(scripting_object_get_class(variable)))
        arguments[0] = scripting_object_unbox(variable);
    return CallRethrowing(scripting_object_get_virtual_method(behaviour, method), behaviour,
                          parameterCount > 0 ? arguments : nullptr);
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_YieldInstruction, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "YieldInstruction",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Coroutine, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Coroutine",
                   VO2ROD_DEF(VuruzEngine_YieldInstruction), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_WaitForSeconds, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "WaitForSeconds",
                   VO2ROD_DEF(VuruzEngine_YieldInstruction), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Seconds, "System.Single", kFieldAttrPrivate);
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
    VO2ROD_METHOD("InvokeMember", SetupCoroutine_InvokeMember, "System.Object", "System.Object,System.String,System.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
