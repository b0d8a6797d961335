/*
 * Turns engine messages and direct method calls into managed calls, and starts a coroutine when
 * the called method returns an enumerator. ReceiveEngineMessage finds the method in the script's
 * slot table and builds the argument from the type carried by the message data.
 * CallMethodOrStartCoroutine instead takes a managed argument, which InvokeMethodChecked fits to
 * the method's parameter. Both paths hand the result to StartCoroutineFromReturnValue.
 * RegisterEngineMessageHandler has to run before the message handler can reach the receive and
 * check functions.
 */
#include <cmath>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingType.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourCollisionHooks.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// Starts with a null function pointer, which is tested before each use.
MonoBehaviourCollisionHooks s_CollisionHooks = {};

bool IsPrimitiveKind(int32_t kind)
{
    // Relies on the kinds from boolean to R8 being contiguous, with string, object and class kinds
    // outside that range.
    return kind >= kTypeKindBoolean && kind <= kTypeKindR8;
}

// Out-of-range and NaN values give the integer's minimum, as the hardware conversion does, instead
// of the undefined C++ conversion.
int32_t TruncateToInt(double value)
{
    // The bounds allow for truncation toward zero: -2147483648.5 passes and gives -2147483648, and
    // 2147483647.9 gives 2147483647. The negated form also catches NaN, for which every comparison
    // is false.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The argument as a new boxed value of the parameter's class when the one allowed conversion between
// int, float and double applies; null otherwise.
ScriptingObjectPtr ConvertPrimitive(ScriptingObjectPtr argument, int32_t argumentKind, ScriptingClassPtr parameterClass,
                                    int32_t parameterKind)
{
    const void* value = scripting_object_unbox(argument);
    // A double holds every int and float value exactly, so only the final step can lose anything:
    // 2.9 for an int parameter becomes 2, and the int 16777217 for a float parameter becomes
    // 16777216.
    double number;
    if (argumentKind == kTypeKindI4)
        number = *static_cast<const int32_t*>(value);
    else if (argumentKind == kTypeKindR4)
        number = *static_cast<const float*>(value);
    else if (argumentKind == kTypeKindR8)
        number = *static_cast<const double*>(value);
    else
        return nullptr;
    if (parameterKind == kTypeKindR8)
        return scripting_value_box(parameterClass, &number);
    if (parameterKind == kTypeKindR4)
    {
        const float single = static_cast<float>(number);
        return scripting_value_box(parameterClass, &single);
    }
    if (parameterKind == kTypeKindI4)
    {
        const int32_t integer = TruncateToInt(number);
        return scripting_value_box(parameterClass, &integer);
    }
    return nullptr;
}

int32_t KindOfClass(ScriptingClassPtr klass)
{
    return scripting_type_get_type(scripting_class_get_type(klass));
}

const char* ScriptClassName(const MonoBehaviour& behaviour)
{
    ScriptingClassPtr klass = behaviour.GetClass();
    return klass != nullptr ? scripting_class_get_name(klass) : "";
}

void LogCountMismatch(const MonoBehaviour& behaviour, ScriptingMethodPtr method, bool withArgument, uint32_t count)
{
    const char* name = scripting_method_get_name(method);
    core::string text = FormatString("Failed to call function %s of class %s\n", name, ScriptClassName(behaviour));
    if (withArgument)
        text += FormatString("Calling function %s with 1 parameter but the function requires %d.", name,
                             static_cast<int>(count));
    else
        text += FormatString("Calling function %s with no parameters but the function requires %d.", name,
                             static_cast<int>(count));
    ErrorStringObject(text.c_str(), behaviour.GetInstanceID());
}

const EngineMessage* MessageOfSlot(int32_t messageID)
{
    return GetEngineMessageByID(messageID);
}
} // namespace

void SetMonoBehaviourCollisionHooks(const MonoBehaviourCollisionHooks& hooks)
{
    s_CollisionHooks = hooks;
}

const MonoBehaviourCollisionHooks& GetMonoBehaviourCollisionHooks()
{
    return s_CollisionHooks;
}

