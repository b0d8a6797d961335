/*
 * Collides one segment of a chain, as fixture A, with a circle, as fixture B, through the edge and
 * circle routine.
 */
#include "Modules/Physics2D/Solver/p2ChainAndCircleContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"

// Guards the shared block size used by Create.
static_assert(sizeof(p2ChainAndCircleContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2ChainAndCircleContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexB;
    // Only the chain has several children, so its index is kept and the circle's is stored as 0.
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2ChainAndCircleContact(fixtureA, indexA, fixtureB, 0);
}

p2ChainAndCircleContact::p2ChainAndCircleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2ChainAndCircleContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    const p2ChainShape* chain = static_cast<p2ChainShape*>(m_fixtureA->GetShape());
    p2EdgeShape edge;
    // The chain builds the edge for the stored child on each evaluation, so the contact holds no
    // copy of the vertices. The temporary edge is in the chain's local space and is placed by xfA.
    chain->GetChildEdge(&edge, m_indexA);
    p2CollideEdgeAndCircle(manifold, &edge, xfA, static_cast<p2CircleShape*>(m_fixtureB->GetShape()), xfB);
}
