#pragma once
#include "Modules/Physics2D/Solver/p2Math.h"

class p2EdgeShape;

// The data of a segment chain, read only by the chain contacts; child i is vertex i to vertex i+1.
struct p2ChainShape
{
    float m_radius;
    p2Vec2* m_vertices;
    int m_count;
    p2Vec2 m_prevVertex, m_nextVertex;
    bool m_hasPrevVertex, m_hasNextVertex;

    p2ChainShape();
    int GetChildCount() const { return m_count - 1; }
    void GetChildEdge(p2EdgeShape* edge, int index) const;
};
