#include "Runtime/Scripting/EngineManagedCalls.h"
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
        if (callerSlot != nullptr)
            invocation.SetLogException(false);
    }
    ExceptionSlot(const ExceptionSlot&) = delete;
    ExceptionSlot& operator=(const ExceptionSlot&) = delete;

    ScriptingExceptionPtr* Get() { return m_Slot; }
    bool Thrown() const { return *m_Slot != nullptr; }

private:
    ScriptingExceptionPtr m_Local;
    ScriptingExceptionPtr* m_Slot;
};

// A row that was missing when the table was built: no call, and a given slot reports no exception.
void ClearSlot(ScriptingExceptionPtr* exception)
{
    if (exception != nullptr)
        *exception = nullptr;
}

// The calls without arguments and without result.
void InvokeStatic(ScriptingMethodPtr method, ScriptingExceptionPtr* exception)
{
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}
} // namespace

void InvokeAudioManagerUpdate(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetAudioScriptingClasses().audioSettings_InvokeOnAudioManagerUpdate, exception);
}

void InvokeAudioSourcePlay(ScriptingObjectPtr audioSource, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetAudioScriptingClasses().audioSettings_InvokeOnAudioSourcePlay;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddObject(audioSource);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

void InvokeMakeMasterEventCurrent(int32_t displayIndex, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetIMGUIScriptingClasses().event_Internal_MakeMasterEventCurrent;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddInt(displayIndex);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

void InvokeGUICallWindowDelegate(ScriptingObjectPtr windowFunction, int32_t windowID, int32_t secondID,
                                 ScriptingObjectPtr secondObject, int32_t windowFlag, float width, float height,
                                 ScriptingObjectPtr style, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetIMGUIScriptingClasses().gui_CallWindowDelegate;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddObject(windowFunction);
    invocation.AddInt(windowID);
    invocation.AddInt(secondID);
    invocation.AddObject(secondObject);
    invocation.AddInt(windowFlag);
    invocation.AddFloat(width);
    invocation.AddFloat(height);
    invocation.AddObject(style);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

int32_t InvokeGetGUITargetAttrValue(ScriptingObjectPtr typeObject, const core::string& methodName,
                                    ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetIMGUIScriptingClasses().guiTargetAttribute_GetGUITargetAttrValue;
    if (method == nullptr)
    {
        ClearSlot(exception);
        return 0;
    }
    ScriptingInvocation invocation(method);
    invocation.AddObject(typeObject);
    invocation.AddString(methodName.c_str());
    ExceptionSlot slot(invocation, exception);
    return invocation.InvokeReturningInt(slot.Get());
}

bool InvokeEndGUIFromException(ScriptingObjectPtr guiException, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetIMGUIScriptingClasses().guiUtility_EndGUIFromException;
    if (method == nullptr)
    {
        ClearSlot(exception);
        return false;
    }
    ScriptingInvocation invocation(method);
    invocation.AddObject(guiException);
    ExceptionSlot slot(invocation, exception);
    return invocation.InvokeReturningBool(slot.Get());
}

void InvokeBeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetIMGUIScriptingClasses().guiUtility_BeginGUI;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddInt(skinMode);
    invocation.AddInt(instanceID);
    invocation.AddInt(useGUILayout);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

void InvokeEndGUI(int32_t layoutType, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetIMGUIScriptingClasses().guiUtility_EndGUI;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddInt(layoutType);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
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
    ScriptingMethodPtr method = GetCoreScriptingClasses().application_Internal_ApplicationWantsToQuit;
    if (method == nullptr)
    {
        ClearSlot(exception);
        return false;
    }
    ScriptingInvocation invocation(method);
    ExceptionSlot slot(invocation, exception);
    return invocation.InvokeReturningBool(slot.Get());
}

void InvokeApplicationQuit(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetCoreScriptingClasses().application_Internal_ApplicationQuit, exception);
}

void InvokeApplicationFocusChanged(bool focus, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetCoreScriptingClasses().application_InvokeFocusChanged;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddBoolean(focus);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

ScriptingObjectPtr InvokeBuiltinRuntimeReflectionSystemNew(ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method =
        GetCoreScriptingClasses().builtinRuntimeReflectionSystem_Internal_BuiltinRuntimeReflectionSystem_New;
    if (method == nullptr)
    {
        ClearSlot(exception);
        return nullptr;
    }
    ScriptingInvocation invocation(method);
    ExceptionSlot slot(invocation, exception);
    return invocation.Invoke(slot.Get());
}

void InvokeSetScriptableRuntimeReflectionSystem(ScriptingObjectPtr system, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method =
        GetCoreScriptingClasses()
            .scriptableRuntimeReflectionSystemSettings_set_Internal_ScriptableRuntimeReflectionSystemSettings_system;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddObject(system);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

ScriptingObjectPtr InvokeGetScriptableRuntimeReflectionSystemSettingsInstance(ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method =
        GetCoreScriptingClasses()
            .scriptableRuntimeReflectionSystemSettings_get_Internal_ScriptableRuntimeReflectionSystemSettings_instance;
    if (method == nullptr)
    {
        ClearSlot(exception);
        return nullptr;
    }
    ScriptingInvocation invocation(method);
    ExceptionSlot slot(invocation, exception);
    return invocation.Invoke(slot.Get());
}

void InvokeTickRealtimeProbes(ScriptingObjectPtr wrapper, bool* result, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method =
        GetCoreScriptingClasses()
            .scriptableRuntimeReflectionSystemWrapper_Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes;
    if (method == nullptr)
        return ClearSlot(exception);
    const bool passedIn = *result;
    ScriptingInvocation invocation(wrapper, method);
    // A ref parameter: the method writes through the pointer to the argument's own slot.
    invocation.AddBoolean(passedIn);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
    *result = slot.Thrown() ? passedIn : invocation.GetBooleanAt(0);
}

void InvokeIsLightmapBakeTypeSupported(int32_t bakeType, bool* isSupported, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetCoreScriptingClasses().supportedRenderingFeatures_IsLightmapBakeTypeSupportedByRef;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddEnum(bakeType);
    invocation.AddIntPtr(isSupported);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

void InvokeSetMouseMoved(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetCoreScriptingClasses().sendMouseEvents_SetMouseMoved, exception);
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
    ScriptingMethodPtr method = GetVuruzAnalyticsScriptingClasses().analyticsSessionInfo_CallSessionStateChanged;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddEnum(sessionState);
    invocation.AddInt64(sessionID);
    invocation.AddInt64(sessionElapsedTime);
    invocation.AddBoolean(sessionChanged);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

void InvokeRemoteSettingsBeforeFetch(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetVuruzAnalyticsScriptingClasses().remoteSettings_RemoteSettingsBeforeFetchFromServer, exception);
}

void InvokeRemoteSettingsUpdateCompleted(bool wasUpdatedFromServer, bool settingsChanged, int32_t serverResponse,
                                         ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetVuruzAnalyticsScriptingClasses().remoteSettings_RemoteSettingsUpdateCompleted;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddBoolean(wasUpdatedFromServer);
    invocation.AddBoolean(settingsChanged);
    invocation.AddInt(serverResponse);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

void InvokeRemoteSettingsUpdated(bool wasLastUpdatedFromServer, ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = GetVuruzAnalyticsScriptingClasses().remoteSettings_RemoteSettingsUpdated;
    if (method == nullptr)
        return ClearSlot(exception);
    ScriptingInvocation invocation(method);
    invocation.AddBoolean(wasLastUpdatedFromServer);
    ExceptionSlot slot(invocation, exception);
    invocation.Invoke(slot.Get());
}

void InvokeClearManagedSubsystemDescriptors(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetXRScriptingClasses().internal_SubsystemDescriptors_Internal_ClearManagedDescriptors, exception);
}

void InvokeClearManagedSubsystemInstances(ScriptingExceptionPtr* exception)
{
    InvokeStatic(GetXRScriptingClasses().internal_SubsystemInstances_Internal_ClearManagedInstances, exception);
}
