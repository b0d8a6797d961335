#include "VuruzEngine/Physics2DModule/RaycastHit2D.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

static_assert(sizeof(VuruzEngine_RaycastHit2D) == 36, "the engine's 2D hit record has no padding");

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_RaycastHit2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "RaycastHit2D",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
VO2ROD_FIELD(m_Centroid, "VuruzEngine.Vector2", kFieldAttrPrivate);
VO2ROD_FIELD(m_Point, "VuruzEngine.Vector2", kFieldAttrPrivate);
VO2ROD_FIELD(m_Normal, "VuruzEngine.Vector2", kFieldAttrPrivate);
VO2ROD_FIELD(m_Distance, "System.Single", kFieldAttrPrivate);
VO2ROD_FIELD(m_Fraction, "System.Single", kFieldAttrPrivate);
VO2ROD_FIELD(m_Collider, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
