/*
 * Checks the ray and plane value types: how their constructors normalise what they are given, what
 * a raycast returns and writes, and how boxed values turn into text. The small helpers build
 * inputs through the same constructors under test and compare results component by component. The
 * two constructor tests work on plain structs, while the raycast and text tests first bring up the
 * core module runtime.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Plane.h"
#include "VuruzEngine/CoreModule/Ray.h"

namespace
{
VuruzEngine_Vector3 V(float x, float y, float z)
{
    VuruzEngine_Vector3 vector;
    Vector3_ctor(&vector, x, y, z);
    return vector;
}

VuruzEngine_Ray MakeRay(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction)
{
    VuruzEngine_Ray ray;
    Ray_ctor(&ray, origin, direction);
    return ray;
}

// Compares exactly, so the inputs are chosen to give results a float can hold, such as (0, 0, 5)
// becoming (0, 0, 1).
void ExpectVector(const VuruzEngine_Vector3& actual, float x, float y, float z)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

TEST(Ray, StoresTheDirectionNormalised)
{
    VuruzEngine_Ray ray = MakeRay(V(1, 2, 3), V(0, 0, 5));
    ExpectVector(Ray_get_origin(&ray), 1, 2, 3);
    ExpectVector(Ray_get_direction(&ray), 0, 0, 1);
    // The distance is measured along the unit direction: 3 + 4 * 1 = 7, where the direction as
    // passed in would give 3 + 4 * 5 = 23.
    ExpectVector(Ray_GetPoint(&ray, 4), 1, 2, 7);
    // A negative distance is not clamped and leads behind the origin: 3 - 1 = 2.
    ExpectVector(Ray_GetPoint(&ray, -1), 1, 2, 2);
    // Below the normalisation cut-off the direction becomes zero; just above it is a unit vector.
    VuruzEngine_Ray tiny = MakeRay(V(0, 0, 0), V(1e-6f, 0, 0));
    ExpectVector(Ray_get_direction(&tiny), 0, 0, 0);
    VuruzEngine_Ray small = MakeRay(V(0, 0, 0), V(2e-5f, 0, 0));
    ExpectVector(Ray_get_direction(&small), 1, 0, 0);
}

TEST(Plane, NormalisesItsNormalAndOffsetsThroughThePoint)
{
    VuruzEngine_Plane plane;
    Plane_ctor(&plane, V(0, 2, 0), V(5, 3, -1));
    ExpectVector(Plane_get_normal(&plane), 0, 1, 0);
    // The distance is minus the dot product of the unit normal and the point: -(0 * 5 + 1 * 3 + 0
    // * -1) = -3. With the normal still of length 2 it would be -6.
    EXPECT_EQ(Plane_get_distance(&plane), -3);
    VuruzEngine_Plane degenerate;
    Plane_ctor(&degenerate, V(1e-6f, 0, 0), V(4, 4, 4));
    ExpectVector(Plane_get_normal(&degenerate), 0, 0, 0);
    // A zero normal makes the dot product zero whatever the point is.
    EXPECT_EQ(Plane_get_distance(&degenerate), 0);
}

struct RaycastCase
{
    VuruzEngine_Vector3 origin;
    VuruzEngine_Vector3 direction;
    bool hit;
    // Expected in misses too, since the raycast writes the distance whether or not it reports a
    // hit.
    float enter;
};

// The plane y = 3, facing up.
TEST(Plane, RaycastReportsTheSignedDistanceAlongTheRay)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Plane plane;
    Plane_ctor(&plane, V(0, 1, 0), V(0, 3, 0));
    const RaycastCase cases[] = {
        {V(0, 0, 0), V(0, 1, 0), true, 3},    // towards the plane
        {V(0, 5, 0), V(0, -1, 0), true, 2},   // from the other side
        {V(0, 0, 0), V(0, -1, 0), false, -3}, // plane behind: the distance is still written
        {V(0, 3, 0), V(1, 0, 0), false, 0},   // lying in the plane
        {V(0, 1, 0), V(0, 0, 1), false, 0},   // parallel, off the plane
        {V(2, 3, 7), V(0, 1, 0), false, 0},   // starting on the plane
        {V(0, 0, 0), V(0, 1e-7f, 1), true, 3e7f}, // nearly parallel yet not approximately
    };
    for (const RaycastCase& c : cases)
    {
        // No case expects this value, so a raycast that left the distance unwritten would fail
        // even where a miss is expected.
        float enter = 12345.0f;
        EXPECT_EQ(Plane_Raycast(&plane, MakeRay(c.origin, c.direction), enter), c.hit) << c.origin.y << " " << c.direction.y;
        // Allows for rounding, because 3 / 1e-7 in the last case has no exact float result.
        EXPECT_FLOAT_EQ(enter, c.enter) << c.origin.y << " " << c.direction.y;
    }
}

TEST(PlaneRay, BoxedValuesFormatThroughTheirClasses)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Plane plane;
    Plane_ctor(&plane, V(0, 1, 0), V(0, 3, 0));
    ScriptingObject* boxedPlane = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Plane), &plane);
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(boxedPlane)), "(normal:(0.0, 1.0, 0.0), distance:-3.0)");

    VuruzEngine_Ray ray = MakeRay(V(1, 2, 3), V(0, 0, 5));
    ScriptingObject* boxedRay = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Ray), &ray);
    // Built from the stored members, so the expected direction is the normalised (0, 0, 1) and not
    // the (0, 0, 5) passed in.
    const std::string expected = "Origin: " + scripting_string_to_utf8(Vector3_ToString(&ray.m_Origin)) +
                                 ", Dir: " + scripting_string_to_utf8(Vector3_ToString(&ray.m_Direction));
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(boxedRay)), expected);
}
} // namespace
