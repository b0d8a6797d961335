#pragma once
#include "Modules/Physics2D/ContactFilter.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"
#include "Runtime/Utilities/DynamicArray.h"

class Collider2D;
class PhysicsScene2D;

// One ray through a scene: every fixture along the whole ray, one hit per collider (its nearest).
class Raycast2DQuery : public p2RayCastCallback
{
public:
    Raycast2DQuery(PhysicsScene2D* scene, const ContactFilter& filter, const Collider2D* ignored,
                   const Vector2f& start, const Vector2f& end, dynamic_array<RaycastHit2D>& results);
    float ReportFixture(p2Fixture* fixture, const p2Vec2& point, const p2Vec2& normal, float fraction) override;
    // Hits sorted by fraction; colliders holding the start come first when asked or set globally.
    int Run(bool startInColliders);

private:
    PhysicsScene2D* m_Scene;
    ContactFilter m_Filter;
    const Collider2D* m_Ignored;
    Vector2f m_Start;
    Vector2f m_End;
    dynamic_array<RaycastHit2D>& m_Results;
};
