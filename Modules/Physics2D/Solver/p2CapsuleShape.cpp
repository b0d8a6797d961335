/*
 * Implements the capsule's geometry: copying, point test, ray cast, bounds and mass. Tests reduce
 * the shape to its core segment and compare distances with m_radius. The ray cast tries the
 * straight side facing the ray first, then the round ends.
 */
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"

void p2CapsuleShape::Set(const p2Vec2& v1, const p2Vec2& v2, float radius)
{
    m_vertex1 = v1;
    m_vertex2 = v2;
    m_radius = radius;
}

p2Shape* p2CapsuleShape::Clone(p2BlockAllocator* allocator) const
{
    void* mem = allocator->Allocate(sizeof(p2CapsuleShape));
    p2CapsuleShape* clone = new (mem) p2CapsuleShape;
    *clone = *this;
    return clone;
}

// Works in local space and compares squared distances, so no root is needed. A point exactly on
// the outline counts as inside.
bool p2CapsuleShape::TestPoint(const p2Transform& xf, const p2Vec2& p) const
{
    p2Vec2 local = p2MulT(xf, p);
    p2Vec2 closest = p2ShapeUtility::ClosestPointOnSegment(m_vertex1, m_vertex2, local);
    return p2DistanceSquared(local, closest) <= m_radius * m_radius;
}

// A ray that starts inside reports no hit. On a miss the output must not be used.
bool p2CapsuleShape::RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                             int) const
{
    if (TestPoint(xf, input.p1))
        return false;

    const float kTolerance = 100.0f * FLT_EPSILON;
    p2Vec2 w1 = p2Mul(xf, m_vertex1);
    p2Vec2 w2 = p2Mul(xf, m_vertex2);
    p2Vec2 e = w2 - w1;
    p2Vec2 r = input.p2 - input.p1;
    float c = p2Cross(e, w1 - input.p1);
    float D = p2Dot(e, e);

    // The distance from p1 to the core's line is |c| / sqrt(D), compared here in squares. Equal
    // end points give c = 0 and D = 0, so the test fails and the division by sqrt(D) is never
    // reached.
    if (c * c > D * m_radius * m_radius)
    {
        // p1 lies beyond the radius from the segment's line: only the side facing it can be hit first.
        float k = m_radius / std::sqrt(D);
        p2Vec2 a, b;
        // The sign of c tells the side p1 is on. The end points are ordered so that n points
        // towards p1. For a core from (0, 0) to (2, 0), radius 1 and p1 (1, 3), c is -6 and the
        // side runs from (2, 1) to (0, 1).
        if (c < 0.0f)
        {
            p2Vec2 shift = k * p2Vec2(-e.y, e.x);
            a = w2 + shift;
            b = w1 + shift;
        }
        else
        {
            p2Vec2 shift = k * p2Vec2(e.y, -e.x);
            a = w1 + shift;
            b = w2 + shift;
        }
        p2Vec2 ab = b - a;
        p2Vec2 n(ab.y, -ab.x);
        float denom = p2Dot(r, n);
        // Only a ray heading against the normal can enter through this side.
        if (denom < -kTolerance)
        {
            float num = p2Dot(input.p1 - a, n);
            float mu = p2Cross(input.p1 - a, r);
            // The limits are multiplied by -denom to put off the division. With p2 at (1, -1) in
            // the example, num is 4 and -denom is 8, so the fraction is 0.5, at y = 1.
            if (0.0f <= num && num <= input.maxFraction * -denom && -kTolerance * -denom <= mu &&
                mu <= (1.0f + kTolerance) * -denom)
            {
                output->fraction = num / -denom;
                output->normal = n;
                if (ab.Length() >= FLT_EPSILON)
                    output->normal.Normalize();
                return true;
            }
        }
    }

    // A ray with almost no length cannot reach an end.
    if (p2Dot(r, r) < FLT_EPSILON)
        return false;
    // The end nearer to p1 is tried first, and the other only if that misses.
    if (p2DistanceSquared(input.p1, w2) < p2DistanceSquared(input.p1, w1))
    {
        if (p2ShapeUtility::RayCastCircle(output, input, w2, m_radius))
            return true;
        return p2ShapeUtility::RayCastCircle(output, input, w1, m_radius);
    }
    if (p2ShapeUtility::RayCastCircle(output, input, w1, m_radius))
        return true;
    return p2ShapeUtility::RayCastCircle(output, input, w2, m_radius);
}

void p2CapsuleShape::ComputeAABB(p2AABB* aabb, const p2Transform& xf, int) const
{
    p2Vec2 w1 = p2Mul(xf, m_vertex1);
    p2Vec2 w2 = p2Mul(xf, m_vertex2);
    p2Vec2 r(m_radius, m_radius);
    aabb->lowerBound = p2Min(w1, w2) - r;
    aabb->upperBound = p2Max(w1, w2) + r;
}

void p2CapsuleShape::ComputeMass(p2MassData* massData, float density) const
{
    float r = m_radius;
    float L = p2Distance(m_vertex1, m_vertex2);
    float rectMass = density * 2.0f * r * L;
    float discMass = density * 3.1415927f * r * r;
    // A rectangle of length L and width 2r plus two half discs: r = 1, L = 2 and density 1 give 4
    // + 3.14.
    massData->mass = rectMass + discMass;
    massData->center = 0.5f * (m_vertex1 + m_vertex2);
    massData->area = 2.0f * r * L + 3.1415927f * r * r;
    massData->I = rectMass * (L * L + r * r) / 12.0f + discMass * (L * L / 4.0f + r * r / 2.0f) +
                  massData->mass * p2Dot(massData->center, massData->center);
}
