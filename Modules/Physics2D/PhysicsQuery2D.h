/*
 * Declares the static ray and point queries on a 2D scene, which keep no state between calls.
 * Calls with a handle find the scene and forward to those with a scene pointer. Flat queries work
 * in XY, and the ray intersections take a 3D ray and use each collider's depth. Results go to a
 * caller's buffer with a capacity, or to a growing array.
 */
#pragma once
#include <cstdint>
#include "Modules/Physics2D/ContactFilter.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class Collider2D;
class PhysicsScene2D;

// The ray and point queries of a scene. Every query pushes script-made transform changes first and
// gives nothing for a missing or empty scene.
class PhysicsQuery2D
{
public:
    // Returns a zeroed hit on a miss.
    static RaycastHit2D Raycast(int32_t handle, const Vector2f& origin, const Vector2f& direction, float distance,
                                const ContactFilter& filter);
    // Writes at most capacity hits and returns how many were written; entries past that are
    // untouched.
    static int RaycastNonAlloc(int32_t handle, const Vector2f& origin, const Vector2f& direction, float distance,
                               const ContactFilter& filter, RaycastHit2D* hits, int capacity);
    // A capacity of 0 or less or a null buffer gives 0. For an infinite distance the hit's
    // fraction holds units along the ray.
    static int RaycastAll(PhysicsScene2D* scene, const Vector2f& origin, const Vector2f& direction,
                          const ContactFilter& filter, const Collider2D* ignored, bool startInColliders,
                          RaycastHit2D* hits, int capacity, float distance);
    // Takes the end point directly and leaves the sync and the scene check to the caller.
    static int RaycastSegment(PhysicsScene2D* scene, const Vector2f& start, const Vector2f& end,
                              const ContactFilter& filter, const Collider2D* ignored, bool startInColliders,
                              dynamic_array<RaycastHit2D>& results);
    // The scene has to exist; the count comes from the query's own run.
    static int OverlapPoint(PhysicsScene2D* scene, const Vector2f& point, const ContactFilter& filter,
                            const Collider2D* ignored, dynamic_array<Collider2D*>& results);

    // A 3D ray against the colliders at their depths, nearest depth first.
    static RaycastHit2D GetRayIntersection(int32_t handle, const Vector3f& origin, const Vector3f& direction,
                                           float distance, int32_t layerMask);
    // Copies the first intersections in depth order, up to capacity.
    static int GetRayIntersectionInto(PhysicsScene2D* scene, const Vector3f& origin, const Vector3f& direction,
                                      int32_t layerMask, RaycastHit2D* hits, int capacity, float distance);
    // The returned array uses the temporary allocation label, so it is meant to be read soon and
    // not kept.
    static dynamic_array<RaycastHit2D> GetRayIntersectionAll(int32_t handle, const Vector3f& origin,
                                                             const Vector3f& direction, float distance,
                                                             int32_t layerMask);
    // Clears results before anything else and returns its final size.
    static int GetRayIntersectionAllInto(PhysicsScene2D* scene, const Vector3f& origin, const Vector3f& direction,
                                         int32_t layerMask, dynamic_array<RaycastHit2D>& results, float distance);
};
