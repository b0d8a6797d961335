#pragma once
#include "Modules/Physics2D/Solver/p2Shape.h"

// A convex polygon of up to eight counter-clockwise vertices; above the skin its radius rounds it.
class p2PolygonShape : public p2Shape
{
public:
    p2PolygonShape() : p2Shape(e_polygon, p2_polygonRadius), m_count(0) {}

    // Convex hull of the first eight points; degenerate input gives the box of half-extents 1.
    void Set(const p2Vec2* points, int count);
    void SetAsBox(float hx, float hy);
    // Two vertices standing for a segment; the radius is left for the caller.
    void SetAsSegment(const p2Vec2& v1, const p2Vec2& v2);

    p2Shape* Clone(p2BlockAllocator* allocator) const override;
    int GetChildCount() const override { return 1; }
    bool TestPoint(const p2Transform& xf, const p2Vec2& p) const override;
    bool RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                 int childIndex) const override;
    void ComputeAABB(p2AABB* aabb, const p2Transform& xf, int childIndex) const override;
    void ComputeMass(p2MassData* massData, float density) const override;
    float GetSolidRadius() const override { return p2ShapeUtility::SolidRadiusOfSkinned(m_radius); }

    bool IsRounded() const { return m_radius > p2_polygonRadius; }

    p2Vec2 m_centroid;
    p2Vec2 m_vertices[p2_maxPolygonVertices];
    p2Vec2 m_normals[p2_maxPolygonVertices];
    int m_count;
};
