/*
 * Checks the bounds type, which keeps a centre and half the size, by building boxes from a centre
 * and a full size and reading the derived values back. The arithmetic runs on plain structs
 * without starting the runtime. The last test starts it, because boxing and virtual calls need the
 * managed classes.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Bounds.h"

namespace
{
VuruzEngine_Vector3 V(float x, float y, float z)
{
    VuruzEngine_Vector3 vector;
    Vector3_ctor(&vector, x, y, z);
    return vector;
}

VuruzEngine_Bounds MakeBounds(VuruzEngine_Vector3 center, VuruzEngine_Vector3 size)
{
    VuruzEngine_Bounds bounds;
    Bounds_ctor(&bounds, center, size);
    return bounds;
}

// Components are compared exactly and not through the tolerant vector ==, so a small error cannot
// hide. The inputs are chosen so that their halves and sums are exact floats.
void ExpectVector(const VuruzEngine_Vector3& actual, float x, float y, float z)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

TEST(Bounds, StoresHalfTheSizeAndDerivesTheCorners)
{
    VuruzEngine_Bounds bounds = MakeBounds(V(1, 2, 3), V(2, 4, 6));
    ExpectVector(bounds.m_Extent, 1, 2, 3);
    ExpectVector(Bounds_get_size(&bounds), 2, 4, 6);
    // The corners are the centre minus and plus the extents: 1 - 1, 2 - 2, 3 - 3 for the minimum
    // and 2, 4, 6 for the maximum.
    ExpectVector(Bounds_get_min(&bounds), 0, 0, 0);
    ExpectVector(Bounds_get_max(&bounds), 2, 4, 6);
    // A new size leaves the centre alone and is halved into the extents, 10 to 5 and 1 to 0.5. A
    // zero edge is accepted.
    Bounds_set_size(&bounds, V(10, 0, 1));
    ExpectVector(bounds.m_Extent, 5, 0, 0.5f);
    ExpectVector(Bounds_get_center(&bounds), 1, 2, 3);
    // Both fields are replaced here: y from 0 to 8 gives centre 4 and extent 4, z from 4 to 6
    // gives centre 5 and extent 1.
    Bounds_SetMinMax(&bounds, V(-2, 0, 4), V(2, 8, 6));
    ExpectVector(bounds.m_Center, 0, 4, 5);
    ExpectVector(bounds.m_Extent, 2, 4, 1);
}

struct EncapsulateCase
{
    VuruzEngine_Vector3 point;
    VuruzEngine_Vector3 min;
    VuruzEngine_Vector3 max;
};

TEST(Bounds, EncapsulateGrowsOnlyTowardsAnOutsidePoint)
{
    // The starting box reaches from (0, 0, 0) to (2, 4, 6). The point (5, -1, 3) moves the maximum
    // x to 5 and the minimum y to -1, while z stays because 3 lies inside.
    const EncapsulateCase cases[] = {
        {V(1, 1, 1), V(0, 0, 0), V(2, 4, 6)},   // inside: unchanged
        {V(0, 4, 6), V(0, 0, 0), V(2, 4, 6)},   // on the corner: unchanged
        {V(5, -1, 3), V(0, -1, 0), V(5, 4, 6)}, // outside on two axes
        {V(-2, 2, 8), V(-2, 0, 0), V(2, 4, 8)},
    };
    for (const EncapsulateCase& c : cases)
    {
        // Encapsulate changes the box in place, so each row needs a new one.
        VuruzEngine_Bounds bounds = MakeBounds(V(1, 2, 3), V(2, 4, 6));
        Bounds_Encapsulate(&bounds, c.point);
        const VuruzEngine_Vector3 min = Bounds_get_min(&bounds);
        const VuruzEngine_Vector3 max = Bounds_get_max(&bounds);
        ExpectVector(min, c.min.x, c.min.y, c.min.z);
        ExpectVector(max, c.max.x, c.max.y, c.max.z);
    }
}

// == goes through the tolerant vector ==; Equals is exact and pairs with the hash.
TEST(Bounds, ToleranceOnlyInTheOperator)
{
    VuruzEngine_Bounds bounds = MakeBounds(V(1, 2, 3), V(2, 4, 6));
    VuruzEngine_Bounds nudged = bounds;
    // Near 1 a float can still hold a step of 1e-6, so the value really changes, yet it stays
    // within the operator's tolerance. The 0.01 used further down does not.
    nudged.m_Extent.x += 1e-6f;
    EXPECT_TRUE(Bounds_op_Equality(bounds, nudged));
    EXPECT_FALSE(Bounds_op_Inequality(bounds, nudged));
    EXPECT_FALSE(Bounds_Equals(&bounds, nudged));
    VuruzEngine_Bounds moved = bounds;
    moved.m_Center.y += 0.01f;
    EXPECT_FALSE(Bounds_op_Equality(bounds, moved));
    EXPECT_TRUE(Bounds_op_Inequality(bounds, moved));

    // 0.0f and -0.0f compare equal but have different bits. Equal bounds must have equal hashes,
    // so the hash may not depend on the sign of a zero.
    VuruzEngine_Bounds zero = MakeBounds(V(0, 0, 0), V(1, 1, 1));
    VuruzEngine_Bounds negativeZero = MakeBounds(V(-0.0f, 0, -0.0f), V(1, 1, 1));
    EXPECT_TRUE(Bounds_Equals(&zero, negativeZero));
    EXPECT_EQ(Bounds_GetHashCode(&zero), Bounds_GetHashCode(&negativeZero));
    // Centre and extents are mixed differently, so exchanging them changes the hash.
    VuruzEngine_Bounds wide = MakeBounds(V(1, 2, 3), V(8, 8, 8));
    // The fields are set directly because the constructor would halve the second vector. wide has
    // centre (1, 2, 3) and extents (4, 4, 4), so the exchange gives different contents.
    VuruzEngine_Bounds exchanged;
    exchanged.m_Center = wide.m_Extent;
    exchanged.m_Extent = wide.m_Center;
    EXPECT_NE(Bounds_GetHashCode(&wide), Bounds_GetHashCode(&exchanged));
}

TEST(Bounds, BoxedBoundsComparesAndFormatsThroughItsClass)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Bounds bounds = MakeBounds(V(1, 2, 3), V(2, 4, 6));
    ScriptingObject* boxed = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Bounds), &bounds);
    // A box of another class: it holds the same centre, but Equals must refuse it for its class,
    // just as it refuses null.
    ScriptingObject* boxedCentre = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Vector3), &bounds.m_Center);
    EXPECT_TRUE(Bounds_Equals(&bounds, boxed));
    EXPECT_FALSE(Bounds_Equals(&bounds, boxedCentre));
    EXPECT_FALSE(Bounds_Equals(&bounds, nullptr));
    // The virtual call goes through the class of the boxed object, so it shows that the class
    // leads to the same hash as the direct call.
    EXPECT_EQ(VirtualGetHashCode(boxed), Bounds_GetHashCode(&bounds));
    // The two vectors format as vectors do.
    const std::string expected = "Center: " + scripting_string_to_utf8(Vector3_ToString(&bounds.m_Center)) +
                                 ", Extents: " + scripting_string_to_utf8(Vector3_ToString(&bounds.m_Extent));
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(boxed)), expected);
}
} // namespace
