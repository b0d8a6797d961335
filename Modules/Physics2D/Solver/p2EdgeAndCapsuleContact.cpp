/*
 * Collides an edge fixture with a capsule fixture by turning both into two-vertex rounded polygons
 * and handing them to the general polygon routine. Create builds the contact in a block from the
 * allocator, and Evaluate then fills the manifold from the fixtures' shapes.
 */
#include "Modules/Physics2D/Solver/p2EdgeAndCapsuleContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

static_assert(sizeof(p2EdgeAndCapsuleContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2EdgeAndCapsuleContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexA;
    (void)indexB;
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2EdgeAndCapsuleContact(fixtureA, 0, fixtureB, 0);
}

p2EdgeAndCapsuleContact::p2EdgeAndCapsuleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

// Fixture A must hold the edge and B the capsule, since the casts are unchecked. Only the end
// points and radii are passed on, so an edge's ghost vertices play no part here.
void p2EdgeAndCapsuleContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    const p2EdgeShape* edge = static_cast<p2EdgeShape*>(m_fixtureA->GetShape());
    const p2CapsuleShape* capsule = static_cast<p2CapsuleShape*>(m_fixtureB->GetShape());
    p2PolygonShape segmentA;
    segmentA.SetAsSegment(edge->m_vertex1, edge->m_vertex2);
    segmentA.m_radius = edge->m_radius;
    p2PolygonShape segmentB;
    segmentB.SetAsSegment(capsule->m_vertex1, capsule->m_vertex2);
    segmentB.m_radius = capsule->m_radius;
    p2CollideRoundedPolygons(manifold, &segmentA, xfA, &segmentB, xfB);
}
