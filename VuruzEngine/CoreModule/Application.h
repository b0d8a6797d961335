#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "VuruzEngine/CoreModule/LogMessageHandler.h"

// VuruzEngine.Application: the player's identity and state, and the application-wide events the
// engine raises through the entry points below.
struct VuruzEngine_Application
{
    ScriptingObject header;
};
struct VuruzEngine_Application_StaticFields
{
    VuruzEngine_LowMemoryHandler* lowMemoryHandlers;
    VuruzEngine_LogMessageHandler* logHandlersMainThread;
    VuruzEngine_LogMessageHandler* logHandlersAnyThread;
    System_Action_1<bool>* focusHandlers;
    System_Func_1<bool>* quitRequestHandlers;
    System_Action* quitHandlers;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Application);

void Application_Quit(int32_t exitCode);
void Application_QuitDefault();
bool Application_get_isPlaying();
int32_t Application_get_platform();
ScriptingString* Application_get_persistentDataPath();
ScriptingString* Application_get_vuruzVersion();
ScriptingString* Application_get_version();
ScriptingString* Application_get_identifier();
ScriptingString* Application_get_productName();
void Application_OpenURL(ScriptingString* url);
void Application_set_targetFrameRate(int32_t rate);
int32_t Application_get_systemLanguage();
int32_t Application_get_internetReachability();
bool Application_get_runsInEditor();
bool Application_get_isMobilePlatform();

// Subscribing and unsubscribing are serialised, and the engine's log callback follows them: it is
// registered with the first subscriber and unregistered when the last one leaves.
void Application_AddLogMessageHandler(VuruzEngine_LogMessageHandler* handler);
void Application_RemoveLogMessageHandler(VuruzEngine_LogMessageHandler* handler);

// Entry points the engine calls by name. A subscriber's exception leaves them (the engine logs it),
// except in Internal_ApplicationWantsToQuit, which logs it and asks the next subscriber.
void Application_CallLowMemory();
void Application_CallLogCallback(ScriptingString* message, ScriptingString* stackTrace, int32_t logType,
                                 bool onMainThread);
void Application_InvokeFocusChanged(bool focus);
bool Application_Internal_ApplicationWantsToQuit();
void Application_Internal_ApplicationQuit();
void Application_InvokeOnBeforeRender();
