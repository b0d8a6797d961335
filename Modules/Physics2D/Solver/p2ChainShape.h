#pragma once
#include "Modules/Physics2D/Solver/p2Shape.h"

class p2EdgeShape;

// A segment chain; child i is vertex i to vertex i+1. The vertices belong to whoever set them up: a
// clone shares them, so they must outlive every fixture made from the chain.
class p2ChainShape : public p2Shape
{
public:
    p2ChainShape();
    p2Shape* Clone(p2BlockAllocator* allocator) const override;
    int GetChildCount() const override { return m_count - 1; }
    // A chain encloses no area.
    bool TestPoint(const p2Transform& xf, const p2Vec2& p) const override;
    bool RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                 int childIndex) const override;
    void ComputeAABB(p2AABB* aabb, const p2Transform& xf, int childIndex) const override;
    void ComputeMass(p2MassData* massData, float density) const override;
    float GetSolidRadius() const override { return p2ShapeUtility::SolidRadiusOfSkinned(m_radius); }

    void GetChildEdge(p2EdgeShape* edge, int index) const;

    p2Vec2* m_vertices;
    int m_count;
    p2Vec2 m_prevVertex, m_nextVertex;
    bool m_hasPrevVertex, m_hasNextVertex;
};
