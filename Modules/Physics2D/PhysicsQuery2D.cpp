/*
 * Answers ray and point queries against one 2D physics scene. The handle-based calls look up the
 * scene through the manager and pass on to the versions that take a scene pointer. Flat rays
 * become a segment that Raycast2DQuery runs, and points go to OverlapPointQuery2D. A 3D ray is
 * first flattened to its XY segment to find candidates, and each of these is then tested again at
 * the point where the ray crosses the collider's depth. Results gather in arrays and are cut to
 * the caller's capacity at the end.
 */
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Modules/Physics2D/OverlapPointQuery2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/QueryFilterTests2D.h"
#include "Modules/Physics2D/Raycast2DQuery.h"
#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
// Stands in for an infinite distance, since a segment needs a finite end point.
constexpr float kInfiniteRayLength = 100000.0f;

// Null when there is no manager, which the queries that take their scene from here treat as no
// hits.
PhysicsScene2D* SceneOf(int32_t handle)
{
    PhysicsManager2D* manager = GetPhysicsManager2D();
    return manager != nullptr ? manager->GetPhysicsScene(handle) : nullptr;
}

void AutoSync()
{
    if (PhysicsManager2D* manager = GetPhysicsManager2D())
        manager->AutoSyncTransforms();
}

// A zero vector stays zero instead of dividing by its length, so a ray without direction ends
// where it starts.
Vector2f Normalised(const Vector2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vector2f(v.x / length, v.y / length) : Vector2f(0.0f, 0.0f);
}

Vector3f Normalised(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3f(v.x / length, v.y / length, v.z / length) : Vector3f(0.0f, 0.0f, 0.0f);
}

// All bytes are zero, so a miss carries collider ID 0 and the caller always gets defined values.
RaycastHit2D NoHit()
{
    RaycastHit2D hit;
    std::memset(&hit, 0, sizeof(hit));
    return hit;
}
} // namespace

// A capacity of 1 keeps the first result of the query; with no result the zeroed hit goes back
// unchanged.
RaycastHit2D PhysicsQuery2D::Raycast(int32_t handle, const Vector2f& origin, const Vector2f& direction,
                                     float distance, const ContactFilter& filter)
{
    RaycastHit2D hit = NoHit();
    RaycastAll(SceneOf(handle), origin, direction, filter, nullptr, false, &hit, 1, distance);
    return hit;
}

int PhysicsQuery2D::RaycastNonAlloc(int32_t handle, const Vector2f& origin, const Vector2f& direction,
                                    float distance, const ContactFilter& filter, RaycastHit2D* hits, int capacity)
{
    return RaycastAll(SceneOf(handle), origin, direction, filter, nullptr, false, hits, capacity, distance);
}

// Builds a segment from origin, direction and distance, runs the query into a temporary array and
// copies out what fits. The return value is the number copied, never more than capacity, so a full
// buffer does not tell whether more was found.
int PhysicsQuery2D::RaycastAll(PhysicsScene2D* scene, const Vector2f& origin, const Vector2f& direction,
                               const ContactFilter& filter, const Collider2D* ignored, bool startInColliders,
                               RaycastHit2D* hits, int capacity, float distance)
{
    if (scene == nullptr || scene->IsEmpty() || capacity <= 0 || hits == nullptr)
        return 0;
    // Has to come before the query, so that it sees the transforms scripts have just changed when
    // automatic sync is on.
    AutoSync();
    const Vector2f unit = Normalised(direction);
    const bool infinite = std::isinf(distance) && distance > 0.0f;
    const float length = infinite ? kInfiniteRayLength : distance;
    Vector2f end(origin.x + unit.x * length, origin.y + unit.y * length);
    // A huge or NaN distance can make the end overflow; the ray then falls back to the length used
    // for infinity.
    if (!std::isfinite(end.x - origin.x) || !std::isfinite(end.y - origin.y))
        end = Vector2f(origin.x + unit.x * kInfiniteRayLength, origin.y + unit.y * kInfiniteRayLength);
    dynamic_array<RaycastHit2D> results(kMemTempAlloc);
    Raycast2DQuery query(scene, filter, ignored, origin, end, results);
    const int found = query.Run(startInColliders);
    const int count = std::min(capacity, found);
    for (int i = 0; i < count; ++i)
    {
        hits[i] = results[i];
        // An infinite ray has no length to take a fraction of, so the fraction is scaled to units:
        // 0.0002 of the 100000 long segment becomes 20.
        if (infinite)
            hits[i].fraction *= kInfiniteRayLength;
    }
    return count;
}

// Runs on the scene as it stands: it neither syncs transforms nor checks the scene, so the caller
// does both first, as GetRayIntersectionAllInto() does.
int PhysicsQuery2D::RaycastSegment(PhysicsScene2D* scene, const Vector2f& start, const Vector2f& end,
                                   const ContactFilter& filter, const Collider2D* ignored, bool startInColliders,
                                   dynamic_array<RaycastHit2D>& results)
{
    Raycast2DQuery query(scene, filter, ignored, start, end, results);
    return query.Run(startInColliders);
}

// The scene must not be null here, unlike in the ray queries above.
int PhysicsQuery2D::OverlapPoint(PhysicsScene2D* scene, const Vector2f& point, const ContactFilter& filter,
                                 const Collider2D* ignored, dynamic_array<Collider2D*>& results)
{
    AutoSync();
    OverlapPointQuery2D query(scene, filter, ignored, point, results);
    return query.Run();
}

