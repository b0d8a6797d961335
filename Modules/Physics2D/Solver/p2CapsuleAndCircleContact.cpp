/*
 * Collides a capsule, as fixture A, with a circle, as fixture B, by handing the capsule's core
 * segment and radius to the edge and circle routine.
 */
#include "Modules/Physics2D/Solver/p2CapsuleAndCircleContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"

// Blocks are allocated by one shared size, so a data member added to this class would break that
// and stops the build here.
static_assert(sizeof(p2CapsuleAndCircleContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2CapsuleAndCircleContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexA;
    (void)indexB;
    // Both shapes have a single child, so the indices are stored as 0 whatever was passed.
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2CapsuleAndCircleContact(fixtureA, 0, fixtureB, 0);
}

p2CapsuleAndCircleContact::p2CapsuleAndCircleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2CapsuleAndCircleContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    const p2CapsuleShape* capsule = static_cast<p2CapsuleShape*>(m_fixtureA->GetShape());
    // The capsule's core as an edge with no ghost neighbours.
    p2EdgeShape edge;
    // The temporary edge stays in the capsule's local space, so xfA still applies to it. The casts
    // are unchecked: the fixture order must be capsule, then circle.
    edge.Set(capsule->m_vertex1, capsule->m_vertex2);
    edge.m_radius = capsule->m_radius;
    p2CollideEdgeAndCircle(manifold, &edge, xfA, static_cast<p2CircleShape*>(m_fixtureB->GetShape()), xfB);
}
