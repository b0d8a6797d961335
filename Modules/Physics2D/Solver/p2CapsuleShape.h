/*
 * Declares the capsule shape, a single-child shape given by two local end points and a radius.
 */
#pragma once
#include "Modules/Physics2D/Solver/p2Shape.h"

// A core segment swept by a disc of m_radius.
class p2CapsuleShape : public p2Shape
{
public:
    // Until Set is called the radius is p2_polygonRadius.
    p2CapsuleShape() : p2Shape(e_capsule, p2_polygonRadius) {}
    void Set(const p2Vec2& v1, const p2Vec2& v2, float radius);

    p2Shape* Clone(p2BlockAllocator* allocator) const override;
    int GetChildCount() const override { return 1; }
    bool TestPoint(const p2Transform& xf, const p2Vec2& p) const override;
    bool RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                 int childIndex) const override;
    void ComputeAABB(p2AABB* aabb, const p2Transform& xf, int childIndex) const override;
    void ComputeMass(p2MassData* massData, float density) const override;
    // The capsule's radius is part of its solid size, not just a thin collision skin.
    float GetSolidRadius() const override { return m_radius; }

    // Ends of the core segment in the body's local space; the outline reaches m_radius beyond
    // them.
    p2Vec2 m_vertex1, m_vertex2;
};
