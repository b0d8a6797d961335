/*
 * Collides a polygon fixture A with a capsule fixture B by treating the capsule as a rounded
 * two-vertex polygon. Create builds the contact in allocator memory, and Evaluate fills the
 * manifold from the two world transforms.
 */
#include "Modules/Physics2D/Solver/p2PolygonAndCapsuleContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

static_assert(sizeof(p2PolygonAndCapsuleContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2PolygonAndCapsuleContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexA;
    (void)indexB;
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2PolygonAndCapsuleContact(fixtureA, 0, fixtureB, 0);
}

p2PolygonAndCapsuleContact::p2PolygonAndCapsuleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2PolygonAndCapsuleContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    // The cast is unchecked, so fixture B must be the capsule.
    const p2CapsuleShape* capsule = static_cast<p2CapsuleShape*>(m_fixtureB->GetShape());
    p2PolygonShape segment;
    segment.SetAsSegment(capsule->m_vertex1, capsule->m_vertex2);
    // SetAsSegment does not set the radius; without this line the capsule would collide as a
    // segment with only the polygon skin.
    segment.m_radius = capsule->m_radius;
    p2CollideRoundedPolygons(manifold, static_cast<p2PolygonShape*>(m_fixtureA->GetShape()), xfA, &segment, xfB);
}
