/*
 * Calls the two log handler methods on whatever object implements the interface. Each wrapper
 * passes a slot number to ResolveInterfaceMethod, which finds the native function for the object's
 * class; the wrapper then casts it and calls it with the handler as first argument. Slots, casts
 * and the interface declaration have to agree.
 */
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Interface methods take their slot from their place in the declaration below.
enum ILogHandlerSlot : uint32_t
{
    kSlotLogFormat = 0,
    kSlotLogException = 1,
};
} // namespace

void* ResolveInterfaceMethod(ScriptingObject* self, ScriptingClass* interface, uint32_t index)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // The entry at index is the interface's own declaration, and the lookup turns it into the
    // object's implementation. The index must lie within the interface's methods.
    ScriptingMethodPtr method = scripting_object_get_virtual_method(self, &interface->methods[index]);
    if (method == nullptr || method->nativeFunction == nullptr)
        RaiseCorlibException("System", "MissingMethodException", nullptr);
    return method->nativeFunction;
}

void ILogHandler_LogFormat(ScriptingObject* handler, int32_t logType, ScriptingObject* context, ScriptingString* format,
                           ScriptingArray* args)
{
    // The resolved pointer carries no signature, so this type must match the implementation's
    // parameters exactly.
    typedef void (*Function)(ScriptingObject*, int32_t, ScriptingObject*, ScriptingString*, ScriptingArray*);
    reinterpret_cast<Function>(ResolveInterfaceMethod(handler, VO2ROD_CLASS(VuruzEngine_ILogHandler), kSlotLogFormat))(
        handler, logType, context, format, args);
}

void ILogHandler_LogException(ScriptingObject* handler, ScriptingObject* exception, ScriptingObject* context)
{
    typedef void (*Function)(ScriptingObject*, ScriptingObject*, ScriptingObject*);
    reinterpret_cast<Function>(
        ResolveInterfaceMethod(handler, VO2ROD_CLASS(VuruzEngine_ILogHandler), kSlotLogException))(handler, exception,
                                                                                                 context);
}

VO2ROD_INTERFACE_BEGIN(VuruzEngine_ILogHandler, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ILogHandler", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("LogFormat", "System.Void", "VuruzEngine.LogType,VuruzEngine.Object,System.String,System.Object[]",
                           kMethodAttrPublic);
    // Second in the list, hence slot 1; swapping the two declarations would send exceptions to
    // LogFormat.
    VO2ROD_ABSTRACT_METHOD("LogException", "System.Void", "System.Exception,VuruzEngine.Object", kMethodAttrPublic);
VO2ROD_CLASS_END()
