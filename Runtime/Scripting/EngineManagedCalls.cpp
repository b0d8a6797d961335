/*
 * Calls managed engine methods from native code through one shared path. Each exported function
 * picks a method handle from a module's class table and hands it over with its arguments; the
 * shared templates add the arguments by native type, choose where an exception goes and make the
 * call. A null handle makes no call: the caller's exception slot is cleared and a fixed fallback
 * is returned. One function has a receiver and a ref parameter, so it does these steps itself.
 * Callers that pass a slot must look at it before they trust a result.
 */
#include "Runtime/Scripting/EngineManagedCalls.h"
#include <type_traits>
#include "Runtime/Scripting/AudioScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/IMGUIScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/VuruzAnalyticsScriptingClasses.h"
#include "Runtime/Scripting/XRScriptingClasses.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// A caller's slot takes the exception and the caller decides, so the invocation must not log it too.
// Without one, a local slot, and the invocation logs the exception with no context object.
class ExceptionSlot
{
public:
    ExceptionSlot(ScriptingInvocation& invocation, ScriptingExceptionPtr* callerSlot)
        : m_Local(nullptr), m_Slot(callerSlot != nullptr ? callerSlot : &m_Local)
    {
        // Takes effect only if it comes before the call, so the slot has to be constructed before
        // the invocation is run.
        if (callerSlot != nullptr)
            invocation.SetLogException(false);
    }
    // Without a caller's slot, m_Slot points at this object's own m_Local. A copy would still
    // point into the original and dangle once that is gone.
    ExceptionSlot(const ExceptionSlot&) = delete;
    ExceptionSlot& operator=(const ExceptionSlot&) = delete;

    ScriptingExceptionPtr* Get() { return m_Slot; }
    // Meaningful only after the call has been made through Get().
    bool Thrown() const { return *m_Slot != nullptr; }

private:
    ScriptingExceptionPtr m_Local;
    ScriptingExceptionPtr* m_Slot;
};

// A row that was missing when the table was built: no call, and a given slot reports no exception.
void ClearSlot(ScriptingExceptionPtr* exception)
{
    // Otherwise a caller that reuses its slot would take an earlier call's exception for this
    // one's.
    if (exception != nullptr)
        *exception = nullptr;
}

// The managed parameter kinds that the native type alone does not tell.
struct EnumArgument
{
    // A bare int32_t would go in through AddInt; the wrapper type is what makes AddArgument choose
    // AddEnum.
    int32_t value;
};
// A bare void* or bool* matches no branch of AddArgument and would not compile; wrapped, the
// address goes in through AddIntPtr.
struct PointerArgument
{
    void* value;
};

// Each argument goes in with the adder of its exact native type; any other type does not compile.
template <typename> [[maybe_unused]] constexpr bool kNoParameterKind = false;
template <typename T> void AddArgument(ScriptingInvocation& invocation, const T& value)
{
    // The comparison is exact, with no conversions: an int64_t never slips into AddInt, and a
    // uint32_t stops the build. The final assertion depends on T, so it fires only for a type that
    // is really used. Strings pass a bare pointer, which stays valid because the argument refers
    // to the caller's string throughout the call.
    if constexpr (std::is_same<T, ScriptingObjectPtr>::value)
        invocation.AddObject(value);
    else if constexpr (std::is_same<T, bool>::value)
        invocation.AddBoolean(value);
    else if constexpr (std::is_same<T, int32_t>::value)
        invocation.AddInt(value);
    else if constexpr (std::is_same<T, int64_t>::value)
        invocation.AddInt64(value);
    else if constexpr (std::is_same<T, float>::value)
        invocation.AddFloat(value);
    else if constexpr (std::is_same<T, core::string>::value)
        invocation.AddString(value.c_str());
    else if constexpr (std::is_same<T, EnumArgument>::value)
        invocation.AddEnum(value.value);
    else if constexpr (std::is_same<T, PointerArgument>::value)
        invocation.AddIntPtr(value.value);
    else
        static_assert(kNoParameterKind<T>, "no managed parameter kind for this native type");
}

// A static call: the arguments in order, then the call through the caller's slot or a local one.
// A missing row makes no call and answers missingResult.
template <typename Result, typename... Args>
Result InvokeStaticReturning(Result (ScriptingInvocation::*call)(ScriptingExceptionPtr*),
                             typename std::decay<Result>::type missingResult, ScriptingMethodPtr method,
                             ScriptingExceptionPtr* exception, const Args&... args)
{
    // Tested before the invocation is built, so a null method never reaches it.
    if (method == nullptr)
    {
        ClearSlot(exception);
        // The decayed parameter type takes no part in deduction. Result comes from the member
        // pointer alone, so callers can write nullptr or 0 here and have it converted.
        return missingResult;
    }
    // The comma fold runs left to right, so the managed parameters are filled in the order
    // written. InvokeRemoteSettingsUpdateCompleted, for example, gives AddBoolean, AddBoolean,
    // AddInt. Swapping two arguments of the same type would compile and go unnoticed.
    ScriptingInvocation invocation(method);
    (AddArgument(invocation, args), ...);
    ExceptionSlot slot(invocation, exception);
    // The call is a pointer to member, so one template serves object, int and bool results. After
    // an exception the value is whatever the invocation returns, so the slot decides whether it
    // counts.
    return (invocation.*call)(slot.Get());
}