// Casts the ray's XY shadow as a flat segment, sorts the hits by depth along the ray and keeps
// those whose collider contains the ray's true crossing point. The results array is cleared first,
// also when nothing is found.
int PhysicsQuery2D::GetRayIntersectionAllInto(PhysicsScene2D* scene, const Vector3f& origin,
                                              const Vector3f& direction, int32_t layerMask,
                                              dynamic_array<RaycastHit2D>& results, float distance)
{
    results.clear();
    if (scene == nullptr || scene->IsEmpty())
        return 0;
    const Vector3f d = Normalised(direction);
    const bool infinite = std::isinf(distance) && distance > 0.0f;
    const float length = infinite ? kInfiniteRayLength : distance;
    const float endZ = origin.z + d.z * length;
    // A ray that does not travel in z crosses no depth. A distance of 0 also ends here, which
    // keeps the division by distance further down from being one by zero.
    if (!(std::fabs(origin.z - endZ) > 1e-6f))
        return 0;
    AutoSync();
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    ContactFilter filter = {};
    filter.m_UseTriggers = settings == nullptr || settings->m_QueriesHitTriggers;
    filter.m_UseLayerMask = true;
    filter.m_LayerMask = layerMask;
    filter.m_UseDepth = true;
    // For a ray towards negative z the start is the larger of the two bounds when Normalize() is
    // called.
    filter.m_MinDepth = origin.z;
    filter.m_MaxDepth = endZ;
    filter.Normalize();
    dynamic_array<RaycastHit2D> flat(kMemTempAlloc);
    // A ray straight along z shrinks to a single point here, and a start within a collider's
    // outline may still be a true hit at that collider's depth.
    RaycastSegment(scene, Vector2f(origin.x, origin.y),
                   Vector2f(origin.x + d.x * length, origin.y + d.y * length), filter, nullptr, true, flat);
    const bool forward = endZ > origin.z;
    const auto depthOf = [](const RaycastHit2D& hit)
    {
        const Object* object = InstanceIDToObject(hit.collider);
        return object != nullptr ? ColliderDepth2D(*static_cast<const Collider2D*>(object)) : 0.0f;
    };
    // Orders by the ray's direction: rising depth when it goes up in z, falling when it goes down.
    // Colliders at equal depth come in no fixed order.
    std::sort(flat.begin(), flat.end(), [&](const RaycastHit2D& a, const RaycastHit2D& b)
              { return forward ? depthOf(a) < depthOf(b) : depthOf(a) > depthOf(b); });
    for (RaycastHit2D hit : flat)
    {
        Collider2D* collider = static_cast<Collider2D*>(InstanceIDToObject(hit.collider));
        // A shallow ray can pass the earlier test through its length alone: a d.z of 1e-7 over
        // 100000 units moves 0.01 in z. Its hits are dropped here, before the division by d.z.
        if (collider == nullptr || !(std::fabs(d.z) > 1e-6f))
            continue;
        // Since d has length 1, t is the distance along the ray. From z = -10 with d.z = 0.5, a
        // collider at depth 0 is reached at t = 10 / 0.5 = 20.
        const float t = (ColliderDepth2D(*collider) - origin.z) / d.z;
        // Colliders at the origin's own depth or behind it do not count.
        if (!(t > 0.0f))
            continue;
        const Vector2f p(origin.x + t * d.x, origin.y + t * d.y);
        // The flat segment only shows that the shadow touches the collider somewhere; this tests
        // the spot where the ray is at its depth.
        if (!collider->OverlapPoint(p))
            continue;
        hit.point = p;
        hit.distance = t;
        // With a distance of 40 a hit at t = 20 has fraction 0.5; for an infinite ray the fraction
        // is t itself.
        hit.fraction = infinite ? t : t / distance;
        results.push_back(hit);
    }
    return static_cast<int>(results.size());
}

dynamic_array<RaycastHit2D> PhysicsQuery2D::GetRayIntersectionAll(int32_t handle, const Vector3f& origin,
                                                                  const Vector3f& direction, float distance,
                                                                  int32_t layerMask)
{
    dynamic_array<RaycastHit2D> results(kMemTempAlloc);
    GetRayIntersectionAllInto(SceneOf(handle), origin, direction, layerMask, results, distance);
    return results;
}

// Collects every intersection before cutting the list, so a small buffer receives those first
// along the ray.
int PhysicsQuery2D::GetRayIntersectionInto(PhysicsScene2D* scene, const Vector3f& origin, const Vector3f& direction,
                                           int32_t layerMask, RaycastHit2D* hits, int capacity, float distance)
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    dynamic_array<RaycastHit2D> results(kMemTempAlloc);
    const int found = GetRayIntersectionAllInto(scene, origin, direction, layerMask, results, distance);
    const int count = std::min(capacity, found);
    for (int i = 0; i < count; ++i)
        hits[i] = results[i];
    return count;
}

// One slot of the sorted list is the intersection first met in depth, or a zeroed hit when there
// is none.
RaycastHit2D PhysicsQuery2D::GetRayIntersection(int32_t handle, const Vector3f& origin, const Vector3f& direction,
                                                float distance, int32_t layerMask)
{
    RaycastHit2D hit = NoHit();
    GetRayIntersectionInto(SceneOf(handle), origin, direction, layerMask, &hit, 1, distance);
    return hit;
}
