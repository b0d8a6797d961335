#include "Runtime/Animation/AnimationEvent.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingType.h"
#include "Runtime/Animation/AnimationEventManaged.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Format.h"

const char* const kAnimationEventSignatureError =
    "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
    "parameter can only be: string, float, int, enum, Object and AnimationEvent.";

AnimationEvent::AnimationEvent()
    : time(0.0f), functionName(kMemString), data(kMemString), floatParameter(0.0f), intParameter(0),
      messageOptions(0), stateSender(nullptr), animatorStateInfo(nullptr), animatorClipInfo(nullptr)
{
}

namespace
{
const char* ScriptClassName(MonoBehaviour& behaviour)
{
    const PPtr<MonoScript> script(behaviour.GetManagedReference().GetScriptInstanceID());
    if (const MonoScript* asset = script)
        return asset->GetScriptClassName().c_str();
    if (ScriptingClassPtr klass = behaviour.GetClass())
        return scripting_class_get_name(klass);
    return "";
}

void LogBadSignature(MonoBehaviour& behaviour, const AnimationEvent& event)
{
    DebugStringToFile(FormatString(kAnimationEventSignatureError, event.functionName.c_str(), ScriptClassName(behaviour))
                          .c_str(),
                      __FILE__, __LINE__, kLogModeError, behaviour.GetInstanceID());
}

// Whether the object may be passed where the parameter class is expected: a behaviour through its
// script class, any other object through its native type's managed class.
bool ObjectFitsParameter(Object& object, ScriptingClassPtr parameterClass, ScriptingObjectPtr wrapper)
{
    ScriptingClassPtr klass = nullptr;
    if (object.Is<MonoBehaviour>())
        klass = static_cast<MonoBehaviour&>(object).GetClass();
    if (klass == nullptr && wrapper != nullptr)
        klass = scripting_object_get_class(wrapper);
    return klass != nullptr && scripting_class_is_assignable_from(parameterClass, klass);
}

enum ArgumentChoice
{
    kNoArgument,
    kArgumentAdded,
    kBadSignature
};

ArgumentChoice AddEventArgument(ScriptingInvocation& invocation, ScriptingMethodPtr method, AnimationEvent& event)
{
    const uint32_t count = scripting_method_get_param_count(method);
    if (count == 0)
        return kNoArgument;
    if (count > 1)
        return kBadSignature;
    ScriptingTypePtr type = scripting_method_get_param_type(method, 0);
    ScriptingClassPtr parameterClass = scripting_class_from_type(type);
    const int32_t kind = scripting_type_get_type(type);
    if (kind == kTypeKindR4)
    {
        invocation.AddFloat(event.floatParameter);
        return kArgumentAdded;
    }
    if (kind == kTypeKindI4)
    {
        invocation.AddInt(event.intParameter);
        return kArgumentAdded;
    }
    if (kind == kTypeKindString)
    {
        invocation.AddString(event.data.c_str());
        return kArgumentAdded;
    }
    ScriptingClassPtr managedEventClass = GetManagedAnimationEventClass();
    if (parameterClass != nullptr && managedEventClass != nullptr && parameterClass == managedEventClass)
    {
        invocation.AddObject(CreateManagedAnimationEvent(event));
        return kArgumentAdded;
    }
    ScriptingClassPtr engineObject = GetCoreScriptingClasses().object;
    if (parameterClass != nullptr && engineObject != nullptr &&
        scripting_class_is_assignable_from(engineObject, parameterClass))
    {
        Object* referenced = event.objectReferenceParameter;
        if (referenced == nullptr)
        {
            invocation.AddObject(nullptr);
            return kArgumentAdded;
        }
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(referenced);
        if (ObjectFitsParameter(*referenced, parameterClass, wrapper))
        {
            invocation.AddObject(wrapper);
            return kArgumentAdded;
        }
    }
    if (parameterClass != nullptr && scripting_class_is_enum(parameterClass))
    {
        invocation.AddEnum(event.intParameter);
        return kArgumentAdded;
    }
    return kBadSignature;
}

void ClearSenders(AnimationEvent& event)
{
    event.stateSender = nullptr;
    event.animatorStateInfo = nullptr;
    event.animatorClipInfo = nullptr;
}
} // namespace

bool DispatchAnimationEvent(AnimationEvent& event, Vuruz::Component& component, const void* legacyState,
                            const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // Receivers may add or remove components: the count is read again every step.
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Vuruz::Component& candidate = gameObject->GetComponentAtIndex(i);
        if (candidate.GetType() != &TypeRecords::MonoBehaviour)
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(candidate);
        ScriptingClassPtr klass = behaviour.GetClass();
        ScriptingMethodPtr method =
            klass != nullptr ? scripting_class_get_method_from_name_inherited(klass, event.functionName.c_str(), 0)
                             : nullptr;
        ScriptingObjectPtr instance = behaviour.GetInstance();
        if (method == nullptr || instance == nullptr)
            continue;
        event.stateSender = legacyState;
        event.animatorStateInfo = stateInfo;
        event.animatorClipInfo = clipInfo;
        ScriptingInvocation invocation(instance, method);
        invocation.SetLogContext(behaviour.GetInstanceID());
        invocation.SetLogException(false);
        if (AddEventArgument(invocation, method, event) == kBadSignature)
        {
            LogBadSignature(behaviour, event);
            ClearSenders(event);
            continue;
        }
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result;
        {
            ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(1));
            result = invocation.Invoke(&exception);
        }
        if (exception != nullptr)
            LogScriptingException(exception, behaviour.GetInstanceID());
        else if (result != nullptr && IsManagedInstanceAlive(instance))
            behaviour.StartCoroutineFromReturnValue(method, result);
        ClearSenders(event);
    }
    return true;
}
