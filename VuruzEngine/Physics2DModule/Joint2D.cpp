/*
 * Fetches the body a 2D joint is connected to from the engine and registers the class beneath
 * Behaviour.
 */
#include "VuruzEngine/Physics2DModule/Joint2D.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

VuruzEngine_Rigidbody2D* Joint2D_get_connectedBody(VuruzEngine_Joint2D* self)
{
    // The casts only change pointer types, so a null from the binding is passed on as null.
    return reinterpret_cast<VuruzEngine_Rigidbody2D*>(
        Binding::Joint2D_get_connectedBody::Call(reinterpret_cast<ScriptingObjectPtr>(self)));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Joint2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "Joint2D",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic)
VO2ROD_CLASS_END()
