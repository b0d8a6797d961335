/*
 * Collides one segment of a chain, as fixture A, with a capsule, as fixture B. Both become
 * two-point polygons with their own radii for the rounded polygon routine.
 */
#include "Modules/Physics2D/Solver/p2ChainAndCapsuleContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

// The contact must add no data members, as its block has the shared contact size.
static_assert(sizeof(p2ChainAndCapsuleContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2ChainAndCapsuleContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexB;
    // The chain's child index is kept because it selects the segment; the capsule has only one
    // child.
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2ChainAndCapsuleContact(fixtureA, indexA, fixtureB, 0);
}

p2ChainAndCapsuleContact::p2ChainAndCapsuleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2ChainAndCapsuleContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    const p2ChainShape* chain = static_cast<p2ChainShape*>(m_fixtureA->GetShape());
    const p2CapsuleShape* capsule = static_cast<p2CapsuleShape*>(m_fixtureB->GetShape());
    p2PolygonShape segmentA;
    // Child i spans vertices i and i + 1, so child 2 uses vertices 2 and 3, and the index must
    // stay below the last vertex. Neighbouring vertices are not passed on.
    segmentA.SetAsSegment(chain->m_vertices[m_indexA], chain->m_vertices[m_indexA + 1]);
    segmentA.m_radius = chain->m_radius;
    p2PolygonShape segmentB;
    segmentB.SetAsSegment(capsule->m_vertex1, capsule->m_vertex2);
    segmentB.m_radius = capsule->m_radius;
    p2CollideRoundedPolygons(manifold, &segmentA, xfA, &segmentB, xfB);
}
