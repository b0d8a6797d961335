/*
 * Declares a query that hands itself to the physics world as a callback and gathers the matching
 * colliders.
 */
#pragma once
#include "Modules/Physics2D/ContactFilter.h"
#include "Modules/Physics2D/Solver/p2Collision.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"
#include "Runtime/Utilities/DynamicArray.h"

class Collider2D;
class PhysicsScene2D;
class p2Body;

// The colliders whose shapes contain a point, ordered by depth.
class OverlapPointQuery2D : public p2QueryCallback
{
public:
    OverlapPointQuery2D(PhysicsScene2D* scene, const ContactFilter& filter, const Collider2D* ignored,
                        const Vector2f& point, dynamic_array<Collider2D*>& results);
    bool ReportFixture(p2Fixture* fixture) override;
    int Run();

private:
    PhysicsScene2D* m_Scene;
    ContactFilter m_Filter;
    const Collider2D* m_Ignored;
    const p2Body* m_IgnoredBody;
    Vector2f m_Point;
    // A reference to the caller's array, which must outlive this object. The filter, in contrast,
    // is a copy.
    dynamic_array<Collider2D*>& m_Results;
};
