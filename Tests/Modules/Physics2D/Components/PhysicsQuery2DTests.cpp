/*
 * Checks the 2D ray queries against circles whose positions make the expected hits easy to work
 * out. The tests place circles, query the default scene through handle 0 and read back collider
 * instance IDs, distances, fractions and normals, with 0 as the ID when nothing was hit. Two
 * switches in the fixture's settings, one for starting inside colliders and one for hitting
 * triggers, are changed between queries, and the next query has to follow the new value.
 */
#include <cmath>
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"

namespace
{
class Queries2D : public Physics2DTest
{
protected:
    // The position is three-dimensional: its z value serves as the depth that depth filters and 3D
    // rays test.
    CircleCollider2D& NewCircle(const char* name, const Vector3f& position, float radius = 0.5f)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        AddComponent(gameObject, &TypeRecords::CircleCollider2D, nullptr, nullptr);
        CircleCollider2D& circle = *gameObject.QueryComponent<CircleCollider2D>();
        circle.SetRadius(radius);
        return circle;
    }
};

// The ray starts at x 0.2 inside the first circle, which gives fraction and distance 0 and a
// normal pointing back along the ray. The second circle begins at 5 - 0.5 = 4.5, so its distance
// is 4.3 and its fraction of the 10 unit ray is 0.43.
TEST_F(Queries2D, RayFromInsideAColliderReportsItFirstWithNoDistance)
{
    CircleCollider2D& inside = NewCircle("Piece", Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    CircleCollider2D& ahead = NewCircle("Next", Vector3f(5.0f, 0.0f, 0.0f));
    RaycastHit2D hits[4];
    const int count = PhysicsQuery2D::RaycastNonAlloc(0, Vector2f(0.2f, 0.0f), Vector2f(1.0f, 0.0f), 10.0f,
                                                      ContactFilter::Everything(), hits, 4);
    ASSERT_EQ(2, count);
    EXPECT_EQ(inside.GetInstanceID(), hits[0].collider);
    EXPECT_EQ(0.0f, hits[0].fraction);
    EXPECT_EQ(0.0f, hits[0].distance);
    EXPECT_EQ(-1.0f, hits[0].normal.x);
    EXPECT_EQ(0.0f, hits[0].normal.y);
    EXPECT_EQ(ahead.GetInstanceID(), hits[1].collider);
    EXPECT_NEAR(4.3f, hits[1].distance, 1e-4f);
    EXPECT_NEAR(0.43f, hits[1].fraction, 1e-5f);

    m_Settings->m_QueriesStartInColliders = false;
    const RaycastHit2D first =
        PhysicsQuery2D::Raycast(0, Vector2f(0.2f, 0.0f), Vector2f(1.0f, 0.0f), 10.0f, ContactFilter::Everything());
    EXPECT_EQ(ahead.GetInstanceID(), first.collider);
}

TEST_F(Queries2D, NonAllocKeepsTheNearestHitsThatFit)
{
    int ids[5];
    // Created from the farthest (x 10) to the nearest (x 2), so creation order cannot pass for
    // distance order; ids[0] is the nearest.
    for (int i = 4; i >= 0; --i)
        ids[i] = NewCircle("Bead", Vector3f(2.0f + 2.0f * i, 0.0f, 0.0f)).GetInstanceID();
    RaycastHit2D hits[3];
    const int count = PhysicsQuery2D::RaycastNonAlloc(0, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), INFINITY,
                                                      ContactFilter::Everything(), hits, 3);
    ASSERT_EQ(3, count);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ids[i], hits[i].collider);
        // An endless ray reports distances as its fractions.
        EXPECT_NEAR(hits[i].distance, hits[i].fraction, 1e-2f);
    }
    // No room in the array and an unknown scene handle both give 0 hits.
    EXPECT_EQ(0, PhysicsQuery2D::RaycastNonAlloc(0, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), 10.0f,
                                                 ContactFilter::Everything(), hits, 0));
    EXPECT_EQ(0, PhysicsQuery2D::RaycastNonAlloc(77, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), 10.0f,
                                                 ContactFilter::Everything(), hits, 3));
}

