/*
 * Reads the parts of a hit record: point, normal and distance straight from the struct, the
 * collider by looking up its stored id. The description names the fields in the struct's own
 * order.
 */
#include "VuruzEngine/PhysicsModule/RaycastHit.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/PhysicsModule/Collider.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"

// Two vectors of 12 bytes, face id 4, distance 4, UV 8 and collider id 4 make 44.
static_assert(sizeof(VuruzEngine_RaycastHit) == 44, "the engine's hit record has no padding");

VuruzEngine_Vector3 RaycastHit_get_point(VuruzEngine_RaycastHit* self) { return self->m_Point; }
VuruzEngine_Vector3 RaycastHit_get_normal(VuruzEngine_RaycastHit* self) { return self->m_Normal; }
float RaycastHit_get_distance(VuruzEngine_RaycastHit* self) { return self->m_Distance; }

VuruzEngine_Collider* RaycastHit_get_collider(VuruzEngine_RaycastHit* self)
{
    VuruzEngine_Object* object = EngineObject_FindObjectFromInstanceID(self->m_Collider);
    // The record holds only an id, so what the lookup finds must be checked before the cast. The
    // parent test also accepts classes derived from Collider, which an exact class comparison
    // would turn away.
    if (object == nullptr ||
        !scripting_class_has_parent(scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(object)),
                                    VO2ROD_CLASS(VuruzEngine_Collider)))
        return nullptr;
    return reinterpret_cast<VuruzEngine_Collider*>(object);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_RaycastHit, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "RaycastHit",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Point, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Normal, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(m_FaceID, "System.UInt32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Distance, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UV, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Collider, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