ScriptingObjectPtr MonoBehaviour::InvokeMethodChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                                      ScriptingExceptionPtr* exception)
{
    // Cleared first, so the caller can test the slot after any early return.
    if (exception != nullptr)
        *exception = nullptr;
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || method == nullptr)
        return nullptr;
    ScriptingInvocation invocation(instance, method);
    invocation.SetLogContext(GetInstanceID());
    // The exception goes back to the caller, and CallMethodOrStartCoroutine logs it; logging here
    // as well would report it twice.
    invocation.SetLogException(false);

    const uint32_t count = scripting_method_get_param_count(method);
    // An argument passed to a method without parameters is dropped without a message.
    if (count == 0)
        return invocation.Invoke(exception);
    // A null argument counts as no argument, so a method with one parameter is refused and logged
    // as called with none. With an argument, a method of two parameters is refused as called with
    // 1 but requiring 2.
    if (argument == nullptr || count > 1)
    {
        LogCountMismatch(*this, method, argument != nullptr, count);
        return nullptr;
    }

    ScriptingTypePtr parameterType = scripting_method_get_param_type(method, 0);
    ScriptingClassPtr parameterClass = scripting_class_from_type(parameterType);
    const int32_t parameterKind = scripting_type_get_type(parameterType);
    ScriptingClassPtr argumentClass = scripting_object_get_class(argument);
    // Kept on the stack while the call runs.
    ScriptingObjectPtr converted = nullptr;
    bool matched = false;
    if (IsPrimitiveKind(parameterKind))
    {
        const int32_t argumentKind = KindOfClass(argumentClass);
        // Equal kinds need no conversion, so the call reads the value straight from the boxed
        // argument.
        if (argumentKind == parameterKind)
        {
            invocation.AddStruct(scripting_object_unbox(argument));
            matched = true;
        }
        else if ((converted = ConvertPrimitive(argument, argumentKind, parameterClass, parameterKind)) != nullptr)
        {
            invocation.AddStruct(scripting_object_unbox(converted));
            matched = true;
        }
    }
    else if (parameterKind == kTypeKindString)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        // The string class is sealed, so comparing class pointers is enough.
        matched = argumentClass == common.string;
        if (matched)
            invocation.AddObject(argument);
    }
    else if (parameterKind == kTypeKindObject)
    {
        // A parameter of type object takes anything, boxed values included, as it is.
        invocation.AddObject(argument);
        matched = true;
    }
    else if (parameterKind == kTypeKindValueType)
    {
        // The raw bytes of the value are passed, so only the very same struct class will do;
        // another layout would be misread.
        matched = argumentClass == parameterClass;
        if (matched)
            invocation.AddStruct(scripting_object_unbox(argument));
    }
    else if (parameterKind == kTypeKindClass)
    {
        matched = scripting_class_is_subclass_of(argumentClass, parameterClass);
        if (matched)
            invocation.AddObject(argument);
    }
    // A pair that no branch accepted goes on to the by-name call, for example a long given to an
    // int parameter, or a parameter of array type.
    if (matched)
        return invocation.Invoke(exception);

    // The managed side calls by name with its own conversions.
    ScriptingInvocation byName(GetCoreScriptingClasses().setupCoroutine_InvokeMember);
    byName.SetLogContext(GetInstanceID());
    byName.SetLogException(false);
    // The order is the managed helper's parameter order: target, method name, argument.
    byName.AddObject(instance);
    byName.AddString(scripting_method_get_name(method));
    byName.AddObject(argument);
    return byName.Invoke(exception);
}

Coroutine* MonoBehaviour::StartCoroutineFromReturnValue(ScriptingMethodPtr method, ScriptingObjectPtr value)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    ScriptingClassPtr returnClass = scripting_class_from_type(scripting_method_get_return_type(method));
    // The declared return type decides, not the class of the value: a method declared to return
    // object starts no coroutine even when it hands back an enumerator.
    if (value == nullptr || returnClass == nullptr || returnClass != common.iEnumerator)
        return nullptr;
    Coroutine* coroutine = nullptr;
    // The method goes along so that the record and the failure messages can name it.
    CreateCoroutine(value, method, &coroutine);
    return coroutine;
}

Coroutine* MonoBehaviour::CallMethodOrStartCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeMethodChecked(method, argument, &exception);
    // An exception ends the matter here: it is logged with this behaviour's id and no coroutine is
    // started.
    if (exception != nullptr)
    {
        LogScriptingException(exception, GetInstanceID());
        return nullptr;
    }
    return result != nullptr ? StartCoroutineFromReturnValue(method, result) : nullptr;
}

bool MonoBehaviour::CanHandleEngineMessage(int32_t messageID) const
{
    // Message slots follow the standard ones, so message 5 is at kStandardMessageSlotCount + 5. A
    // negative id would land among the standard slots, hence the test before the lookup. The
    // enabled state is not considered, so true does not promise that ReceiveEngineMessage will
    // make the call.
    return messageID >= 0 && GetInstance() != nullptr &&
           GetMethod(kStandardMessageSlotCount + messageID) != nullptr;
}

uint32_t MonoBehaviour::GetSupportedMessages() const
{
    if (GetInstance() == nullptr)
        return 0;
    uint32_t mask = 0;
    for (const EngineMessage* message : GetEngineMessageRegistry())
    {
        const int32_t id = message->GetMessageID();
        if (id < 0 || !message->IsDeliveredToScripts() || !message->IsMaskTracked())
            continue;
        // The remainder picks the bit: id 35 sets bit 3, as id 3 would. The unsigned 1 keeps the
        // shift into bit 31 well defined.
        if (GetMethod(kStandardMessageSlotCount + id) != nullptr)
            mask |= 1u << (static_cast<uint32_t>(id) % 32u);
    }
    return mask;
}