TEST_F(Queries2D, FiltersOnTriggersLayersDepthAndNormalAngle)
{
    CircleCollider2D& circle = NewCircle("Target", Vector3f(3.0f, 0.0f, 2.0f));
    const auto hit = [](const ContactFilter& filter)
    {
        return PhysicsQuery2D::Raycast(0, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), 10.0f, filter).collider != 0;
    };
    ContactFilter filter = ContactFilter::Everything();
    EXPECT_TRUE(hit(filter));
    filter.m_UseDepth = true;
    filter.m_MinDepth = 3.0f;
    // The limits are reversed, yet depth 2 passes: they act as the range 1 to 3. The outside flag
    // then turns the same range into a rejection.
    filter.m_MaxDepth = 1.0f;
    EXPECT_TRUE(hit(filter));
    filter.m_UseOutsideDepth = true;
    EXPECT_FALSE(hit(filter));
    filter = ContactFilter::Everything();
    filter.m_UseLayerMask = true;
    filter.m_LayerMask = 2;
    EXPECT_FALSE(hit(filter));
    // The normal points back along the ray: 180 degrees.
    filter = ContactFilter::Everything();
    filter.m_UseNormalAngle = true;
    filter.m_MinNormalAngle = 350.0f;
    // 350 and 10 act as the range 10 to 350, which holds 180; a range wrapping through 0 would
    // reject it.
    filter.m_MaxNormalAngle = 10.0f;
    EXPECT_TRUE(hit(filter));
    filter.m_UseOutsideNormalAngle = true;
    EXPECT_FALSE(hit(filter));

    circle.SetIsTrigger(true);
    filter = ContactFilter::Everything();
    EXPECT_TRUE(hit(filter));
    m_Settings->m_QueriesHitTriggers = false;
    EXPECT_FALSE(hit(filter));
}

TEST_F(Queries2D, ZeroDirectionFindsOnlyWhatHoldsTheStart)
{
    CircleCollider2D& inside = NewCircle("Piece", Vector3f(0.0f, 0.0f, 0.0f));
    NewCircle("Other", Vector3f(2.0f, 0.0f, 0.0f));
    const RaycastHit2D hit =
        PhysicsQuery2D::Raycast(0, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), 10.0f, ContactFilter::Everything());
    EXPECT_EQ(inside.GetInstanceID(), hit.collider);
    // Without a direction there is nothing for the normal to oppose, so it stays zero.
    EXPECT_EQ(0.0f, hit.normal.x);
    EXPECT_EQ(0.0f, hit.normal.y);
}

// The far circle is created first, so the order comes from depth. From z -10 the near one at 2 is
// 12 away; the far one at 5 is 15 away, which is 0.15 of a 100 unit ray.
TEST_F(Queries2D, ThreeDimensionalRayFindsTheNearestDepthFirst)
{
    CircleCollider2D& far = NewCircle("Far", Vector3f(1.0f, 1.0f, 5.0f), 1.0f);
    CircleCollider2D& near = NewCircle("Near", Vector3f(1.0f, 1.0f, 2.0f), 1.0f);
    const Vector3f origin(1.0f, 1.0f, -10.0f);
    const RaycastHit2D hit = PhysicsQuery2D::GetRayIntersection(0, origin, Vector3f(0.0f, 0.0f, 1.0f), INFINITY, -1);
    EXPECT_EQ(near.GetInstanceID(), hit.collider);
    EXPECT_FLOAT_EQ(12.0f, hit.distance);
    const dynamic_array<RaycastHit2D> all =
        PhysicsQuery2D::GetRayIntersectionAll(0, origin, Vector3f(0.0f, 0.0f, 1.0f), 100.0f, -1);
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(far.GetInstanceID(), all[1].collider);
    EXPECT_FLOAT_EQ(0.15f, all[1].fraction);
    // Parallel to the screen, or pointing away from the colliders: nothing.
    EXPECT_EQ(0, PhysicsQuery2D::GetRayIntersection(0, origin, Vector3f(1.0f, 0.0f, 0.0f), 100.0f, -1).collider);
    EXPECT_EQ(0, PhysicsQuery2D::GetRayIntersection(0, origin, Vector3f(0.0f, 0.0f, -1.0f), 100.0f, -1).collider);
}
} // namespace
