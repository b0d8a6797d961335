/*
 * Collides two capsules by treating each as a two-point polygon with a rounded skin, so the
 * general rounded polygon routine does the work.
 */
#include "Modules/Physics2D/Solver/p2CapsuleContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

// Adding a data member here would make the object larger than the shared contact block.
static_assert(sizeof(p2CapsuleContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2CapsuleContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexA;
    (void)indexB;
    // A capsule has one child, so the passed indices are dropped and 0 is stored for both.
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2CapsuleContact(fixtureA, 0, fixtureB, 0);
}

p2CapsuleContact::p2CapsuleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2CapsuleContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    const p2CapsuleShape* capsuleA = static_cast<p2CapsuleShape*>(m_fixtureA->GetShape());
    const p2CapsuleShape* capsuleB = static_cast<p2CapsuleShape*>(m_fixtureB->GetShape());
    // Both segments live only for this call and keep their capsule's local coordinates. Each
    // radius is copied after SetAsSegment, because the segment alone has no thickness of the
    // capsule's size.
    p2PolygonShape segmentA;
    segmentA.SetAsSegment(capsuleA->m_vertex1, capsuleA->m_vertex2);
    segmentA.m_radius = capsuleA->m_radius;
    p2PolygonShape segmentB;
    segmentB.SetAsSegment(capsuleB->m_vertex1, capsuleB->m_vertex2);
    segmentB.m_radius = capsuleB->m_radius;
    p2CollideRoundedPolygons(manifold, &segmentA, xfA, &segmentB, xfB);
}
