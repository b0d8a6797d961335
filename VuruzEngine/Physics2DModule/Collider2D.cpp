/*
 * Forwards the trigger flag, offset and attached body of a 2D collider to engine bindings, keeping
 * no copy on this side.
 */
#include "VuruzEngine/Physics2DModule/Collider2D.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
ScriptingObjectPtr Self(VuruzEngine_Collider2D* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}
} // namespace

void Collider2D_set_isTrigger(VuruzEngine_Collider2D* self, bool value)
{
    // The binding takes the flag as an integer, so true is passed as 1 and false as 0.
    Binding::Collider2D_set_isTrigger::Call(Self(self), value ? 1 : 0);
}

VuruzEngine_Vector2 Collider2D_get_offset(VuruzEngine_Collider2D* self)
{
    VuruzEngine_Vector2 result{};
    Binding::Collider2D_get_offset_Injected::Call(Self(self), &result);
    return result;
}

void Collider2D_set_offset(VuruzEngine_Collider2D* self, VuruzEngine_Vector2 value)
{
    // The binding gets a pointer to this call's own parameter, which stops being valid on return.
    Binding::Collider2D_set_offset_Injected::Call(Self(self), &value);
}

VuruzEngine_Rigidbody2D* Collider2D_get_attachedRigidbody(VuruzEngine_Collider2D* self)
{
    return reinterpret_cast<VuruzEngine_Rigidbody2D*>(Binding::Collider2D_get_attachedRigidbody::Call(Self(self)));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Collider2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "Collider2D",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic)
VO2ROD_CLASS_END()
