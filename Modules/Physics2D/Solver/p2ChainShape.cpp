/*
 * Answers shape queries on a chain by turning the requested child into a temporary p2EdgeShape on
 * the stack. RayCast and ComputeAABB have GetChildEdge fill that edge, then query it with child
 * index 0, so the edge code does the geometry. Clone builds its copy in allocator memory, pointing
 * at the same vertex array.
 */
#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"

p2ChainShape::p2ChainShape()
    : p2Shape(e_chain, p2_polygonRadius), m_vertices(nullptr), m_count(0), m_hasPrevVertex(false), m_hasNextVertex(false)
{
}

p2Shape* p2ChainShape::Clone(p2BlockAllocator* allocator) const
{
    void* mem = allocator->Allocate(sizeof(p2ChainShape));
    p2ChainShape* clone = new (mem) p2ChainShape;
    *clone = *this;
    return clone;
}

bool p2ChainShape::TestPoint(const p2Transform& xf, const p2Vec2& p) const
{
    (void)xf;
    (void)p;
    return false;
}

bool p2ChainShape::RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                           int childIndex) const
{
    p2EdgeShape edge;
    GetChildEdge(&edge, childIndex);
    return edge.RayCast(output, input, xf, 0);
}

void p2ChainShape::ComputeAABB(p2AABB* aabb, const p2Transform& xf, int childIndex) const
{
    p2EdgeShape edge;
    GetChildEdge(&edge, childIndex);
    edge.ComputeAABB(aabb, xf, 0);
}

void p2ChainShape::ComputeMass(p2MassData* massData, float density) const
{
    (void)density;
    massData->mass = 0.0f;
    massData->center.SetZero();
    massData->I = 0.0f;
    massData->area = 0.0f;
}

void p2ChainShape::GetChildEdge(p2EdgeShape* edge, int index) const
{
    edge->m_type = p2Shape::e_edge;
    edge->m_radius = m_radius;
    // Reads index + 1 with no range check, so index must lie in 0 to m_count - 2.
    edge->m_vertex1 = m_vertices[index];
    edge->m_vertex2 = m_vertices[index + 1];
    if (index > 0)
    {
        edge->m_vertex0 = m_vertices[index - 1];
        edge->m_hasVertex0 = true;
    }
    else
    {
        edge->m_vertex0 = m_prevVertex;
        edge->m_hasVertex0 = m_hasPrevVertex;
    }
    // With m_count 4, child 1 takes vertex 3 as its following neighbour; child 2 is the last and
    // falls back to m_nextVertex.
    if (index < m_count - 2)
    {
        edge->m_vertex3 = m_vertices[index + 2];
        edge->m_hasVertex3 = true;
    }
    else
    {
        edge->m_vertex3 = m_nextVertex;
        edge->m_hasVertex3 = m_hasNextVertex;
    }
}
