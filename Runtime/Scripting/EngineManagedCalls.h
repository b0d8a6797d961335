#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ManagedObjects.h"

namespace core
{
class string;
}

// The engine's calls into methods of its managed modules, one per managed method, through the module
// class tables. Arguments come in the managed parameter order, in native form. Every call takes an
// optional exception slot last:
// - given, it receives the exception thrown (null when none) and nothing is logged: the caller decides;
// - null, an exception is logged with no context object.
// After an exception, and when the method row is missing (its build has reported that), the result
// is false, 0 or null; a missing row makes no call, clears a given slot and leaves every other
// out-value alone. The calls take no lock and do not attach the calling thread to the runtime.

// Audio.
void InvokeAudioManagerUpdate(ScriptingExceptionPtr* exception = nullptr);
void InvokeAudioSourcePlay(ScriptingObjectPtr audioSource, ScriptingExceptionPtr* exception = nullptr);

// Immediate-mode GUI.
void InvokeMakeMasterEventCurrent(int32_t displayIndex, ScriptingExceptionPtr* exception = nullptr);
void InvokeGUICallWindowDelegate(ScriptingObjectPtr windowFunction, int32_t windowID, int32_t secondID,
                                 ScriptingObjectPtr secondObject, int32_t windowFlag, float width, float height,
                                 ScriptingObjectPtr style, ScriptingExceptionPtr* exception = nullptr);
// Callers take 1 for a result of -1 and after an exception.
int32_t InvokeGetGUITargetAttrValue(ScriptingObjectPtr typeObject, const core::string& methodName,
                                    ScriptingExceptionPtr* exception = nullptr);
// False when the GUI could not take the exception over; the caller then logs it.
bool InvokeEndGUIFromException(ScriptingObjectPtr guiException, ScriptingExceptionPtr* exception = nullptr);
void InvokeBeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout,
                    ScriptingExceptionPtr* exception = nullptr);
void InvokeEndGUI(int32_t layoutType, ScriptingExceptionPtr* exception = nullptr);
void InvokeGUIUtilityMarkGUIChanged(ScriptingExceptionPtr* exception = nullptr);
void InvokeGUIUtilityRemoveCapture(ScriptingExceptionPtr* exception = nullptr);
void InvokeGUIUtilityTakeCapture(ScriptingExceptionPtr* exception = nullptr);

// Core.
// False withdraws a quit that was not forced.
bool InvokeApplicationWantsToQuit(ScriptingExceptionPtr* exception = nullptr);
void InvokeApplicationQuit(ScriptingExceptionPtr* exception = nullptr);
void InvokeApplicationFocusChanged(bool focus, ScriptingExceptionPtr* exception = nullptr);
ScriptingObjectPtr InvokeBuiltinRuntimeReflectionSystemNew(ScriptingExceptionPtr* exception = nullptr);
void InvokeSetScriptableRuntimeReflectionSystem(ScriptingObjectPtr system, ScriptingExceptionPtr* exception = nullptr);
ScriptingObjectPtr
InvokeGetScriptableRuntimeReflectionSystemSettingsInstance(ScriptingExceptionPtr* exception = nullptr);
// An instance call on the wrapper. The boolean goes in as *result and comes back as the method left
// it; after an exception the value passed in is stored back.
void InvokeTickRealtimeProbes(ScriptingObjectPtr wrapper, bool* result, ScriptingExceptionPtr* exception = nullptr);
// The managed method writes its answer through isSupported.
void InvokeIsLightmapBakeTypeSupported(int32_t bakeType, bool* isSupported, ScriptingExceptionPtr* exception = nullptr);
void InvokeSetMouseMoved(ScriptingExceptionPtr* exception = nullptr);
// The rect transform's wrapper goes to the layout code that drives its values.
void InvokeRectTransformSendReapplyDrivenProperties(ScriptingObjectPtr rectTransform,
                                                    ScriptingExceptionPtr* exception = nullptr);
void InvokeExecuteSynchronizationContextTasks(ScriptingExceptionPtr* exception = nullptr);
void InvokeInitializeSynchronizationContext(ScriptingExceptionPtr* exception = nullptr);

// Analytics.
void InvokeAnalyticsSessionStateChanged(int32_t sessionState, int64_t sessionID, int64_t sessionElapsedTime,
                                        bool sessionChanged, ScriptingExceptionPtr* exception = nullptr);
void InvokeRemoteSettingsBeforeFetch(ScriptingExceptionPtr* exception = nullptr);
void InvokeRemoteSettingsUpdateCompleted(bool wasUpdatedFromServer, bool settingsChanged, int32_t serverResponse,
                                         ScriptingExceptionPtr* exception = nullptr);
void InvokeRemoteSettingsUpdated(bool wasLastUpdatedFromServer, ScriptingExceptionPtr* exception = nullptr);

// XR.
void InvokeClearManagedSubsystemDescriptors(ScriptingExceptionPtr* exception = nullptr);
void InvokeClearManagedSubsystemInstances(ScriptingExceptionPtr* exception = nullptr);
