#include "VuruzEngine/PhysicsModule/RaycastHit.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"

static_assert(sizeof(VuruzEngine_RaycastHit) == 44, "the engine's hit record has no padding");

VuruzEngine_Vector3 RaycastHit_get_point(VuruzEngine_RaycastHit* self) { return self->m_Point; }
VuruzEngine_Vector3 RaycastHit_get_normal(VuruzEngine_RaycastHit* self) { return self->m_Normal; }
float RaycastHit_get_distance(VuruzEngine_RaycastHit* self) { return self->m_Distance; }

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_RaycastHit, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "RaycastHit",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Point, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Normal, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(m_FaceID, "System.UInt32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Distance, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UV, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Collider, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
