#pragma once
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"

// Managed listeners for the log, application and synchronisation-context tests: static methods that
// note each call in one list (any thread may call them).
struct LoggingTests_Listener
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(LoggingTests_Listener);

// An object whose ToString returns null.
struct LoggingTests_NullText
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(LoggingTests_NullText);

// What the listeners heard since the last call, oldest first.
std::vector<std::string> TakeLoggingHeard();
// A delegate of that class over the listener's static method of that name.
System_MulticastDelegate* ListenerDelegate(ScriptingClass* delegateClass, const char* method);
// A class-library exception of that class and message, with an optional inner exception.
ScriptingObject* NewTestException(const char* name, const char* message, ScriptingObject* inner = nullptr);
