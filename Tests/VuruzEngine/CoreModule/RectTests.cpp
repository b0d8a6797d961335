/*
 * Checks the Rect functions against tables of literal values: containment, overlap, edge setters,
 * derived corners, equality with hashing, and the boxed form. Rects and points are built through
 * the real constructors, and ExpectRect compares the stored fields one by one. The inputs are
 * small numbers whose sums and differences come out exact in float, so no tolerance is needed.
 * Most calls work directly on stack values; the boxed test alone asks for the scripting runtime,
 * and does so before it touches a class record.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector4.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();

VuruzEngine_Rect MakeRect(float x, float y, float width, float height)
{
    VuruzEngine_Rect rect;
    Rect_ctor(&rect, x, y, width, height);
    return rect;
}

VuruzEngine_Vector2 Point(float x, float y)
{
    VuruzEngine_Vector2 point;
    Vector2_ctor(&point, x, y);
    return point;
}

// Compares exactly, so it fails for a NaN field even when NaN is expected, and it takes -0 and 0
// as the same.
void ExpectRect(const VuruzEngine_Rect& actual, float x, float y, float width, float height)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.width, width);
    EXPECT_EQ(actual.height, height);
}

struct ContainsCase
{
    VuruzEngine_Rect rect;
    float px;
    float py;
    bool expected;
};

// Half-open on both axes; a rectangle with a negative size contains nothing.
TEST(Rect, ContainsIncludesTheMinimumEdgesOnly)
{
    // From x 0 with width 10, the accepted x run from 0 up to but not including 10: 0 and 9.999
    // pass, 10 and -0.001 fail. The last row moves the origin: x from -5 to -2 and y from 2 to 3
    // holds (-4, 2.5).
    const ContainsCase cases[] = {
        {MakeRect(0, 0, 10, 10), 10, 10, false},   {MakeRect(0, 0, 10, 10), 0, 0, true},
        {MakeRect(0, 0, 10, 10), 9.999f, 5, true}, {MakeRect(0, 0, 10, 10), 10, 5, false},
        {MakeRect(0, 0, 10, 10), 5, 10, false},    {MakeRect(0, 0, 10, 10), -0.001f, 5, false},
        {MakeRect(0, 0, 10, 10), 5, -0.001f, false}, {MakeRect(0, 0, -10, -10), -5, -5, false},
        {MakeRect(0, 0, -10, -10), 0, 0, false},   {MakeRect(0, 0, 0, 0), 0, 0, false},
        {MakeRect(-5, 2, 3, 1), -4, 2.5f, true},
    };
    // Each row is copied, which gives a non-const rect to point at and leaves the table as
    // written.
    for (ContainsCase c : cases)
    {
        EXPECT_EQ(Rect_Contains(&c.rect, Point(c.px, c.py)), c.expected) << c.px << ", " << c.py;
        VuruzEngine_Vector3 deep;
        Vector3_ctor(&deep, c.px, c.py, 1000.0f);
        // A z of 1000 is far from the rectangle's plane, so this overload agrees with the Vector2
        // one only if it ignores z.
        EXPECT_EQ(Rect_Contains(&c.rect, deep), c.expected) << c.px << ", " << c.py << " with z";
    }
}

struct OverlapCase
{
    VuruzEngine_Rect a;
    VuruzEngine_Rect b;
    // The answer without reordering; overlapsInverse is the answer when negative sizes are ordered
    // first.
    bool overlaps;
    bool overlapsInverse;
};

TEST(Rect, OverlapsIsStrictAndReordersOnlyWhenAsked)
{
    // In the first row the left rectangle runs from 0 to -10, so no strict comparison can place
    // -5..-4 inside it. Ordered, it is (-10, -10, 10, 10) and covers that span.
    const OverlapCase cases[] = {
        {MakeRect(0, 0, -10, -10), MakeRect(-5, -5, 1, 1), false, true},
        {MakeRect(0, 0, 10, 10), MakeRect(10, 0, 5, 5), false, false},  // touching on the right
        {MakeRect(0, 0, 10, 10), MakeRect(0, 10, 5, 5), false, false},  // touching on the top
        {MakeRect(0, 0, 10, 10), MakeRect(-5, -5, 5, 5), false, false}, // touching at a corner
        {MakeRect(0, 0, 10, 10), MakeRect(5, 5, 10, 10), true, true},
        {MakeRect(0, 0, 10, 10), MakeRect(2, 2, 1, 1), true, true},
        {MakeRect(0, 0, 10, 10), MakeRect(20, 0, -15, 5), false, true}, // (5, 0, 15, 5) once ordered
        {MakeRect(0, 0, 10, 10), MakeRect(11, 0, 5, 5), false, false},
    };
    for (OverlapCase c : cases)
    {
        EXPECT_EQ(Rect_Overlaps(&c.a, c.b), c.overlaps);
        // Overlap has to be symmetric, so the pair is also asked the other way round. The form
        // without a flag must match an explicit false.
        EXPECT_EQ(Rect_Overlaps(&c.b, c.a), c.overlaps);
        EXPECT_EQ(Rect_Overlaps(&c.a, c.b, false), c.overlaps);
        EXPECT_EQ(Rect_Overlaps(&c.a, c.b, true), c.overlapsInverse);
        EXPECT_EQ(Rect_Overlaps(&c.b, c.a, true), c.overlapsInverse);
    }
    // Reordering works on copies.
    VuruzEngine_Rect inverted = MakeRect(0, 0, -10, -10);
    Rect_Overlaps(&inverted, MakeRect(-5, -5, 1, 1), true);
    ExpectRect(inverted, 0, 0, -10, -10);
}

TEST(Rect, EdgeSettersKeepTheOppositeEdge)
{
    // The steps build on each other, so their order matters. Setting xMin to 2 shrinks the width
    // to 10 - 2 = 8 and leaves xMax at 10; setting xMax to 4 keeps x and gives a width of 4 - 2 =
    // 2.
    VuruzEngine_Rect rect = MakeRect(0, 0, 10, 5);
    Rect_set_xMin(&rect, 2);
    ExpectRect(rect, 2, 0, 8, 5);
    Rect_set_yMin(&rect, 1);
    ExpectRect(rect, 2, 1, 8, 4);
    Rect_set_xMax(&rect, 4);
    ExpectRect(rect, 2, 1, 2, 4);
    Rect_set_yMax(&rect, 3);
    ExpectRect(rect, 2, 1, 2, 2);
    // Setting x moves the rectangle instead.
    Rect_set_x(&rect, 7);
    ExpectRect(rect, 7, 1, 2, 2);
    EXPECT_EQ(Rect_get_xMax(&rect), 9);
    // A minimum past the maximum is neither clamped nor swapped: with xMax at 9 the width becomes
    // 9 - 12 = -3.
    Rect_set_xMin(&rect, 12);
    ExpectRect(rect, 12, 1, -3, 2);
}

TEST(Rect, DerivedCornersAndOrdering)
{
    VuruzEngine_Rect rect = MakeRect(1, 2, 4, 6);
    // The center is the position plus half the size: 1 + 4 / 2 = 3 and 2 + 6 / 2 = 5.
    const VuruzEngine_Vector2 center = Rect_get_center(&rect);
    EXPECT_EQ(center.x, 3);
    EXPECT_EQ(center.y, 5);
    const VuruzEngine_Vector2 max = Rect_get_max(&rect);
    EXPECT_EQ(max.x, 5);
    EXPECT_EQ(max.y, 8);
    const VuruzEngine_Vector2 size = Rect_get_size(&rect);
    EXPECT_EQ(size.x, 4);
    EXPECT_EQ(size.y, 6);
    const VuruzEngine_Vector2 min = Rect_get_min(&rect);
    EXPECT_EQ(min.x, 1);
    EXPECT_EQ(min.y, 2);
    ExpectRect(Rect_FromMinMax(1, 2, 5, 8), 1, 2, 4, 6);
    // A negative size moves the corner and flips its sign: x 5 with width -3 becomes x 2 with
    // width 3. The row after it shows that each axis is ordered on its own.
    ExpectRect(Rect_OrderCorners(MakeRect(5, 5, -3, -4)), 2, 1, 3, 4);
    ExpectRect(Rect_OrderCorners(MakeRect(5, 5, 3, -4)), 5, 1, 3, 4);
    VuruzEngine_Rect fromVectors;
    Rect_ctor(&fromVectors, Point(1, 2), Point(3, 4));
    ExpectRect(fromVectors, 1, 2, 3, 4);
}

struct EqualityCase
{
    VuruzEngine_Rect a;
    VuruzEngine_Rect b;
    bool equalOperator;
    bool equals;
};

// == is exact, without the vectors' tolerance; Equals takes NaN as equal to itself; equal values hash alike.
TEST(Rect, EqualityOperatorIsExactAndEqualsPairsWithTheHash)
{
    // 1.0000001f rounds to the float just above 1, so even a tiny tolerance would fail that row.
    // -0 and 0 have different bits but compare equal, so their hashes must agree as well.
    const EqualityCase cases[] = {
        {MakeRect(0, 0, 1, 1), MakeRect(0, 0, 1, 1), true, true},
        {MakeRect(0, 0, 1, 1), MakeRect(0, 0, 1, 1.0000001f), false, false},
        {MakeRect(kNaN, 0, 1, 1), MakeRect(kNaN, 0, 1, 1), false, true},
        {MakeRect(-0.0f, 0, 1, 1), MakeRect(0.0f, 0, 1, 1), true, true},
        {MakeRect(1, 2, 3, 4), MakeRect(3, 2, 1, 4), false, false},
        {MakeRect(1, 2, 3, 4), MakeRect(1, 4, 3, 2), false, false},
    };
    for (EqualityCase c : cases)
    {
        EXPECT_EQ(Rect_op_Equality(c.a, c.b), c.equalOperator);
        EXPECT_EQ(Rect_op_Inequality(c.a, c.b), !c.equalOperator);
        EXPECT_EQ(Rect_Equals(&c.a, c.b), c.equals);
        // Unequal values are allowed to collide, so the hash is compared for equal pairs alone.
        if (c.equals)
        {
            EXPECT_EQ(Rect_GetHashCode(&c.a), Rect_GetHashCode(&c.b));
        }
    }
    // Each component has its own shift, so swapping two of them changes the hash.
    VuruzEngine_Rect rect = MakeRect(1, 2, 3, 4);
    VuruzEngine_Rect swappedX = MakeRect(3, 2, 1, 4);
    VuruzEngine_Rect swappedY = MakeRect(1, 4, 3, 2);
    EXPECT_NE(Rect_GetHashCode(&rect), Rect_GetHashCode(&swappedX));
    EXPECT_NE(Rect_GetHashCode(&rect), Rect_GetHashCode(&swappedY));
}

TEST(Rect, BoxedRectComparesAndFormatsThroughItsClass)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Rect rect = MakeRect(1, 2.5f, 3, 4);
    ScriptingObject* boxed = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Rect), &rect);
    VuruzEngine_Rect same = rect;
    ScriptingObject* boxedSame = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Rect), &same);
    // The same four floats in another class: a comparison of the raw values would say equal, so
    // the false below has to come from the type.
    VuruzEngine_Vector4 fourFloats;
    Vector4_ctor(&fourFloats, 1, 2.5f, 3, 4);
    ScriptingObject* boxedVector = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Vector4), &fourFloats);

    EXPECT_TRUE(Rect_Equals(&rect, boxedSame));
    EXPECT_FALSE(Rect_Equals(&rect, boxedVector));
    EXPECT_FALSE(Rect_Equals(&rect, nullptr));
    EXPECT_TRUE(VirtualEquals(boxed, boxedSame));
    // These calls get just the boxed object, so they have to reach Rect's own methods through its
    // class.
    EXPECT_EQ(VirtualGetHashCode(boxed), Rect_GetHashCode(&rect));
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(boxed)), "(x:1.00, y:2.50, width:3.00, height:4.00)");
}
} // namespace
