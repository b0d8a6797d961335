/*
 * Collects the colliders along a ray in two passes that share the caller's result array. Run first
 * adds the colliders that hold the start point, then casts the ray through the solver world, which
 * calls ReportFixture back for the fixtures it meets, and finally sorts. Results are appended
 * without clearing, so hits already in the array take part in the duplicate search, the sort and
 * the returned count.
 */
#include "Modules/Physics2D/Raycast2DQuery.h"
#include <algorithm>
#include <cmath>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/QueryFilterTests2D.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"

namespace
{
constexpr float kMaxAngle = 359.9999084472656f;
}

Raycast2DQuery::Raycast2DQuery(PhysicsScene2D* scene, const ContactFilter& filter, const Collider2D* ignored,
                               const Vector2f& start, const Vector2f& end, dynamic_array<RaycastHit2D>& results)
    : m_Scene(scene), m_Filter(filter), m_Ignored(ignored), m_Start(start), m_End(end), m_Results(results)
{
    m_Filter.Normalize();
}

// By the Box2D ray callback convention, -1 skips the fixture and 1 goes on with the ray at full
// length. No path shortens the ray, so colliders behind the nearest one are reported too.
float Raycast2DQuery::ReportFixture(p2Fixture* fixture, const p2Vec2& point, const p2Vec2& normal, float fraction)
{
    const Collider2D* collider = static_cast<const Collider2D*>(fixture->GetUserData());
    if (collider == nullptr)
        return -1.0f;
    if (fixture->IsSensor() && !PassesTriggerLayerAndDepth2D(m_Filter, *fixture, *collider))
        return -1.0f;
    if (collider == m_Ignored)
        return 1.0f;
    if (!PassesTriggerLayerAndDepth2D(m_Filter, *fixture, *collider))
        return -1.0f;
    if (m_Filter.m_UseNormalAngle)
    {
        float angle = std::atan2(normal.y, normal.x) * 57.29578f;
        // Folds the -180 to 180 range of atan2 into non-negative angles: a normal of (0, -1) gives
        // -90, which becomes about 270.
        angle = angle - kMaxAngle * std::floor(angle / kMaxAngle);
        const bool outside = angle < m_Filter.m_MinNormalAngle || angle > m_Filter.m_MaxNormalAngle;
        if (outside != m_Filter.m_UseOutsideNormalAngle)
            return -1.0f;
    }
    RaycastHit2D hit;
    hit.centroid = hit.point = Vector2f(point.x, point.y);
    hit.normal = Vector2f(normal.x, normal.y);
    hit.fraction = fraction;
    const float dx = point.x - m_Start.x;
    const float dy = point.y - m_Start.y;
    hit.distance = fraction > 0.0f ? std::sqrt(dx * dx + dy * dy) : 0.0f;
    hit.collider = collider->GetInstanceID();
    // A collider may have several fixtures, and they need not arrive in order of distance, so the
    // smaller fraction wins. A hit from the start-point pass has fraction 0 and therefore stays.
    for (RaycastHit2D& existing : m_Results)
        if (existing.collider == hit.collider)
        {
            if (hit.fraction < existing.fraction)
                existing = hit;
            return 1.0f;
        }
    m_Results.push_back(hit);
    return 1.0f;
}

int Raycast2DQuery::Run(bool startInColliders)
{
    if (m_Scene == nullptr || m_Scene->IsEmpty())
        return 0;
    const float rx = m_End.x - m_Start.x;
    const float ry = m_End.y - m_Start.y;
    const float lengthSquared = rx * rx + ry * ry;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (startInColliders || settings == nullptr || settings->m_QueriesStartInColliders)
    {
        dynamic_array<Collider2D*> inside(kMemTempAlloc);
        PhysicsQuery2D::OverlapPoint(m_Scene, m_Start, m_Filter, m_Ignored, inside);
        Vector2f back(0.0f, 0.0f);
        // A ray this short has no usable direction: the normal stays zero, and the same limit
        // skips the cast below.
        if (lengthSquared > 1.4210855e-14f)
        {
            const float length = std::sqrt(lengthSquared);
            back = Vector2f(-rx / length, -ry / length);
        }
        for (Collider2D* collider : inside)
        {
            RaycastHit2D hit;
            hit.centroid = hit.point = m_Start;
            // There is no surface point at the start, so the normal points back along the ray:
            // (-1, 0) for a ray towards +x.
            hit.normal = back;
            hit.distance = 0.0f;
            hit.fraction = 0.0f;
            hit.collider = collider->GetInstanceID();
            m_Results.push_back(hit);
        }
    }
    if (lengthSquared > 1.4210855e-14f)
    {
        m_Scene->GetWorld()->RayCast(this, p2Vec2(m_Start.x, m_Start.y), p2Vec2(m_End.x, m_End.y));
        // Hits with equal fractions may end up in either order, as std::sort is not stable.
        std::sort(m_Results.begin(), m_Results.end(),
                  [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    }
    return static_cast<int>(m_Results.size());
}
