#include "VuruzEngine/PhysicsModule/ContactPoint.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"

static_assert(sizeof(VuruzEngine_ContactPoint) == 36, "the engine fills contact points as one block");

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_ContactPoint, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "ContactPoint",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
VO2ROD_FIELD(m_Point, "VuruzEngine.Vector3", kFieldAttrPrivate);
VO2ROD_FIELD(m_Normal, "VuruzEngine.Vector3", kFieldAttrPrivate);
VO2ROD_FIELD(m_ThisColliderInstanceID, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_OtherColliderInstanceID, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_Separation, "System.Single", kFieldAttrPrivate);
VO2ROD_CLASS_END()
