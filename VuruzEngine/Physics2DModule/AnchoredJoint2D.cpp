/*
 * Reads a joint's connected anchor from the engine through an out parameter and registers the
 * class beneath Joint2D with no members of its own.
 */
#include "VuruzEngine/Physics2DModule/AnchoredJoint2D.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

VuruzEngine_Vector2 AnchoredJoint2D_get_connectedAnchor(VuruzEngine_AnchoredJoint2D* self)
{
    // Zeroed first, so the value is defined before the engine fills it through the pointer.
    VuruzEngine_Vector2 result{};
    Binding::AnchoredJoint2D_get_connectedAnchor_Injected::Call(reinterpret_cast<ScriptingObjectPtr>(self), &result);
    return result;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_AnchoredJoint2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "AnchoredJoint2D",
                   VO2ROD_DEF(VuruzEngine_Joint2D), kTypeAttrPublic)
VO2ROD_CLASS_END()