template <typename... Args>
void InvokeStatic(ScriptingMethodPtr method, ScriptingExceptionPtr* exception, const Args&... args)
{
    // Uses the variant that returns an object and drops the result, so a void method needs no path
    // of its own.
    InvokeStaticReturning(&ScriptingInvocation::Invoke, nullptr, method, exception, args...);
}
} // namespace

void InvokeAudioManagerUpdate(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetAudioScriptingClasses().audioSettings_InvokeOnAudioManagerUpdate, exception);
}

void InvokeAudioSourcePlay(ScriptingObjectPtr audioSource, ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetAudioScriptingClasses().audioSettings_InvokeOnAudioSourcePlay, exception, audioSource);
}

void InvokeMakeMasterEventCurrent(int32_t displayIndex, ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetIMGUIScriptingClasses().event_Internal_MakeMasterEventCurrent, exception, displayIndex);
}

void InvokeGUICallWindowDelegate(ScriptingObjectPtr windowFunction, int32_t windowID, int32_t secondID,
                                 ScriptingObjectPtr secondObject, int32_t windowFlag, float width, float height,
                                 ScriptingObjectPtr style, ScriptingExceptionPtr* exception)
{
    // Eight arguments in the managed order: object, int, int, object, int, float, float, object.
    // The two ids and the flag share a type, so the compiler can't catch a mix-up.
    InvokeStatic(GetIMGUIScriptingClasses().gui_CallWindowDelegate, exception, windowFunction, windowID, secondID,
                 secondObject, windowFlag, width, height, style);
}

int32_t InvokeGetGUITargetAttrValue(ScriptingObjectPtr typeObject, const core::string& methodName,
                                    ScriptingExceptionPtr* exception)
{
    // A missing row answers 0 and leaves the slot clear, so the caller can't tell it from a
    // managed result of 0.
    return InvokeStaticReturning(&ScriptingInvocation::InvokeReturningInt, 0,
                                 GetIMGUIScriptingClasses().guiTargetAttribute_GetGUITargetAttrValue, exception,
                                 typeObject, methodName);
}

bool InvokeEndGUIFromException(ScriptingObjectPtr guiException, ScriptingExceptionPtr* exception)
{
    return InvokeStaticReturning(&ScriptingInvocation::InvokeReturningBool, false,
                                 GetIMGUIScriptingClasses().guiUtility_EndGUIFromException, exception, guiException);
}

void InvokeBeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout, ScriptingExceptionPtr* exception)
{
    // useGUILayout is an int32_t and goes in through AddInt; declaring it bool would switch it to
    // AddBoolean and no longer fit an int parameter.
    InvokeStatic(GetIMGUIScriptingClasses().guiUtility_BeginGUI, exception, skinMode, instanceID, useGUILayout);
}

void InvokeEndGUI(int32_t layoutType, ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetIMGUIScriptingClasses().guiUtility_EndGUI, exception, layoutType);
}

void InvokeGUIUtilityMarkGUIChanged(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetIMGUIScriptingClasses().guiUtility_MarkGUIChanged, exception);
}

void InvokeGUIUtilityRemoveCapture(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetIMGUIScriptingClasses().guiUtility_RemoveCapture, exception);
}

void InvokeGUIUtilityTakeCapture(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetIMGUIScriptingClasses().guiUtility_TakeCapture, exception);
}

bool InvokeApplicationWantsToQuit(ScriptingExceptionPtr* exception)
{
    // False is also the answer when the row is missing, again with a clear slot.
    return InvokeStaticReturning(&ScriptingInvocation::InvokeReturningBool, false,
                                 GetCoreScriptingClasses().application_Internal_ApplicationWantsToQuit, exception);
}

void InvokeApplicationQuit(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetCoreScriptingClasses().application_Internal_ApplicationQuit, exception);
}

void InvokeApplicationFocusChanged(bool focus, ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetCoreScriptingClasses().application_InvokeFocusChanged, exception, focus);
}

ScriptingObjectPtr InvokeBuiltinRuntimeReflectionSystemNew(ScriptingExceptionPtr* exception)
{
    // Here the returned object is the point of the call, so it uses the returning form; null means
    // that the row was missing or that the call gave no object.
    return InvokeStaticReturning(
        &ScriptingInvocation::Invoke, nullptr,
        GetCoreScriptingClasses().builtinRuntimeReflectionSystem_Internal_BuiltinRuntimeReflectionSystem_New,
        exception);
}

