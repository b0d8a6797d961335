#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/Physics2DModule/ForceMode2D.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"
#include "VuruzEngine/Physics2DModule/RigidbodyType2D.h"

namespace
{
ScriptingObjectPtr Self(VuruzEngine_Rigidbody2D* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}
} // namespace

VuruzEngine_Vector2 Rigidbody2D_get_position(VuruzEngine_Rigidbody2D* self)
{
    VuruzEngine_Vector2 result{};
    Binding::Rigidbody2D_get_position_Injected::Call(Self(self), &result);
    return result;
}

void Rigidbody2D_set_position(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 value)
{
    Binding::Rigidbody2D_set_position_Injected::Call(Self(self), &value);
}

float Rigidbody2D_get_rotation(VuruzEngine_Rigidbody2D* self)
{
    return Binding::Rigidbody2D_get_rotation::Call(Self(self));
}

void Rigidbody2D_set_rotation(VuruzEngine_Rigidbody2D* self, float value)
{
    Binding::Rigidbody2D_set_rotation::Call(Self(self), value);
}

void Rigidbody2D_MovePosition(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 position)
{
    Binding::Rigidbody2D_MovePosition_Injected::Call(Self(self), &position);
}

void Rigidbody2D_MoveRotation(VuruzEngine_Rigidbody2D* self, float angle)
{
    Binding::Rigidbody2D_MoveRotation::Call(Self(self), angle);
}

void Rigidbody2D_set_velocity(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 value)
{
    Binding::Rigidbody2D_set_velocity_Injected::Call(Self(self), &value);
}

void Rigidbody2D_set_gravityScale(VuruzEngine_Rigidbody2D* self, float value)
{
    Binding::Rigidbody2D_set_gravityScale::Call(Self(self), value);
}

void Rigidbody2D_set_bodyType(VuruzEngine_Rigidbody2D* self, int32_t value)
{
    Binding::Rigidbody2D_set_bodyType::Call(Self(self), value);
}

void Rigidbody2D_set_isKinematic(VuruzEngine_Rigidbody2D* self, bool value)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    Rigidbody2D_set_bodyType(self, value ? kManagedRigidbodyKinematic : kManagedRigidbodyDynamic);
}

void Rigidbody2D_set_freezeRotation(VuruzEngine_Rigidbody2D* self, bool value)
{
    Binding::Rigidbody2D_set_freezeRotation::Call(Self(self), value ? 1 : 0);
}

void Rigidbody2D_set_simulated(VuruzEngine_Rigidbody2D* self, bool value)
{
    Binding::Rigidbody2D_set_simulated::Call(Self(self), value ? 1 : 0);
}

void Rigidbody2D_AddForce(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 force)
{
    Rigidbody2D_AddForce(self, force, kManagedForceMode2DForce);
}

void Rigidbody2D_AddForce(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 force, int32_t mode)
{
    Binding::Rigidbody2D_AddForce_Injected::Call(Self(self), &force, mode);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Rigidbody2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "Rigidbody2D",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
