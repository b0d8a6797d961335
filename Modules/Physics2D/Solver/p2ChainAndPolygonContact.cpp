/*
 * Collides one segment of a chain, as fixture A, with a polygon, as fixture B. Evaluate picks one
 * of two routines according to the shapes' radii.
 */
#include "Modules/Physics2D/Solver/p2ChainAndPolygonContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

// Create allocates the shared contact size, so this class cannot grow beyond it.
static_assert(sizeof(p2ChainAndPolygonContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2ChainAndPolygonContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexB;
    // The index names the chain segment; a polygon has a single child, stored as 0.
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2ChainAndPolygonContact(fixtureA, indexA, fixtureB, 0);
}

p2ChainAndPolygonContact::p2ChainAndPolygonContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2ChainAndPolygonContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    const p2ChainShape* chain = static_cast<p2ChainShape*>(m_fixtureA->GetShape());
    const p2PolygonShape* polygonB = static_cast<p2PolygonShape*>(m_fixtureB->GetShape());
    // The edge routine is used only when neither shape is thicker than the standard skin. One
    // larger radius on either side is enough to choose the rounded path.
    if (chain->m_radius <= p2_polygonRadius && polygonB->m_radius <= p2_polygonRadius)
    {
        p2EdgeShape edge;
        chain->GetChildEdge(&edge, m_indexA);
        p2CollideEdgeAndPolygon(manifold, &edge, xfA, polygonB, xfB);
        return;
    }
    p2PolygonShape segment;
    // The rounded path takes just the two end vertices of the segment and the chain's radius; the
    // polygon is passed as it is, with its own radius.
    segment.SetAsSegment(chain->m_vertices[m_indexA], chain->m_vertices[m_indexA + 1]);
    segment.m_radius = chain->m_radius;
    p2CollideRoundedPolygons(manifold, &segment, xfA, polygonB, xfB);
}
