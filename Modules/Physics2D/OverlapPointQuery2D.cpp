/*
 * Collects the colliders at a point: Run asks the world for fixtures around a zero-size box at the
 * point, and ReportFixture filters each one and tests its exact shape before adding the collider.
 * Results go into the caller's array, which Run then sorts by depth.
 */
#include "Modules/Physics2D/OverlapPointQuery2D.h"
#include <algorithm>
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/QueryFilterTests2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Shape.h"

OverlapPointQuery2D::OverlapPointQuery2D(PhysicsScene2D* scene, const ContactFilter& filter,
                                         const Collider2D* ignored, const Vector2f& point,
                                         dynamic_array<Collider2D*>& results)
    : m_Scene(scene), m_Filter(filter), m_Ignored(ignored), m_IgnoredBody(nullptr), m_Point(point), m_Results(results)
{
    m_Filter.Normalize();
}

bool OverlapPointQuery2D::ReportFixture(p2Fixture* fixture)
{
    Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData());
    if (collider == nullptr || collider == m_Ignored || fixture->GetBody() == m_IgnoredBody)
        return true;
    if (!PassesTriggerLayerAndDepth2D(m_Filter, *fixture, *collider))
        return true;
    // A collider with several fixtures is listed once; if its first fixture misses the point, the
    // next is still tested.
    if (std::find(m_Results.begin(), m_Results.end(), collider) != m_Results.end())
        return true;
    if (fixture->GetShape()->TestPoint(fixture->GetBody()->m_xf, p2Vec2(m_Point.x, m_Point.y)))
        m_Results.push_back(collider);
    // True keeps the query going, so a hit does not end the search.
    return true;
}

int OverlapPointQuery2D::Run()
{
    if (m_Scene == nullptr || m_Scene->IsEmpty())
        return 0;
    p2AABB box;
    box.lowerBound = box.upperBound = p2Vec2(m_Point.x, m_Point.y);
    m_Scene->GetWorld()->QueryAABB(this, box);
    // std::sort is not stable, so colliders of equal depth come out in no fixed order.
    std::sort(m_Results.begin(), m_Results.end(),
              [](const Collider2D* a, const Collider2D* b) { return ColliderDepth2D(*a) < ColliderDepth2D(*b); });
    return static_cast<int>(m_Results.size());
}
