/*
 * Builds, compares, orders and hashes a 128-bit value held as four words, and asks the engine for
 * its text form. All ordering rests on the less-than operator: greater-than swaps the operands,
 * and CompareTo asks both ways. Equality and the hash code read the same four words, so equal
 * values hash alike.
 */
#include "VuruzEngine/CoreModule/Hash128.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(VuruzEngine_Hash128) == 16, "Hash128 is the engine's four words");

void Hash128_ctor(VuruzEngine_Hash128* self, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
{
    self->w0 = w0;
    self->w1 = w1;
    self->w2 = w2;
    self->w3 = w3;
}

bool Hash128_op_Equality(VuruzEngine_Hash128 a, VuruzEngine_Hash128 b)
{
    return a.w0 == b.w0 && a.w1 == b.w1 && a.w2 == b.w2 && a.w3 == b.w3;
}

bool Hash128_op_Inequality(VuruzEngine_Hash128 a, VuruzEngine_Hash128 b)
{
    return !Hash128_op_Equality(a, b);
}

bool Hash128_op_LessThan(VuruzEngine_Hash128 a, VuruzEngine_Hash128 b)
{
    // The first differing word decides: (1, 9, 0, 0) is less than (2, 0, 0, 0) because 1 < 2, and
    // the 9 is not looked at.
    if (a.w0 != b.w0)
        return a.w0 < b.w0;
    if (a.w1 != b.w1)
        return a.w1 < b.w1;
    if (a.w2 != b.w2)
        return a.w2 < b.w2;
    return a.w3 < b.w3;
}

bool Hash128_op_GreaterThan(VuruzEngine_Hash128 a, VuruzEngine_Hash128 b)
{
    return Hash128_op_LessThan(b, a);
}

int32_t Hash128_CompareTo(VuruzEngine_Hash128* self, VuruzEngine_Hash128 other)
{
    if (Hash128_op_LessThan(*self, other))
        return -1;
    if (Hash128_op_GreaterThan(*self, other))
        return 1;
    // Neither less nor greater means that all four words match, so 0 agrees with
    // Hash128_op_Equality.
    return 0;
}

int32_t Hash128_CompareTo(VuruzEngine_Hash128* self, ScriptingObject* other)
{
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Hash128))
        return 1;
    // Unboxing gives a bare pointer to the value, so the class test above must come first;
    // otherwise another type's bytes would be read as words.
    return Hash128_CompareTo(self, *static_cast<VuruzEngine_Hash128*>(scripting_object_unbox(other)));
}

bool Hash128_Equals(VuruzEngine_Hash128* self, ScriptingObject* other)
{
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Hash128))
        return false;
    return Hash128_op_Equality(*self, *static_cast<VuruzEngine_Hash128*>(scripting_object_unbox(other)));
}

int32_t Hash128_GetHashCode(VuruzEngine_Hash128* self)
{
    // Exclusive or ignores word order: (1, 2, 0, 0) and (2, 1, 0, 0) both give 3, so equal codes
    // do not prove equal values.
    return static_cast<int32_t>(self->w0 ^ self->w1 ^ self->w2 ^ self->w3);
}

ScriptingString* Hash128_ToString(VuruzEngine_Hash128* self)
{
    // The engine receives the address of a local copy, so the call cannot alter the caller's
    // value.
    VuruzEngine_Hash128 copy = *self;
    return Binding::Hash128_Internal_Hash128ToString_Injected::Call(&copy);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Hash128, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Hash128",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(w0, "System.UInt32", kFieldAttrPrivate);
    VO2ROD_FIELD(w1, "System.UInt32", kFieldAttrPrivate);
    VO2ROD_FIELD(w2, "System.UInt32", kFieldAttrPrivate);
    VO2ROD_FIELD(w3, "System.UInt32", kFieldAttrPrivate);
    // Boxed hashes (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", Hash128_Equals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    // Must stay in step with Equals: a container looks only among entries with the same code.
    VO2ROD_METHOD("GetHashCode", Hash128_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Hash128_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
