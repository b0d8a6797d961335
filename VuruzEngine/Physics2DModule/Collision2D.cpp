/*
 * Registers the collision record's type and checks at compile time that its first field sits right
 * behind the object header.
 */
#include "VuruzEngine/Physics2DModule/Collision2D.h"
#include <cstddef>
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

// After the 16-byte header the four integers fill bytes 16 to 31, the velocity 32 to 39 and the
// next two integers 40 to 47, so the array pointers start at 48 with no padding.
static_assert(offsetof(VuruzEngine_Collision2D, m_Collider) == 16, "the record follows the object header");

VO2ROD_CLASS_BEGIN(VuruzEngine_Collision2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "Collision2D",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
VO2ROD_FIELD(m_Collider, "System.Int32", kFieldAttrPrivate);
// Listed in the struct's own order to match the sequential layout flag; a field that is added or
// moved has to change in both places.
VO2ROD_FIELD(m_OtherCollider, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_Rigidbody, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_OtherRigidbody, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_RelativeVelocity, "VuruzEngine.Vector2", kFieldAttrPrivate);
VO2ROD_FIELD(m_Enabled, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_ContactCount, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_ReusedContacts, "VuruzEngine.ContactPoint2D[]", kFieldAttrPrivate);
VO2ROD_FIELD(m_LegacyContacts, "VuruzEngine.ContactPoint2D[]", kFieldAttrPrivate);
VO2ROD_CLASS_END()
