/*
 * Forwards reads and writes of a body's pose to the engine's internal calls; no pose is cached
 * here, so each getter asks the engine again. Vectors and quaternions cross by address: a getter
 * passes a local to be filled, a setter its own by-value parameter.
 */
#include "VuruzEngine/PhysicsModule/Rigidbody.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"

namespace
{
// Changes only the pointer's type for the bindings; null passes through unchecked.
ScriptingObjectPtr Self(VuruzEngine_Rigidbody* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}
} // namespace

VuruzEngine_Vector3 Rigidbody_get_position(VuruzEngine_Rigidbody* self)
{
    // Initialised first, so the returned value is defined even if the call writes nothing.
    VuruzEngine_Vector3 result{};
    Binding::Rigidbody_get_position_Injected::Call(Self(self), &result);
    return result;
}

void Rigidbody_set_position(VuruzEngine_Rigidbody* self, VuruzEngine_Vector3 value)
{
    Binding::Rigidbody_set_position_Injected::Call(Self(self), &value);
}

VuruzEngine_Quaternion Rigidbody_get_rotation(VuruzEngine_Rigidbody* self)
{
    VuruzEngine_Quaternion result{};
    Binding::Rigidbody_get_rotation_Injected::Call(Self(self), &result);
    return result;
}

void Rigidbody_set_rotation(VuruzEngine_Rigidbody* self, VuruzEngine_Quaternion value)
{
    Binding::Rigidbody_set_rotation_Injected::Call(Self(self), &value);
}

void Rigidbody_MovePosition(VuruzEngine_Rigidbody* self, VuruzEngine_Vector3 position)
{
    Binding::Rigidbody_MovePosition_Injected::Call(Self(self), &position);
}

void Rigidbody_MoveRotation(VuruzEngine_Rigidbody* self, VuruzEngine_Quaternion rotation)
{
    Binding::Rigidbody_MoveRotation_Injected::Call(Self(self), &rotation);
}

// The struct adds no fields to its Component base, so the description has none to list.
VO2ROD_CLASS_BEGIN(VuruzEngine_Rigidbody, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "Rigidbody",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic)
VO2ROD_CLASS_END()
