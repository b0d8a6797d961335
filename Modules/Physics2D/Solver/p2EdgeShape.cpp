/*
 * Implements a massless segment with a radius. Containment, bounds and wide ray casts go to a
 * temporary capsule on the same end points, each with its own choice of radius, while thin edges
 * get a two-sided segment test. Set clears the ghost flags, so neighbours have to be assigned
 * after it.
 */
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"

void p2EdgeShape::Set(const p2Vec2& v1, const p2Vec2& v2)
{
    m_vertex1 = v1;
    m_vertex2 = v2;
    m_hasVertex0 = false;
    m_hasVertex3 = false;
}

p2Shape* p2EdgeShape::Clone(p2BlockAllocator* allocator) const
{
    void* mem = allocator->Allocate(sizeof(p2EdgeShape));
    p2EdgeShape* clone = new (mem) p2EdgeShape;
    *clone = *this;
    return clone;
}

bool p2EdgeShape::TestPoint(const p2Transform& xf, const p2Vec2& p) const
{
    p2CapsuleShape capsule;
    capsule.Set(m_vertex1, m_vertex2, m_radius);
    return capsule.TestPoint(xf, p);
}

static float DoubledArea(const p2Vec2& a, const p2Vec2& b, const p2Vec2& c)
{
    return p2Cross(b - a, c - a);
}

bool p2EdgeShape::RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                          int childIndex) const
{
    if (m_radius > p2_polygonRadius)
    {
        p2CapsuleShape capsule;
        capsule.Set(m_vertex1, m_vertex2, m_radius - p2_polygonRadius);
        return capsule.RayCast(output, input, xf, childIndex);
    }

    p2Vec2 p1 = p2MulT(xf, input.p1);
    p2Vec2 p2 = p2MulT(xf, input.p2);
    float a1 = DoubledArea(m_vertex2, p1, p2);
    float a2 = DoubledArea(m_vertex1, p1, p2);
    // Equal signs mean both end points lie on one side of the ray's line. A zero product passes,
    // so a ray through an end point can still hit.
    if (a1 * a2 > 0.0f)
        return false;
    float b1 = DoubledArea(p1, m_vertex1, m_vertex2);
    // Gives the area for p2 without another cross product. For an edge (-1, 0) to (1, 0) and a ray
    // (0, 2) to (0, -2), a1 = 4, a2 = -4, b1 = 4 and b2 = -4, so the fraction is 4 / 8 = 0.5.
    float b2 = b1 + a2 - a1;
    if (b1 * b2 >= 0.0f)
        return false;

    output->fraction = b1 / (b1 - b2);
    p2Vec2 e = m_vertex2 - m_vertex1;
    p2Vec2 normal(e.y, -e.x);
    normal.Normalize();
    if (p2Dot(normal, p1 - m_vertex1) < 0.0f)
        normal = -normal;
    output->normal = p2Mul(xf.q, normal);
    return true;
}

void p2EdgeShape::ComputeAABB(p2AABB* aabb, const p2Transform& xf, int childIndex) const
{
    p2CapsuleShape capsule;
    capsule.Set(m_vertex1, m_vertex2, GetSolidRadius());
    capsule.ComputeAABB(aabb, xf, childIndex);
}

void p2EdgeShape::ComputeMass(p2MassData* massData, float) const
{
    massData->mass = 0.0f;
    massData->center = 0.5f * (m_vertex1 + m_vertex2);
    massData->I = 0.0f;
    massData->area = 0.0f;
}