uint32_t MonoBehaviour::GetMessageMask() const
{
    return GetSupportedMessages();
}

void MonoBehaviour::ReceiveEngineMessage(Vuruz::Component* receiver, int32_t messageID, const MessageData& data)
{
    if (receiver == nullptr || !receiver->Is<MonoBehaviour>())
        return;
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    // State machine behaviours get no engine messages by this route, even when their class has a
    // matching method.
    if (behaviour.IsStateMachineBehaviour())
        return;
    ScriptingObjectPtr instance = behaviour.GetInstance();
    ScriptingMethodPtr method = messageID >= 0 ? behaviour.GetMethod(kStandardMessageSlotCount + messageID) : nullptr;
    if (instance == nullptr || method == nullptr)
        return;
    const EngineMessage* message = MessageOfSlot(messageID);
    // Only messages with this option skip disabled scripts; the others still reach them, as does
    // an id without a registered message.
    if (message != nullptr && message->HasOption(kMessageNotSentToDisabledScripts) && !behaviour.GetEnabled())
        return;

    ScriptingInvocation invocation(instance, method);
    invocation.SetLogContext(behaviour.GetInstanceID());
    // Type records are compared by address. When none of the cases below applies, a null type
    // included, no argument is added.
    const Vuruz::Type* type = data.type;
    if (type == &TypeRecords::PseudoType_int)
        invocation.AddInt(data.GetInt());
    else if (type == &TypeRecords::PseudoType_float)
        invocation.AddFloat(data.GetFloat());
    else if (type == &TypeRecords::PseudoType_bool)
        invocation.AddBoolean(data.GetBool());
    else if (type == &TypeRecords::PseudoType_Collision)
        invocation.AddObject(s_CollisionHooks.managedCollision != nullptr
                                 ? s_CollisionHooks.managedCollision(data.GetPointer(), method)
                                 : nullptr);
    else if (type == &TypeRecords::PseudoType_Collision2D)
    {
        // Without the 2D physics module the script method still runs and receives null.
        IPhysics2D* physics2D = GetIPhysics2D();
        invocation.AddObject(physics2D != nullptr ? physics2D->BuildScriptCollision(data.GetPointer()) : nullptr);
    }
    else if (type == &TypeRecords::PseudoType_MonoObject)
    {
        ScriptingObjectPtr object = static_cast<ScriptingObjectPtr>(data.GetPointer());
        // The payload is an untyped managed reference, so its class is checked against the
        // parameter before the call. The check is skipped for a null object and for a method
        // without parameters.
        ScriptingClassPtr expected = scripting_method_get_param_count(method) > 0
                                         ? scripting_class_from_type(scripting_method_get_param_type(method, 0))
                                         : nullptr;
        ScriptingClassPtr actual = object != nullptr ? scripting_object_get_class(object) : nullptr;
        if (expected != nullptr && actual != nullptr && !scripting_class_is_subclass_of(actual, expected))
        {
            ErrorStringObject(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                           scripting_method_get_name(method), scripting_class_get_name(expected),
                                           scripting_class_get_name(actual))
                                  .c_str(),
                              behaviour.GetInstanceID());
            return;
        }
        invocation.AddObject(object);
    }
    else if (type != nullptr && type->IsDerivedFrom(&TypeRecords::Object))
        invocation.AddObject(GetOrCreateScriptingWrapper(static_cast<Object*>(data.GetPointer())));
    // Scripts may declare a message method without its parameter, so surplus arguments are
    // removed. This has to come after the argument is added and before the call.
    invocation.AdjustArgumentsToMatchMethod();

    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    // This is how a message method declared to return an enumerator runs as a coroutine. After an
    // exception the result is ignored.
    if (exception == nullptr && result != nullptr)
        behaviour.StartCoroutineFromReturnValue(method, result);
}

// The data plays no part: the answer depends on the receiver's managed instance and its method
// slot.
bool MonoBehaviour::CheckEngineMessage(Vuruz::Component* receiver, int32_t messageID, const MessageData&)
{
    return receiver != nullptr && receiver->Is<MonoBehaviour>() &&
           static_cast<MonoBehaviour*>(receiver)->CanHandleEngineMessage(messageID);
}

void MonoBehaviour::RegisterEngineMessageHandler()
{
    // One pair of callbacks serves all message ids, since the id itself selects the script's
    // method slot.
    GetMessageHandler().RegisterGenericCallback(&TypeRecords::MonoBehaviour, &MonoBehaviour::ReceiveEngineMessage,
                                                &MonoBehaviour::CheckEngineMessage);
}
