#pragma once
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"

class PhysicsScene2D;

// Which fixture pairs of a scene may touch: enabled colliders, a dynamic body or a kinematic one that
// asks for full contacts (or a trigger), colliding layers and no ignored pair. Reads only.
class WorldContactFilter2D : public p2ContactFilter
{
public:
    explicit WorldContactFilter2D(const PhysicsScene2D& scene) : m_Scene(scene) {}
    bool ShouldCollide(p2Fixture* fixtureA, p2Fixture* fixtureB) override;

private:
    const PhysicsScene2D& m_Scene;
};