void InvokeSetScriptableRuntimeReflectionSystem(ScriptingObjectPtr system, ScriptingExceptionPtr* exception)
{
    // The property setter is called like any static method, with the new value as its single
    // argument.
    InvokeStatic(
        GetCoreScriptingClasses()
            .scriptableRuntimeReflectionSystemSettings_set_Internal_ScriptableRuntimeReflectionSystemSettings_system,
        exception, system);
}

ScriptingObjectPtr InvokeGetScriptableRuntimeReflectionSystemSettingsInstance(ScriptingExceptionPtr* exception)
{
    return InvokeStaticReturning(
        &ScriptingInvocation::Invoke, nullptr,
        GetCoreScriptingClasses()
            .scriptableRuntimeReflectionSystemSettings_get_Internal_ScriptableRuntimeReflectionSystemSettings_instance,
        exception);
}

void InvokeTickRealtimeProbes(ScriptingObjectPtr wrapper, bool* result, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method =
        GetCoreScriptingClasses()
            .scriptableRuntimeReflectionSystemWrapper_Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes;
    // Returns before *result is read or written, so the caller's value stands.
    if (method == nullptr)
        return ClearSlot(exception);
    // Read up front, so result must not be null. The copy serves twice: as the argument's starting
    // value and as the value to restore after an exception.
    const bool passedIn = *result;
    // An instance method: the wrapper goes in as the receiver and not as an argument, so
    // InvokeStatic can't be used.
    ScriptingInvocation invocation(wrapper, method);
    // A ref parameter: the method writes through the pointer to the argument's own slot.
    invocation.AddBoolean(passedIn);
    ExceptionSlot slot(invocation, exception);
    // Argument 0 is read back after the call. If *result was true and the method sets it to false,
    // false is stored; if it throws after writing false, *result is set to true again.
    invocation.Invoke(slot.Get());
    *result = slot.Thrown() ? passedIn : invocation.GetBooleanAt(0);
}

void InvokeIsLightmapBakeTypeSupported(int32_t bakeType, bool* isSupported, ScriptingExceptionPtr* exception)
{
    // The managed side gets the address itself and nothing is copied back here. isSupported must
    // stay valid during the call, and the caller should set it beforehand because a missing row
    // leaves it untouched.
    InvokeStatic(GetCoreScriptingClasses().supportedRenderingFeatures_IsLightmapBakeTypeSupportedByRef, exception,
                 EnumArgument{bakeType}, PointerArgument{isSupported});
}

void InvokeSetMouseMoved(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetCoreScriptingClasses().sendMouseEvents_SetMouseMoved, exception);
}

void InvokeRectTransformSendReapplyDrivenProperties(ScriptingObjectPtr rectTransform, ScriptingExceptionPtr* exception)
{
    // The transform is an ordinary argument of a static method, not the receiver.
    InvokeStatic(GetCoreScriptingClasses().rectTransform_SendReapplyDrivenProperties, exception, rectTransform);
}

void InvokeExecuteSynchronizationContextTasks(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetCoreScriptingClasses().vuruzSynchronizationContext_ExecuteTasks, exception);
}

void InvokeInitializeSynchronizationContext(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetCoreScriptingClasses().vuruzSynchronizationContext_InitializeSynchronizationContext, exception);
}

void InvokeAnalyticsSessionStateChanged(int32_t sessionState, int64_t sessionID, int64_t sessionElapsedTime,
                                        bool sessionChanged, ScriptingExceptionPtr* exception)
{
    // Only the state is wrapped as an enum; the id and the elapsed time are int64_t and go through
    // AddInt64, so their upper 32 bits are kept.
    InvokeStatic(GetVuruzAnalyticsScriptingClasses().analyticsSessionInfo_CallSessionStateChanged, exception,
                 EnumArgument{sessionState}, sessionID, sessionElapsedTime, sessionChanged);
}

void InvokeRemoteSettingsBeforeFetch(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetVuruzAnalyticsScriptingClasses().remoteSettings_RemoteSettingsBeforeFetchFromServer, exception);
}

void InvokeRemoteSettingsUpdateCompleted(bool wasUpdatedFromServer, bool settingsChanged, int32_t serverResponse,
                                         ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetVuruzAnalyticsScriptingClasses().remoteSettings_RemoteSettingsUpdateCompleted, exception,
                 wasUpdatedFromServer, settingsChanged, serverResponse);
}

void InvokeRemoteSettingsUpdated(bool wasLastUpdatedFromServer, ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetVuruzAnalyticsScriptingClasses().remoteSettings_RemoteSettingsUpdated, exception,
                 wasLastUpdatedFromServer);
}

void InvokeClearManagedSubsystemDescriptors(ScriptingExceptionPtr* exception)
{
    // Clears descriptors only; the instances have their own call below, and on the native side
    // neither function makes the other's call.
    InvokeStatic(GetXRScriptingClasses().internal_SubsystemDescriptors_Internal_ClearManagedDescriptors, exception);
}

void InvokeClearManagedSubsystemInstances(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetXRScriptingClasses().internal_SubsystemInstances_Internal_ClearManagedInstances, exception);
}
