#include "VuruzEngine/CoreModule/DebugLogHandler.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

VuruzEngine_DebugLogHandler* DebugLogHandler_New()
{
    return vo2rod_collections::NewObject<VuruzEngine_DebugLogHandler>(VO2ROD_CLASS(VuruzEngine_DebugLogHandler));
}

void DebugLogHandler_LogFormat(VuruzEngine_DebugLogHandler*, int32_t logType, ScriptingObject* context,
                               ScriptingString* format, ScriptingArray* args)
{
    ScriptingString* text = String_Format(format, args);
    Binding::DebugLogHandler_Internal_Log::Call(logType, text, context);
}

void DebugLogHandler_LogException(VuruzEngine_DebugLogHandler*, ScriptingObject* exception, ScriptingObject* context)
{
    if (exception == nullptr)
        vo2rod_collections::RaiseArgumentNull("exception");
    Binding::DebugLogHandler_Internal_LogException::Call(exception, context);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_DebugLogHandler, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "DebugLogHandler",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed)
    builder.Interface("VuruzEngine.ILogHandler");
    VO2ROD_METHOD("LogFormat", DebugLogHandler_LogFormat, "System.Void",
                  "VuruzEngine.LogType,VuruzEngine.Object,System.String,System.Object[]",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("LogException", DebugLogHandler_LogException, "System.Void", "System.Exception,VuruzEngine.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
