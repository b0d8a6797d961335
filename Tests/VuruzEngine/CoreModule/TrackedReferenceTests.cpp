/*
 * Checks equality and hashing of TrackedReference, a managed handle whose identity is the native
 * pointer it holds. The cases go through the static operators, the direct Equals and GetHashCode
 * functions, and virtual dispatch on the object header, which must all agree. A handle holding
 * zero counts as null throughout.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/TrackedReference.h"

namespace
{
// Each call allocates a new managed object, so two handles made from the same value can be equal
// only through m_Ptr, never through object identity.
VuruzEngine_TrackedReference* Tracking(intptr_t pointer)
{
    VuruzEngine_TrackedReference* reference = reinterpret_cast<VuruzEngine_TrackedReference*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_TrackedReference)));
    reference->m_Ptr = pointer;
    return reference;
}
} // namespace

TEST(TrackedReference, AZeroPointerEqualsNull)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_TrackedReference* zero = Tracking(0);
    VuruzEngine_TrackedReference* five = Tracking(5);
    struct Case
    {
        const char* what;
        VuruzEngine_TrackedReference* x;
        VuruzEngine_TrackedReference* y;
        bool equal;
    };
    // The null cases appear in both orders because the operator must treat its two sides alike.
    // Inequality is checked on the same rows as the exact opposite.
    const Case cases[] = {
        {"both null", nullptr, nullptr, true},
        {"zero and null", zero, nullptr, true},
        {"null and zero", nullptr, zero, true},
        {"live and null", five, nullptr, false},
        {"null and live", nullptr, five, false},
        {"two handles over one pointer", five, Tracking(5), true},
        {"two pointers", five, Tracking(6), false},
        {"zero and live", zero, five, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.equal, TrackedReference_op_Equality(c.x, c.y)) << c.what;
        EXPECT_EQ(!c.equal, TrackedReference_op_Inequality(c.x, c.y)) << c.what;
    }
}

// An argument of another type is treated as null, whatever it contains. The boxed 5 therefore
// equals the zero handle but not the handle holding 5.
TEST(TrackedReference, EqualsTakesOtherObjectsAsNull)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    const int32_t number = 5;
    ScriptingObject* boxed = scripting_value_box(VO2ROD_CLASS(System_Int32), &number);
    EXPECT_TRUE(TrackedReference_Equals(Tracking(0), boxed));
    EXPECT_TRUE(TrackedReference_Equals(Tracking(0), nullptr));
    EXPECT_FALSE(TrackedReference_Equals(Tracking(5), boxed));
    EXPECT_TRUE(TrackedReference_Equals(Tracking(5), &Tracking(5)->header));
    EXPECT_TRUE(ObjectStaticEquals(&Tracking(7)->header, &Tracking(7)->header)) << "through the method table";
}

TEST(TrackedReference, HashIsThePointerCutTo32Bits)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    const intptr_t pointer = static_cast<intptr_t>(0x123456789ABCDEF0ull);
    // Only the low half of 0x123456789ABCDEF0 is kept. Its top bit is set, so the hash is a
    // negative int32.
    EXPECT_EQ(static_cast<int32_t>(0x9ABCDEF0u), TrackedReference_GetHashCode(Tracking(pointer)));
    EXPECT_EQ(static_cast<int32_t>(0x9ABCDEF0u), VirtualGetHashCode(&Tracking(pointer)->header));
}
