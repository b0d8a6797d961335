/*
 * Defines a single-child segment shape that keeps its end points and two optional neighbour
 * vertices in local space, with copying, queries, bounds and mass overridden from p2Shape.
 */
#pragma once
#include "Modules/Physics2D/Solver/p2Shape.h"

// A segment with optional ghost neighbours that keep contacts smooth across chain junctions.
class p2EdgeShape : public p2Shape
{
public:
    p2EdgeShape() : p2Shape(e_edge, p2_polygonRadius), m_hasVertex0(false), m_hasVertex3(false) {}
    void Set(const p2Vec2& v1, const p2Vec2& v2);

    p2Shape* Clone(p2BlockAllocator* allocator) const override;
    int GetChildCount() const override { return 1; }
    bool TestPoint(const p2Transform& xf, const p2Vec2& p) const override;
    bool RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                 int childIndex) const override;
    void ComputeAABB(p2AABB* aabb, const p2Transform& xf, int childIndex) const override;
    void ComputeMass(p2MassData* massData, float density) const override;
    float GetSolidRadius() const override { return p2ShapeUtility::SolidRadiusOfSkinned(m_radius); }

    p2Vec2 m_vertex1, m_vertex2;
    // Neither the constructor nor Set assigns these, so read one only when its flag is true.
    p2Vec2 m_vertex0, m_vertex3;
    bool m_hasVertex0, m_hasVertex3;
};
