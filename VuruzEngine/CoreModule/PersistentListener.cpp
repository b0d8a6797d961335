/*
 * Turns a listener stored as data into a call that can be invoked.
 * PersistentListener_GetRuntimeCall asks the event to find the method, then picks the kind of call
 * by m_Mode, taking any fixed argument from m_Arguments. Object arguments take a detour through
 * PersistentListener_GetObjectCall, which checks their type first. Validity is a separate
 * question: GetRuntimeCall does not ask it, so callers run PersistentListener_IsValid beforehand,
 * as PersistentListenerGroup_Initialize does.
 */
#include "VuruzEngine/CoreModule/PersistentListener.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "VuruzEngine/CoreModule/PresetArgumentCall.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RuntimeCall.h"
#include "VuruzEngine/CoreModule/VuruzEventBase.h"

VuruzEngine_Events_PersistentListener* PersistentListener_New()
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_Events_PersistentListener>(
        VO2ROD_CLASS(VuruzEngine_Events_PersistentListener));
    PersistentListener_ctor(self);
    return self;
}

// Leaves m_Target and m_MethodName alone; the listener passes IsValid only once both are present.
void PersistentListener_ctor(VuruzEngine_Events_PersistentListener* self)
{
    self->m_Mode = kListenerModeEventDefined;
    self->m_Arguments = ListenerArguments_New();
    // GetRuntimeCall compares the state with 0 alone, so 2 means the listener starts switched on.
    self->m_CallState = 2;
}

bool PersistentListener_IsValid(VuruzEngine_Events_PersistentListener* self)
{
    // The engine's comparison is used instead of a plain null test because it also treats a
    // destroyed target as null. The name is checked for null before its length is read, and a name
    // of length 0 counts as none.
    return !EngineObject_CompareBaseObjects(self->m_Target, nullptr) && self->m_MethodName != nullptr &&
           scripting_string_length(self->m_MethodName) != 0;
}

VuruzEngine_Events_RuntimeCallBase* PersistentListener_GetRuntimeCall(VuruzEngine_Events_PersistentListener* self,
                                                                      VuruzEngine_Events_VuruzEventBase* theEvent)
{
    // A listener that is switched off costs no method lookup.
    if (self->m_CallState == 0 || theEvent == nullptr)
        return nullptr;
    const ScriptingMethod* method = VuruzEventBase_FindMethod(theEvent, self);
    if (method == nullptr)
        return nullptr;
    ScriptingObject* target = reinterpret_cast<ScriptingObject*>(self->m_Target);
    VuruzEngine_Events_ListenerArguments* arguments = self->m_Arguments;
    // The Object, Int, Float, String and Bool modes read m_Arguments, which must not be null for
    // them; EventDefined and Void do without it. In Int mode with m_IntArgument 5, the call
    // carries 5 whatever the event is invoked with.
    switch (self->m_Mode)
    {
    // The event builds this call itself, and no stored argument is handed to it.
    case kListenerModeEventDefined: return VuruzEventBase_CallForMethod(theEvent, target, method);
    case kListenerModeVoid: return &RuntimeCall_New(target, method)->base;
    case kListenerModeObject: return PersistentListener_GetObjectCall(self->m_Target, method, arguments);
    // The result points at the RuntimeCallBase embedded two levels down in the new call, so it is
    // the same object seen through its base.
    case kListenerModeInt: return &PresetArgumentCall_New<int32_t>(target, method, arguments->m_IntArgument)->base.base;
    case kListenerModeFloat: return &PresetArgumentCall_New<float>(target, method, arguments->m_FloatArgument)->base.base;
    case kListenerModeString:
        return &PresetArgumentCall_New<ScriptingObject*>(
                    target, method, reinterpret_cast<ScriptingObject*>(arguments->m_StringArgument))
                    ->base.base;
    case kListenerModeBool: return &PresetArgumentCall_New<bool>(target, method, arguments->m_BoolArgument)->base.base;
    default: return nullptr;
    }
}

VuruzEngine_Events_RuntimeCallBase* PersistentListener_GetObjectCall(VuruzEngine_Object* target,
                                                                     const ScriptingMethod* method,
                                                                     VuruzEngine_Events_ListenerArguments* arguments)
{
    // Object is the fallback type: when the stored type name does not resolve, a live engine
    // object of whatever class is accepted.
    ScriptingClass* argumentType = VO2ROD_CLASS(VuruzEngine_Object);
    if (ScriptingClass* stored = ResolveListenerArgumentType(arguments->m_ObjectArgumentAssemblyTypeName))
        argumentType = stored;
    // The comparison with null has to come first, as it keeps header.klass from being read through
    // a null value. If the stored type resolves to Transform and the value is a live GameObject,
    // the value becomes null.
    VuruzEngine_Object* value = arguments->m_ObjectArgument;
    // A missing or destroyed argument passes as it is; a live one of the wrong type passes as null.
    if (!EngineObject_CompareBaseObjects(value, nullptr) &&
        !scripting_class_is_assignable_from(argumentType, value->header.klass))
        value = nullptr;
    // A type mismatch changes the argument only; the call is still made.
    return &PresetArgumentCall_New<ScriptingObject*>(reinterpret_cast<ScriptingObject*>(target), method,
                                                    reinterpret_cast<ScriptingObject*>(value))
                ->base.base;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Events_PersistentListener, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events",
                   "PersistentListener", VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(m_Target, "VuruzEngine.Object", kFieldAttrPrivate);
    // FieldAttribute names no field, so its place directly after the field's record is what ties
    // the two together.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_MethodName, "System.String", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // The record names the enum while the struct stores an int32_t, so the two must stay the same
    // width.
    VO2ROD_FIELD(m_Mode, "VuruzEngine.Events.ListenerMode", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Arguments, "VuruzEngine.Events.ListenerArguments", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_CallState, "System.Int32", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_METHOD(".ctor", PersistentListener_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("IsValid", PersistentListener_IsValid, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("GetRuntimeCall", PersistentListener_GetRuntimeCall, "VuruzEngine.Events.RuntimeCallBase",
                  "VuruzEngine.Events.VuruzEventBase", kMethodAttrPublic);
VO2ROD_CLASS_END()
