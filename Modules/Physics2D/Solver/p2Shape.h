#pragma once
#include "Modules/Physics2D/Solver/p2Math.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

class p2BlockAllocator;

// The ray runs from p1 towards p2; fraction f names p1 + f·(p2 − p1).
struct p2RayCastInput
{
    p2Vec2 p1, p2;
    float maxFraction;
};

struct p2RayCastOutput
{
    p2Vec2 normal;
    float fraction;
};

struct p2MassData
{
    float mass;
    p2Vec2 center;
    float I; // about the body origin
    float area;
};

class p2Shape
{
public:
    enum Type
    {
        e_circle = 0,
        e_edge = 1,
        e_polygon = 2,
        e_chain = 3,
        e_capsule = 4,
        e_typeCount = 5
    };

    virtual ~p2Shape() {}
    virtual p2Shape* Clone(p2BlockAllocator* allocator) const = 0;
    virtual int GetChildCount() const = 0;
    virtual bool TestPoint(const p2Transform& xf, const p2Vec2& p) const = 0;
    virtual bool RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                         int childIndex) const = 0;
    virtual void ComputeAABB(p2AABB* aabb, const p2Transform& xf, int childIndex) const = 0;
    virtual void ComputeMass(p2MassData* massData, float density) const = 0;
    virtual float GetSolidRadius() const = 0;

    Type GetType() const { return m_type; }

    Type m_type;
    float m_radius;

protected:
    p2Shape(Type type, float radius) : m_type(type), m_radius(radius) {}
    p2Shape(const p2Shape&) = default;
    p2Shape& operator=(const p2Shape&) = default;
};

// Shared geometry helpers of the shapes.
namespace p2ShapeUtility
{
// Closest point on segment v1→v2 to p; a segment shorter than the squared epsilon answers v1.
p2Vec2 ClosestPointOnSegment(const p2Vec2& v1, const p2Vec2& v2, const p2Vec2& p);
// The classic ray-circle test; false on a miss.
bool RayCastCircle(p2RayCastOutput* output, const p2RayCastInput& input, const p2Vec2& center, float radius);
// Skin kept out of the solid part: polygons and edges above the skin are rounded by the excess.
inline float SolidRadiusOfSkinned(float radius)
{
    return radius <= p2_polygonRadius ? radius : radius - p2_polygonRadius;
}
}
