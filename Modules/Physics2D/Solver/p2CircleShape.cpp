/*
 * Implements the shape queries for a circle with a local centre m_p, which the position queries
 * first move by the given transform while ComputeMass stays in local space.
 */
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"

p2Shape* p2CircleShape::Clone(p2BlockAllocator* allocator) const
{
    void* mem = allocator->Allocate(sizeof(p2CircleShape));
    p2CircleShape* clone = new (mem) p2CircleShape;
    *clone = *this;
    return clone;
}

bool p2CircleShape::TestPoint(const p2Transform& xf, const p2Vec2& p) const
{
    p2Vec2 d = p - p2Mul(xf, m_p);
    // Comparing squares avoids a root; a point exactly on the rim counts as inside.
    return p2Dot(d, d) <= m_radius * m_radius;
}

bool p2CircleShape::RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                            int) const
{
    return p2ShapeUtility::RayCastCircle(output, input, p2Mul(xf, m_p), m_radius);
}

void p2CircleShape::ComputeAABB(p2AABB* aabb, const p2Transform& xf, int) const
{
    p2Vec2 p = p2Mul(xf, m_p);
    aabb->lowerBound.Set(p.x - m_radius, p.y - m_radius);
    aabb->upperBound.Set(p.x + m_radius, p.y + m_radius);
}

void p2CircleShape::ComputeMass(p2MassData* massData, float density) const
{
    massData->area = 3.1415927f * m_radius * m_radius;
    massData->mass = density * massData->area;
    massData->center = m_p;
    // Disc inertia about its own centre plus the shift to the local origin: radius 2, centre (3,
    // 0) and mass 1 give 1 * (2 + 9) = 11.
    massData->I = massData->mass * (0.5f * m_radius * m_radius + p2Dot(m_p, m_p));
}
