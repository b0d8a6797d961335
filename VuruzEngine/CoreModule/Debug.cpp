/*
 * Gives scripts their static logging calls and passes each one to a single shared logger. The
 * class constructor builds that logger around a DebugLogHandler and stores it in the class
 * statics; the logging functions fetch it through Logger(), which makes sure the class is
 * initialised first. Each function adds its log type, or takes the exception path, and leaves
 * formatting and output to the logger. The debug build query goes directly to the engine instead.
 */
#include "VuruzEngine/CoreModule/Debug.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/DebugLogHandler.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "VuruzEngine/CoreModule/ILogger.h"
#include "VuruzEngine/CoreModule/LogType.h"
#include "VuruzEngine/CoreModule/Logger.h"

namespace
{
// Order matters here: the handler has to exist before the logger that wraps it. The result is
// stored as a plain object because the field is typed as the ILogger interface, not as a concrete
// class.
void Debug_cctor()
{
    VuruzEngine_DebugLogHandler* handler = DebugLogHandler_New();
    VO2ROD_STATICS(VuruzEngine_Debug)->defaultLogger = &Logger_New(&handler->header)->header;
}

ScriptingObject* Logger()
{
    // Native callers can get here before any script has touched the class. Without this call the
    // static field could still be null when it is read on the next line.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Debug));
    return VO2ROD_STATICS(VuruzEngine_Debug)->defaultLogger;
}
} // namespace

ScriptingObject* Debug_GetDefaultLogger()
{
    return Logger();
}

void Debug_Log(ScriptingObject* message)
{
    ILogger_Log(Logger(), kManagedLogLog, message);
}

void Debug_LogFormat(ScriptingString* format, ScriptingArray* args)
{
    ILogger_LogFormat(Logger(), kManagedLogLog, format, args);
}

void Debug_LogWarning(ScriptingObject* message)
{
    ILogger_Log(Logger(), kManagedLogWarning, message);
}

// The context object comes last here, but first in the format variants, where the argument array
// ends the list.
void Debug_LogWarningWithContext(ScriptingObject* message, ScriptingObject* context)
{
    ILogger_LogWithContext(Logger(), kManagedLogWarning, message, context);
}

void Debug_LogWarningFormat(ScriptingString* format, ScriptingArray* args)
{
    ILogger_LogFormat(Logger(), kManagedLogWarning, format, args);
}

// Goes through ILogHandler_LogFormat, since the ILogger_LogFormat call used by the variant without
// context has no place for a context object. The same logger object serves both interfaces.
void Debug_LogWarningFormatWithContext(ScriptingObject* context, ScriptingString* format, ScriptingArray* args)
{
    ILogHandler_LogFormat(Logger(), kManagedLogWarning, context, format, args);
}

void Debug_LogError(ScriptingObject* message)
{
    ILogger_Log(Logger(), kManagedLogError, message);
}

void Debug_LogErrorWithContext(ScriptingObject* message, ScriptingObject* context)
{
    ILogger_LogWithContext(Logger(), kManagedLogError, message, context);
}

void Debug_LogErrorFormat(ScriptingString* format, ScriptingArray* args)
{
    ILogger_LogFormat(Logger(), kManagedLogError, format, args);
}

// Takes the handler route for the same reason as the warning variant, differing only in the log
// type.
void Debug_LogErrorFormatWithContext(ScriptingObject* context, ScriptingString* format, ScriptingArray* args)
{
    ILogHandler_LogFormat(Logger(), kManagedLogError, context, format, args);
}

// An exception carries no log type from here; it has its own handler call. The null stands for no
// context object.
void Debug_LogException(ScriptingObject* exception)
{
    ILogHandler_LogException(Logger(), exception, nullptr);
}

void Debug_LogExceptionWithContext(ScriptingObject* exception, ScriptingObject* context)
{
    ILogHandler_LogException(Logger(), exception, context);
}

// Only logs the message under the assert type; no condition is tested and nothing is raised here.
void Debug_LogAssertion(ScriptingObject* message)
{
    ILogger_Log(Logger(), kManagedLogAssert, message);
}

// Needs no logger, so it works without initialising the class. The engine's integer answer is
// reduced to a bool.
bool Debug_get_isDebugBuild()
{
    return Binding::Debug_get_isDebugBuild::Call() != 0;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Debug, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Debug", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_Debug_StaticFields, defaultLogger, "VuruzEngine.ILogger",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // Registered as the class constructor, so Debug_cctor is run by class initialisation and not
    // by a direct call in this code.
    builder.ClassConstructor(&Debug_cctor);
    VO2ROD_METHOD("GetDefaultLogger", Debug_GetDefaultLogger, "VuruzEngine.ILogger", "",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Log", Debug_Log, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogFormat", Debug_LogFormat, "System.Void", "System.String,System.Object[]",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogWarning", Debug_LogWarning, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrStatic);
    // Shares the script name LogWarning with the entry above; the parameter list alone separates
    // them. The native functions carry a WithContext suffix so that each name refers to one
    // function.
    VO2ROD_METHOD("LogWarning", Debug_LogWarningWithContext, "System.Void", "System.Object,VuruzEngine.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogWarningFormat", Debug_LogWarningFormat, "System.Void", "System.String,System.Object[]",
                  kMethodAttrPublic | kMethodAttrStatic);
    // The context type is VuruzEngine.Object in the script signature, while the native function
    // takes it as a general ScriptingObject pointer.
    VO2ROD_METHOD("LogWarningFormat", Debug_LogWarningFormatWithContext, "System.Void",
                  "VuruzEngine.Object,System.String,System.Object[]", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogError", Debug_LogError, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogError", Debug_LogErrorWithContext, "System.Void", "System.Object,VuruzEngine.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogErrorFormat", Debug_LogErrorFormat, "System.Void", "System.String,System.Object[]",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogErrorFormat", Debug_LogErrorFormatWithContext, "System.Void",
                  "VuruzEngine.Object,System.String,System.Object[]", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogException", Debug_LogException, "System.Void", "System.Exception",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogException", Debug_LogExceptionWithContext, "System.Void", "System.Exception,VuruzEngine.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("LogAssertion", Debug_LogAssertion, "System.Void", "System.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("get_isDebugBuild", Debug_get_isDebugBuild, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
