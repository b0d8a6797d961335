#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"

p2ChainShape::p2ChainShape()
    : m_radius(p2_polygonRadius), m_vertices(nullptr), m_count(0), m_hasPrevVertex(false), m_hasNextVertex(false)
{
}

void p2ChainShape::GetChildEdge(p2EdgeShape* edge, int index) const
{
    edge->m_type = p2Shape::e_edge;
    edge->m_radius = m_radius;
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
