#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// Managed stack traces as the engine log shows them.
struct VuruzEngine_StackTraceUtility
{
    ScriptingObject header;
};
struct VuruzEngine_StackTraceUtility_StaticFields
{
    // Stripped from the front of file paths in post-processed traces; set once at start-up.
    ScriptingString* projectFolder;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_StackTraceUtility);

// Unhandled managed exceptions are forwarded to the engine log once the catcher is registered.
struct VuruzEngine_UnhandledExceptionHandler
{
    ScriptingObject header;
};
struct VuruzEngine_UnhandledExceptionHandler_StaticFields
{
    bool registered;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UnhandledExceptionHandler);

// Logs the exception and then each inner exception, outermost first.
void UnhandledExceptionHandler_LogExceptionChain(ScriptingObject* exception);
// An exception that nothing caught: its chain is logged, then the crash handling gets its type name,
// message and stack trace.
void UnhandledExceptionHandler_OnUnhandledException(ScriptingObject* sender, ScriptingObject* exceptionObject);
