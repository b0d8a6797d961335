/*
 * Compares and hashes managed handles by the native address they hold, not by object identity.
 * Equals and the inequality operator both end in the equality operator, so the rule that a zero
 * pointer equals null is kept in one place.
 */
#include "VuruzEngine/CoreModule/TrackedReference.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(offsetof(VuruzEngine_TrackedReference, m_Ptr) == sizeof(ScriptingObject),
              "the native pointer is the first field");

bool TrackedReference_op_Equality(VuruzEngine_TrackedReference* x, VuruzEngine_TrackedReference* y)
{
    if (x == nullptr && y == nullptr)
        return true;
    // Past the first test at most one side is null, so the other can be read. A handle with
    // pointer 0 equals null here; one with pointer 16 does not.
    if (y == nullptr)
        return x->m_Ptr == 0;
    if (x == nullptr)
        return y->m_Ptr == 0;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference_op_Inequality(VuruzEngine_TrackedReference* x, VuruzEngine_TrackedReference* y)
{
    return !TrackedReference_op_Equality(x, y);
}

bool TrackedReference_Equals(VuruzEngine_TrackedReference* self, ScriptingObject* other)
{
    VuruzEngine_TrackedReference* reference = nullptr;
    // An object of another class leaves reference null, so a handle with a zero pointer answers
    // true even for, say, a string.
    if (other != nullptr &&
        scripting_class_is_assignable_from(VO2ROD_CLASS(VuruzEngine_TrackedReference), other->klass))
        reference = reinterpret_cast<VuruzEngine_TrackedReference*>(other);
    return TrackedReference_op_Equality(reference, self);
}

int32_t TrackedReference_GetHashCode(VuruzEngine_TrackedReference* self)
{
    // Handles with equal pointers hash alike, as Equals requires. Different pointers may collide:
    // 0x100000001 and 1 both give 1.
    return static_cast<int32_t>(self->m_Ptr);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_TrackedReference, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "TrackedReference",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_METHOD("Equals", TrackedReference_Equals, "System.Boolean", "System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", TrackedReference_GetHashCode, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
