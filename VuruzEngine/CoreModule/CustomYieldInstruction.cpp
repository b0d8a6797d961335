/*
 * Lets scripts write their own coroutine waits as enumerators. Each MoveNext asks the receiver's
 * get_keepWaiting override, found by virtual lookup, and returns its answer: true keeps the
 * enumerator going, false ends it. The base class holds no state of its own.
 */
#include "VuruzEngine/CoreModule/CustomYieldInstruction.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Null at every step: the wait is expressed by MoveNext alone, with no value to hand over.
ScriptingObject* CustomYieldInstruction_get_Current(VuruzEngine_CustomYieldInstruction*)
{
    return nullptr;
}

void CustomYieldInstruction_Reset(VuruzEngine_CustomYieldInstruction*)
{
}
} // namespace

void CustomYieldInstruction_ctor(VuruzEngine_CustomYieldInstruction*)
{
}

bool CustomYieldInstruction_VirtualKeepWaiting(VuruzEngine_CustomYieldInstruction* self)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // The declared method is looked up once and kept, since it is the same for all receivers.
    static const ScriptingMethodPtr declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_CustomYieldInstruction), "get_keepWaiting", 0);
    // The override depends on the receiver's class, so this lookup is repeated per call. The cast
    // fixes the native signature an override must have: the receiver in, a bool out.
    auto function = reinterpret_cast<bool (*)(VuruzEngine_CustomYieldInstruction*)>(
        scripting_object_get_virtual_method(&self->header, declared)->nativeFunction);
    return function(self);
}

bool CustomYieldInstruction_MoveNext(VuruzEngine_CustomYieldInstruction* self)
{
    return CustomYieldInstruction_VirtualKeepWaiting(self);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_CustomYieldInstruction, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "CustomYieldInstruction",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract)
    builder.Interface("System.Collections.IEnumerator");
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", CustomYieldInstruction_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    // Abstract, so there is no native function here to bind; the name must match the one looked up
    // in CustomYieldInstruction_VirtualKeepWaiting.
    VO2ROD_ABSTRACT_METHOD("get_keepWaiting", "System.Boolean", "", property);
    VO2ROD_METHOD("get_Current", CustomYieldInstruction_get_Current, "System.Object", "", property | kMethodAttrVirtual);
    VO2ROD_METHOD("MoveNext", CustomYieldInstruction_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Reset", CustomYieldInstruction_Reset, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
