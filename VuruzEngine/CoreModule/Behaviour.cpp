/*
 * Forwards the enabled state of a component to the engine's internal calls and keeps nothing on
 * the managed side.
 */
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"

bool Behaviour_get_enabled(VuruzEngine_Behaviour* self)
{
    // The binding answers with a number, so anything but 0 counts as true.
    return Binding::Behaviour_get_enabled::Call(reinterpret_cast<ScriptingObject*>(self)) != 0;
}

void Behaviour_set_enabled(VuruzEngine_Behaviour* self, bool value)
{
    // Passes exactly 1 or 0, the numeric form the binding takes for a flag.
    Binding::Behaviour_set_enabled::Call(reinterpret_cast<ScriptingObject*>(self), value ? 1 : 0);
}

bool Behaviour_get_isActiveAndEnabled(VuruzEngine_Behaviour* self)
{
    return Binding::Behaviour_get_isActiveAndEnabled::Call(reinterpret_cast<ScriptingObject*>(self)) != 0;
}

// Adds the accessors to a builder supplied by the caller, so the class definition itself is made
// by whoever calls this.
void DescribeBehaviourMembers(ClassBuilder& builder)
{
    constexpr uint32_t kAccessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_enabled", Behaviour_get_enabled, "System.Boolean", "", kAccessor);
    VO2ROD_METHOD("set_enabled", Behaviour_set_enabled, "System.Void", "System.Boolean", kAccessor);
    VO2ROD_METHOD("get_isActiveAndEnabled", Behaviour_get_isActiveAndEnabled, "System.Boolean", "", kAccessor);
}
