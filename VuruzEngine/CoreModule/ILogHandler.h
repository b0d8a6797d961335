#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.ILogHandler: where a logger's messages end up.
VO2ROD_DECLARE_CLASS(VuruzEngine_ILogHandler);

// The interface calls, dispatched through the handler's class as a callvirt does. A null handler
// raises NullReferenceException.
void ILogHandler_LogFormat(ScriptingObject* handler, int32_t logType, ScriptingObject* context, ScriptingString* format,
                           ScriptingArray* args);
void ILogHandler_LogException(ScriptingObject* handler, ScriptingObject* exception, ScriptingObject* context);

// The implementation of the interface's method at that index for the object's class.
void* ResolveInterfaceMethod(ScriptingObject* self, ScriptingClass* interface, uint32_t index);
