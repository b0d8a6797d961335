#include "VuruzEngine/PhysicsModule/Collision.h"
#include <cstddef>
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"

static_assert(offsetof(VuruzEngine_Collision, m_Impulse) == 16, "the record follows the object header");
static_assert(offsetof(VuruzEngine_Collision, m_LegacyContacts) == 72, "the engine fills the record by layout");

VO2ROD_CLASS_BEGIN(VuruzEngine_Collision, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "Collision",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
VO2ROD_FIELD(m_Impulse, "VuruzEngine.Vector3", kFieldAttrPrivate);
VO2ROD_FIELD(m_RelativeVelocity, "VuruzEngine.Vector3", kFieldAttrPrivate);
VO2ROD_FIELD(m_Rigidbody, "VuruzEngine.Rigidbody", kFieldAttrPrivate);
VO2ROD_FIELD(m_Collider, "VuruzEngine.Collider", kFieldAttrPrivate);
VO2ROD_FIELD(m_ContactCount, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(m_ReusedContacts, "VuruzEngine.ContactPoint[]", kFieldAttrPrivate);
VO2ROD_FIELD(m_LegacyContacts, "VuruzEngine.ContactPoint[]", kFieldAttrPrivate);
VO2ROD_CLASS_END()
