#include "VuruzEngine/Physics2DModule/RaycastHit2D.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"
#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"

static_assert(sizeof(VuruzEngine_RaycastHit2D) == 36, "the engine's 2D hit record has no padding");

namespace
{
VuruzEngine_Object* AsObject(void* object)
{
    return static_cast<VuruzEngine_Object*>(object);
}
} // namespace

VuruzEngine_Vector2 RaycastHit2D_get_point(VuruzEngine_RaycastHit2D* self)
{
    return self->m_Point;
}

VuruzEngine_Vector2 RaycastHit2D_get_normal(VuruzEngine_RaycastHit2D* self)
{
    return self->m_Normal;
}

float RaycastHit2D_get_distance(VuruzEngine_RaycastHit2D* self)
{
    return self->m_Distance;
}

VuruzEngine_Collider2D* RaycastHit2D_get_collider(VuruzEngine_RaycastHit2D* self)
{
    VuruzEngine_Object* object = EngineObject_FindObjectFromInstanceID(self->m_Collider);
    if (object == nullptr)
        return nullptr;
    ScriptingClassPtr klass = scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(object));
    if (!scripting_class_has_parent(klass, VO2ROD_CLASS(VuruzEngine_Collider2D)))
        return nullptr;
    return reinterpret_cast<VuruzEngine_Collider2D*>(object);
}

VuruzEngine_Rigidbody2D* RaycastHit2D_get_rigidbody(VuruzEngine_RaycastHit2D* self)
{
    VuruzEngine_Collider2D* collider = RaycastHit2D_get_collider(self);
    if (!EngineObject_op_Implicit(AsObject(collider)))
        return nullptr;
    return Collider2D_get_attachedRigidbody(collider);
}

ScriptingObject* RaycastHit2D_get_transform(VuruzEngine_RaycastHit2D* self)
{
    VuruzEngine_Rigidbody2D* body = RaycastHit2D_get_rigidbody(self);
    if (EngineObject_op_Implicit(AsObject(body)))
        return Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(body));
    VuruzEngine_Collider2D* collider = RaycastHit2D_get_collider(self);
    if (EngineObject_op_Implicit(AsObject(collider)))
        return Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(collider));
    return nullptr;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_RaycastHit2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "RaycastHit2D",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
VO2ROD_FIELD(m_Centroid, "VuruzEngine.Vector2", kFieldAttrPrivate);
VO2ROD_FIELD(m_Point, "VuruzEngine.Vector2", kFieldAttrPrivate);
VO2ROD_FIELD(m_Normal, "VuruzEngine.Vector2", kFieldAttrPrivate);
VO2ROD_FIELD(m_Distance, "System.Single", kFieldAttrPrivate);
VO2ROD_FIELD(m_Fraction, "System.Single", kFieldAttrPrivate);
VO2ROD_FIELD(m_Collider, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
