// The particle system's side of the manager: collisions, inside tests and the forces of hits.
#include "Modules/Physics2D/FindParticleCollisions.h"
#include "Runtime/BaseClasses/ParticleCollision2D.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Shape.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/ParticleCollisionForces.h"

// The lookup by handle comes first, then the work goes to a query object built for this one call.
// The leading :: is needed because this method has the same name as the query class and would hide
// it. Of the four dt values only dt[0] is read here.
void PhysicsManager2D::FindParticleCollisions(int32_t handle, const float dt[4],
                                              const dynamic_array<ParticleBlock2D>& blocks, int particleCount,
                                              const ParticleCollisionSettings2D& settings,
                                              dynamic_array<ParticleCollisionEvent2D>& events,
                                              dynamic_array<ParticleForce2D>& forces)
{
    PhysicsScene2D* scene = GetPhysicsScene(handle);
    // IsEmpty() is true for a scene without a world, so past this test there is a world to query.
    // On this early return both output arrays stay as the caller passed them.
    if (scene == nullptr || scene->IsEmpty())
        return;
    ::FindParticleCollisions query(particleCount, settings);
    query.Run(scene->GetWorld(), dt[0], blocks.data(), blocks.size(), &events, &forces);
}

namespace
{
// True when the point lies in the fixture's shape or the straight path from point to second meets
// it. The body's transform places the shape in the world, so both points are world positions.
bool Touches(const p2Fixture* fixture, const p2Vec2& point, const p2Vec2& second)
{
    const p2Shape* shape = fixture->GetShape();
    const p2Transform& xf = fixture->GetBody()->GetTransform();
    if (shape->TestPoint(xf, point))
        return true;
    // A particle that did not move is covered by the point test alone.
    if (point == second)
        return false;
    p2RayCastInput input;
    input.p1 = point;
    input.p2 = second;
    // With a fraction of at most 1 the ray ends at second, so a shape beyond the particle's end
    // position does not count.
    input.maxFraction = 1.0f;
    p2RayCastOutput output;
    return shape->RayCast(&output, input, xf, 0);
}
}

// Tests four particles per block and writes 1 into the result of each one that touches a
// non-trigger collider. Nothing here writes 0: a result that arrives as 1 stays 1 and is not
// tested again, and the others keep the value they came with.
void PhysicsManager2D::TestParticlesInsideColliders(dynamic_array<ParticleInsideBlock2D>& blocks,
                                                    Collider2D* const* colliders, int colliderCount)
{
    for (ParticleInsideBlock2D& block : blocks)
    {
        const ParticleBlock2D& particles = block.particles;
        for (int i = 0; i < 4; ++i)
        {
            const p2Vec2 point(particles.startX[i], particles.startY[i]);
            const p2Vec2 second(particles.endX[i], particles.endY[i]);
            // The result in the loop condition ends the collider loop after a hit, because the
            // break below leaves only the fixture loop.
            for (int c = 0; c < colliderCount && block.result[i] != 1; ++c)
            {
                const Collider2D* collider = colliders[c];
                if (collider == nullptr || collider->GetIsTrigger())
                    continue;
                for (const p2Fixture* fixture : collider->GetFixtures())
                {
                    if (Touches(fixture, point, second))
                    {
                        block.result[i] = 1;
                        break;
                    }
                }
            }
        }
    }
}

// Adds each push to the body's accumulated force and torque, so several pushes on one body sum up.
// Entries without a rigidbody, without a solver body or with a body that is not dynamic are passed
// over.
void PhysicsManager2D::ApplyParticleForces(const dynamic_array<ParticleForce2D>& forces)
{
    for (const ParticleForce2D& push : forces)
    {
        p2Body* body = push.rigidbody != nullptr ? push.rigidbody->GetBody() : nullptr;
        if (body == nullptr || body->GetType() != p2_dynamicBody)
            continue;
        if (!body->IsAwake())
            body->Wake();
        const p2Vec2 force(push.force.x, push.force.y);
        const p2Vec2 point(push.point.x, push.point.y);
        body->m_force += force;
        // The torque is the lever arm from the centre of mass crossed with the force. A force of
        // (0, 10) applied 2 units to the right of the centre adds 2 * 10 - 0 * 0 = 20.
        body->m_torque += p2Cross(point - body->GetWorldCenter(), force);
    }
}

// Turns instance IDs into body pointers and hands the list to ApplyParticleForces() through the
// physics interface. The list can end up shorter than count, and two entries for one body both
// stay in it.
void PhysicsManager2D::ApplyParticleCollisionForces(const ParticleCollisionForce* forces, size_t count)
{
    IPhysics2D* physics = GetIPhysics2D();
    if (physics == nullptr || count == 0)
        return;
    dynamic_array<ParticleForce2D> pushes(kMemTempAlloc);
    pushes.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        // A body destroyed since its particles hit it is left out, and so is an object that is no body.
        Rigidbody2D* body = PPtrResolveTyped<Rigidbody2D>(forces[i].bodyInstanceID, false);
        if (body != nullptr)
            pushes.push_back(ParticleForce2D{forces[i].force, forces[i].position, body});
    }
    physics->ApplyParticleForces(pushes);
}

Vector2f PhysicsManager2D::GetRigidbodyVelocity(Rigidbody2D* rigidbody)
{
    // A null body reads as standing still.
    return rigidbody != nullptr ? rigidbody->GetVelocity() : Vector2f(0.0f, 0.0f);
}

bool PhysicsManager2D::IsRigidbodyKinematic(Rigidbody2D* rigidbody)
{
    // Null gives false, the same answer as for a body that is not kinematic.
    return rigidbody != nullptr && rigidbody->GetBodyType() == kBodyKinematic;
}
