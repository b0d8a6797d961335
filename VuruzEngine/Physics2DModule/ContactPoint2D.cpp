/*
 * Registers the contact point value type and pins its size to the block the engine fills.
 */
#include "VuruzEngine/Physics2DModule/ContactPoint2D.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

// Three vectors of 8 bytes, three floats and five integers make 24 + 12 + 20 = 56, with no
// padding. In an array the points therefore lie 56 bytes apart.
static_assert(sizeof(VuruzEngine_ContactPoint2D) == 56, "the engine fills contact points as one block");

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_ContactPoint2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "ContactPoint2D",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
VO2ROD_FIELD(m_Point, "VuruzEngine.Vector2", kFieldAttrPrivate);
// The registration follows the struct's field order, as the sequential layout flag requires;
// change both together.
VO2ROD_FIELD(m_Normal, "VuruzEngine.Vector2", kFieldAttrPrivate);
VO2ROD_FIELD(m_RelativeVelocity, "VuruzEngine.Vector2", kFieldAttrPrivate);
VO2ROD_FIELD(m_Separation, "System.Single", kFieldAttrPrivate);
VO2ROD_FIELD(m_NormalImpulse, "System.Single", kFieldAttrPrivate);
VO2ROD_FIELD(m_TangentImpulse, "System.Single", kFieldAttrPrivate);
VO2ROD_FIELD(m_Collider, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_OtherCollider, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_Rigidbody, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_OtherRigidbody, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_Enabled, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
