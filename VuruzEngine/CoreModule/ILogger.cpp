/*
 * Calls logging methods on any managed object that implements the logger interface, and registers
 * that interface with the runtime. The three call helpers share one path: look up the method by
 * interface and slot number on the logger, cast the result to a matching function type, then call
 * it with the logger as first argument. The slot numbers and the registration at the end form one
 * contract, because a slot is simply a position in that list.
 */
#include "VuruzEngine/CoreModule/ILogger.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"

namespace
{
// Interface methods take their slot from their place in the declaration below.
enum ILoggerSlot : uint32_t
{
    // Counted from get_handler as 0: six accessors take 0 to 5, IsTypeAllowed takes 6, so the
    // first Log is 7, the Log with a context is 8 and LogFormat is 12. Adding, removing or moving
    // a method in the list below means renumbering these.
    kSlotLog = 7,
    kSlotLogWithContext = 8,
    kSlotLogFormat = 12,
};
} // namespace

void ILogger_Log(ScriptingObject* logger, int32_t logType, ScriptingObject* message)
{
    // The cast is unchecked, so this type has to agree with the slot's registered parameters, with
    // the receiver added in front.
    typedef void (*Function)(ScriptingObject*, int32_t, ScriptingObject*);
    reinterpret_cast<Function>(ResolveInterfaceMethod(logger, VO2ROD_CLASS(VuruzEngine_ILogger), kSlotLog))(
        logger, logType, message);
}

void ILogger_LogWithContext(ScriptingObject* logger, int32_t logType, ScriptingObject* message, ScriptingObject* context)
{
    typedef void (*Function)(ScriptingObject*, int32_t, ScriptingObject*, ScriptingObject*);
    reinterpret_cast<Function>(ResolveInterfaceMethod(logger, VO2ROD_CLASS(VuruzEngine_ILogger), kSlotLogWithContext))(
        logger, logType, message, context);
}

void ILogger_LogFormat(ScriptingObject* logger, int32_t logType, ScriptingString* format, ScriptingArray* args)
{
    typedef void (*Function)(ScriptingObject*, int32_t, ScriptingString*, ScriptingArray*);
    reinterpret_cast<Function>(ResolveInterfaceMethod(logger, VO2ROD_CLASS(VuruzEngine_ILogger), kSlotLogFormat))(
        logger, logType, format, args);
}

VO2ROD_INTERFACE_BEGIN(VuruzEngine_ILogger, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ILogger", kTypeAttrPublic)
    builder.Interface("VuruzEngine.ILogHandler");
    VO2ROD_ABSTRACT_METHOD("get_handler", "VuruzEngine.ILogHandler", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("set_handler", "System.Void", "VuruzEngine.ILogHandler",
                           kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("get_enabled", "System.Boolean", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("set_enabled", "System.Void", "System.Boolean", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("get_filterType", "VuruzEngine.LogType", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("set_filterType", "System.Void", "VuruzEngine.LogType",
                           kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("IsTypeAllowed", "System.Boolean", "VuruzEngine.LogType", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("Log", "System.Void", "VuruzEngine.LogType,System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("Log", "System.Void", "VuruzEngine.LogType,System.Object,VuruzEngine.Object",
                           kMethodAttrPublic);
    // Three methods are named Log, so a name alone can't select one; this overload holds slot 9.
    VO2ROD_ABSTRACT_METHOD("Log", "System.Void", "System.String,System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("LogWarning", "System.Void", "System.String,System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("LogError", "System.Void", "System.String,System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("LogFormat", "System.Void", "VuruzEngine.LogType,System.String,System.Object[]",
                           kMethodAttrPublic);
VO2ROD_CLASS_END()
